#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace manna {

// Resolves names that come from outside (manifest entries, picture names, ids) inside a base
// directory, refusing any that would reach outside it.
class SafePath {
public:
    // Returns base/relative (lexically normalised), or nullopt when `relative` is empty, names
    // the base itself, is absolute, contains a NUL byte, climbs out of base with "..", or runs
    // through an existing symlink that points outside base.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& base,
                                                        std::string_view relative);

    // True when `path` is `base` or below it, comparing whole components (so /data/abc is not
    // inside /data/ab). Both should be normalised.
    static bool IsWithin(const std::filesystem::path& base, const std::filesystem::path& path);
};

}  // namespace manna
