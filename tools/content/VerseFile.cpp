/*
 * Reads, writes and checks the JSON object that maps each Ref to its verse text. Parse keeps the
 * good entries and lists the problems of the rest; Check passes that list to the context, and
 * ValidationContext::CheckRef looks Refs up in the result through Text. Write produces the text of
 * such a file from a map.
 */
#include "tools/content/VerseFile.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/JsonFile.h"
#include "tools/content/BibleReference.h"
#include "tools/content/ContentFile.h"
#include "tools/content/QuestionBanks.h"
#include "tools/content/ValidationContext.h"

namespace manna {

std::string VerseFile::NameFor(std::string_view bankFile) {
    return kPrefix + QuestionBanks::Language(bankFile) + ".json";
}

VerseFile VerseFile::Parse(std::string_view text,
                           std::vector<std::pair<std::string, std::string>>* problems) {
    VerseFile file;
    // With a null `problems` the faults go unrecorded, but the bad entries are still left out.
    auto report = [&](const std::string& key, const std::string& problem) {
        if (problems) {
            problems->emplace_back(key, problem);
        }
    };
    std::string error;
    std::optional<nlohmann::json> parsed = JsonFile::Parse(text, error);
    if (!parsed) {
        report("", error);
        return file;
    }
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) {
        report("",
               std::string("must be an object of Refs and their texts, not ") + root.type_name());
        return file;
    }
    for (const auto& [key, value] : root.items()) {
        std::string problem;
        if (!BibleReference::Parse(key, &problem)) {
            report(key, problem);
        } else if (!value.is_string()) {
            // Comparable serves only as the blank test, so "..." is refused too; the text is
            // stored unchanged.
            report(key, std::string("must be the verse text, not ") + value.type_name());
        } else if (ValidationContext::Comparable(value.get<std::string>()).empty()) {
            report(key, "is blank");
        } else {
            file.texts_[key] = value.get<std::string>();
        }
    }
    return file;
}

std::string VerseFile::Write(const std::map<std::string, std::string>& texts) {
    using Key = std::tuple<int, int, int, int, std::string>;
    std::vector<std::pair<Key, const std::pair<const std::string, std::string>*>> order;
    for (const auto& entry : texts) {
        std::optional<BibleReference> ref = BibleReference::Parse(entry.first);
        // Numbers put chapter 2 before chapter 10, which sorting the Refs as text would not. A key
        // that does not parse takes a book number one past kBooks, to come last, and the Ref
        // itself settles ties.
        Key key = ref ? Key{ref->bookNumber, ref->chapter, ref->first, ref->last, entry.first}
                      : Key{BibleReference::kBooks + 1, 0, 0, 0, entry.first};
        order.emplace_back(std::move(key), &entry);
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out = "{";
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& [ref, text] = *order[i].second;
        // dump() adds the quotes and escapes, and throws on text that is not valid UTF-8. An empty
        // map still yields a valid empty object.
        out += (i == 0 ? "\n  " : ",\n  ") + nlohmann::json(ref).dump() + ": " +
               nlohmann::json(text).dump();
    }
    return out + "\n}\n";
}

// The match is by exact spelling, and the pointer lasts only as long as this VerseFile.
const std::string* VerseFile::Text(const std::string& ref) const {
    auto it = texts_.find(ref);
    return it == texts_.end() ? nullptr : &it->second;
}

void VerseFile::Check(ValidationContext& context, const ContentFile& file) {
    if (!file.text) {
        context.Report(file, "", "(file)", "cannot be read");
        return;
    }
    std::vector<std::pair<std::string, std::string>> problems;
    VerseFile verses = Parse(*file.text, &problems);
    for (const auto& [key, problem] : problems) {
        context.Report(file, key.empty() ? "" : "'" + key + "'", key.empty() ? "(file)" : "",
                       problem);
    }
    // Only accepted entries are counted.
    context.Count("verse text", verses.Size());
}

}  // namespace manna
