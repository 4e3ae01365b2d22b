/*
 * Collects the Refs cited by the question banks of a directory, fetches their verses from the
 * Bible source and writes one verse file per language. Writing starts only after all banks have
 * been gone through without a problem, so a bad Ref leaves the existing files untouched.
 */
#include "tools/content/VerseImporter.h"

#include <map>
#include <optional>

#include "platform/FileSystem.h"
#include "tools/content/QuestionBanks.h"
#include "tools/content/VerseFile.h"

namespace manna {

namespace {

// The verse texts of one language: Ref to text, and the verses read.
struct Language {
    std::map<std::string, std::string> texts;
    size_t verses = 0;
};

}  // namespace

VerseImporter::Result VerseImporter::Import(const std::filesystem::path& dir, BibleSource& bible) {
    Result result;
    std::map<std::string, Language> languages;  // by verse file name
    for (const QuestionBanks::Bank& bank : QuestionBanks::Load(dir).banks) {
        // Banks with the same verse file name share this entry. It is created even when a bank
        // cites no Ref, so such a language gets a file holding an empty object.
        Language& language = languages[VerseFile::NameFor(bank.file)];
        for (const QuestionBanks::Item& item : bank.items) {
            // Only Refs already resolved are skipped; a faulty one is reported again for each item
            // that cites it.
            if (item.ref.empty() || language.texts.contains(item.ref)) {
                continue;
            }
            const std::string where = bank.file + ": " + item.label + ": Ref: ";
            std::string problem;
            std::optional<BibleReference> ref = BibleReference::Parse(item.ref, &problem);
            if (!ref) {
                result.problems.push_back(where + problem);
                continue;
            }
            std::string error;
            std::optional<std::map<int, std::string>> passage = bible.Passage(*ref, error);
            if (!passage) {
                result.problems.push_back(error);
                return result;  // the Bible cannot be read: every later Ref would say the same
            }
            std::string text;
            for (int verse = ref->first; verse <= ref->last; ++verse) {
                auto it = passage->find(verse);
                // The first missing verse ends the loop, so a Ref yields one problem and no
                // partial text is stored.
                if (it == passage->end()) {
                    problem = "the Bible has no verse " + std::string(ref->book) + " " +
                              std::to_string(ref->chapter) + ":" + std::to_string(verse);
                    break;
                }
                text += (text.empty() ? "" : " ") + it->second;
            }
            if (!problem.empty()) {
                result.problems.push_back(where + problem);
                continue;
            }
            // Counts verses per Ref, so overlaps count twice: "Genesis 1:1" and "Genesis 1:1-2"
            // add 1 and 2, making 3.
            language.verses += static_cast<size_t>(ref->last - ref->first + 1);
            language.texts.emplace(item.ref, std::move(text));
        }
    }
    if (!result.Ok()) {
        return result;
    }
    for (const auto& [name, language] : languages) {
        // A failed write is reported and the remaining languages are still written.
        if (!FileSystem::WriteFileAtomic(dir / name, VerseFile::Write(language.texts))) {
            result.problems.push_back("cannot write " + (dir / name).string());
            continue;
        }
        result.written.push_back(name + ": " + std::to_string(language.texts.size()) + " Refs, " +
                                 std::to_string(language.verses) + " verses");
    }
    return result;
}

}  // namespace manna
