#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

// The packaged seven-day calendar of the daily reward (assets/config/DialyRewardConfig.json):
// the diamonds of day 1 .. 7 and the gift days. Content, not code.
struct DialyRewardConfig {
    static constexpr int kDays = 7;
    static constexpr const char* kFile = "DialyRewardConfig.json";

    // The built-in values, kept whenever the file's are unusable.
    std::array<int, kDays> DiamondArray{30, 40, 50, 150, 60, 80, 250};
    // The dialog draws its gift pages for exactly these days.
    std::vector<int> GiftDay{2, 4, 7};

    // Reads the file. Every problem is logged as "[Content:Load] <file>: <field>: <problem>"
    // (and appended to errors when given); a DiamondArray that is not seven whole numbers
    // above 0, or a GiftDay other than [2, 4, 7], keeps the built-in one. Never throws.
    static DialyRewardConfig Load(const std::filesystem::path& file,
                                  std::vector<std::string>* errors = nullptr);
    // The same from text; `source` names it in the messages.
    static DialyRewardConfig Parse(std::string_view text, const std::string& source,
                                   std::vector<std::string>* errors = nullptr);
    // The packaged file under the engine's assets directory, read once.
    static const DialyRewardConfig& Packaged();
};

}  // namespace manna
