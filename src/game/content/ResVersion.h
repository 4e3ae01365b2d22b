#pragma once

#include <optional>
#include <string_view>

namespace manna {

// Content version texts "major.minor.patch" and the rule that decides whether the server's
// content is fetched.
class ResVersion {
public:
    // major * 10,000,000 + minor * 10,000 + patch. 0 for the empty text and for one that does
    // not split at '.' into exactly three parts. nullopt when it has three parts but one is
    // not a decimal number or the number does not fit an int: such a version cannot be
    // compared.
    static std::optional<int> GetVerNum(std::string_view ver);
    // True exactly when packaged < remote and remote >= stored (a completed download of the
    // same version is fetched again); false when any of the three cannot be compared.
    static bool CheckVer(std::string_view packaged, std::string_view remote,
                         std::string_view stored);
};

}  // namespace manna
