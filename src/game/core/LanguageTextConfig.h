#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

// One text of a language's table.
struct CountryTextItem {
    std::string Key;
    std::string Text;
};

// The text table of one language, named by its two-letter code ("EN", "DE", ...).
struct CountryText {
    std::string AbKey;
    std::vector<CountryTextItem> CountryTextItemList;
};

// Every language's text table. File format:
//   {"CountryTextList": [{"AbKey": "EN",
//                         "CountryTextItemList": [{"Key": "main_1", "Text": "Level "}]}]}
// A table needs a non-empty AbKey and its item list; an item needs a non-empty Key and a
// Text (which may be empty). A bad table or item is reported and left out, the rest is kept.
class LanguageTextConfig {
public:
    std::vector<CountryText> CountryTextList;

    // The file's name is used in messages. `errors`, when given, receives every reported line.
    static LanguageTextConfig Load(const std::filesystem::path& file,
                                   std::vector<std::string>* errors = nullptr);
    static LanguageTextConfig Parse(std::string_view text, const std::string& source,
                                    std::vector<std::string>* errors = nullptr);

    // The first table with that code; null when there is none.
    const CountryText* Find(std::string_view abKey) const;
};

}  // namespace manna
