#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/profile/PlayerIconInfo.h"

namespace manna {

// The packaged avatar table (assets/config/PlayerIconConfig.json). Content, not code.
struct PlayerIconConfig {
    std::vector<PlayerIconInfo> PlayerIcons;

    // Reads the file; every problem is logged as "[Content:Load] <file>: <field>: <problem>"
    // (and appended to errors when given) and the bad entry skipped. Never throws.
    static PlayerIconConfig Load(const std::filesystem::path& file,
                                 std::vector<std::string>* errors = nullptr);
    static PlayerIconConfig Parse(std::string_view text,
                                  std::vector<std::string>* errors = nullptr);
};

}  // namespace manna
