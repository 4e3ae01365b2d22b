#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/rewards/WheelGoods.h"

namespace manna {

// The packaged prize table of the lucky wheel (assets/config/LuckyWheelConfig.json): six
// prizes and six rising cumulative weights. Content, not code.
struct LuckyWheelConfig {
    static constexpr int kPrizeCount = 6;
    // A draw is uniform in 0 .. kDrawRange - 1, so the last weight must reach kDrawRange - 1.
    static constexpr int kDrawRange = 600;

    // The built-in table, kept whenever the file's table or weights are unusable.
    static std::vector<WheelGoods> DefaultRewards();
    static std::vector<int> DefaultChance();

    std::vector<WheelGoods> LuckyWheelRewards = DefaultRewards();
    std::vector<int> RewardsChance = DefaultChance();

    // Reads the file. Every problem is logged as "[Content:Load] <file>: <field>: <problem>"
    // (and appended to errors when given); a table that is not exactly six valid prizes, or
    // weights that are not six rising values ending at 599 or more, keep the built-in ones.
    // Never throws.
    static LuckyWheelConfig Load(const std::filesystem::path& file,
                                 std::vector<std::string>* errors = nullptr);
    // The same from text; `source` names it in the messages.
    static LuckyWheelConfig Parse(std::string_view text, const std::string& source,
                                  std::vector<std::string>* errors = nullptr);
};

}  // namespace manna
