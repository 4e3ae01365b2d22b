#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace manna {

// The verse texts of one language, verses_<language>.json beside its question banks: one
// object of Refs and their King James texts,
//   {"Genesis 1:1": "In the beginning God created the heaven and the earth."}
// A file that is missing or malformed reads as empty (reported once, by the content reader);
// an entry that is not a non-empty string is reported and left out.
class VerseText {
public:
    // "<kind>_<language>.json": "levels_en.json" for ("levels", "EN").
    static std::string LanguageFile(const std::string& kind, const std::string& languageCode);
    // "verses_en.json" for the language code "EN".
    static std::string FileName(const std::string& languageCode) {
        return LanguageFile("verses", languageCode);
    }

    static VerseText Load(const std::filesystem::path& file);
    // The same from text; `source` names it in messages.
    static VerseText Parse(std::string_view text, const std::string& source);

    // The text of ref; empty for an empty ref and for a ref the file does not hold, which is
    // logged the first time it is asked for.
    const std::string& Find(const std::string& ref) const;
    size_t Size() const { return texts_.size(); }

private:
    std::string source_;
    std::unordered_map<std::string, std::string> texts_;
    mutable std::unordered_set<std::string> reported_;
};

}  // namespace manna
