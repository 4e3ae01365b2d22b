#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

// One country's player names, the file its NamesData names:
//   {"BoyNameList": ["Liam", ...], "GirlNameList": ["Emma", ...]}
// The rivals of the Challenge rankings and the profile's dice draw from them. A file that is
// missing or malformed reads as empty lists (reported by the content reader); an entry that is
// not a non-empty string is reported and the list left empty.
struct NameConfig {
    std::vector<std::string> BoyNameList;
    std::vector<std::string> GirlNameList;

    static NameConfig Load(const std::filesystem::path& file,
                           std::vector<std::string>* errors = nullptr);
    // The same from text; `source` names it in messages.
    static NameConfig Parse(std::string_view text, const std::string& source,
                            std::vector<std::string>* errors = nullptr);
};

}  // namespace manna
