/*
 * Packs a three-part version text into one int and compares three such numbers to decide on a
 * fetch.
 */
#include "game/content/ResVersion.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace manna {

std::optional<int> ResVersion::GetVerNum(std::string_view ver) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t dot = ver.find('.', start);
        // A trailing dot yields an empty last part, so "1.2." has three parts and is refused
        // below.
        parts.push_back(ver.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
    if (ver.empty() || parts.size() != 3) {
        return 0;
    }
    // Versions keep their order while minor stays below 1000 and patch below 10000: 1.0.10000 and
    // 1.1.0 both give 10010000.
    static constexpr int64_t kWeights[3] = {10000000, 10000, 1};
    int64_t number = 0;
    for (size_t i = 0; i < 3; ++i) {
        // Ten digits at most keep the int64_t sum from overflowing before the int limit is
        // checked.
        if (parts[i].empty() || parts[i].size() > 10) {
            return std::nullopt;
        }
        int64_t value = 0;
        for (char c : parts[i]) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        number += value * kWeights[i];
        if (number > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<int>(number);
}

bool ResVersion::CheckVer(std::string_view packaged, std::string_view remote,
                          std::string_view stored) {
    std::optional<int> p = GetVerNum(packaged);
    std::optional<int> r = GetVerNum(remote);
    std::optional<int> s = GetVerNum(stored);
    // An empty stored version counts as 0, so it does not block a fetch.
    return p && r && s && *p < *r && *r >= *s;
}

}  // namespace manna
