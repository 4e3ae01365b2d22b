#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/infinite/InfiniteLevelDifficult.h"

namespace manna {

// The Infinite statements of one country (its InfiniteConfigData file):
//   {"LevelDifficultList": [{"Difficult": 1, "LevelList": [{"ID": 0, "Tips": "...",
//     "Answer": "TRUE", "Difficult": 1, "Ref": "Genesis 1:1"}]}, ...]}
// The tiers are in tier order (entry k - 1 is tier k). The content tool checks the rest when
// the game is built: five tiers, consecutive IDs within a tier, enough statements per tier.
// A bad record is reported and left out; a file that cannot be read reads as no tiers.
class InfiniteLevelConfig {
public:
    std::vector<InfiniteLevelDifficult> LevelDifficultList;

    // `errors`, when given, receives every reported line.
    static InfiniteLevelConfig Load(const std::filesystem::path& file,
                                    std::vector<std::string>* errors = nullptr);
    static InfiniteLevelConfig Parse(std::string_view text, const std::string& source,
                                     std::vector<std::string>* errors = nullptr);
};

}  // namespace manna
