#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GoodsInfo.h"

namespace manna {

// One online step: seconds of play today that reach it and what it pays.
struct OnlineInfo {
    int OnlineTime = 0;
    std::vector<GoodsInfo> RewardGoods;
};

// The packaged step table of the online-time rewards (assets/config/OnlineConfig.json),
// checked by the content tool. A file that cannot be used leaves the table empty (logged),
// which turns the online rewards off for the run.
struct OnlineConfig {
    std::vector<OnlineInfo> OnlineRewards;

    static OnlineConfig Load(const std::filesystem::path& file,
                             std::vector<std::string>* errors = nullptr);
    static OnlineConfig Parse(std::string_view text, std::vector<std::string>* errors = nullptr);
};

}  // namespace manna
