#include "platform/SafePath.h"

#include <system_error>

namespace manna {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxSymlinkHops = 40;

// Removes a trailing empty component ("/data/ab/" iterates as "/", "data", "ab", "").
fs::path Trimmed(const fs::path& path) {
    fs::path result;
    for (const fs::path& part : path) {
        if (!part.empty()) {
            result /= part;
        }
    }
    return result;
}

}  // namespace

bool SafePath::IsWithin(const fs::path& base, const fs::path& path) {
    const fs::path b = Trimmed(base);
    const fs::path p = Trimmed(path);
    auto bi = b.begin();
    auto pi = p.begin();
    for (; bi != b.end(); ++bi, ++pi) {
        if (pi == p.end() || *pi != *bi) {
            return false;
        }
    }
    return true;
}

std::optional<fs::path> SafePath::Resolve(const fs::path& base, std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_path()) {
        return std::nullopt;
    }

    // Lexical pass: fold "." and "..", refusing a ".." that would climb above base.
    fs::path normal;
    int depth = 0;
    for (const fs::path& part : rel) {
        const std::string& name = part.native();
        if (name.empty() || name == ".") {
            continue;
        }
        if (name == "..") {
            if (depth == 0) {
                return std::nullopt;
            }
            normal = normal.parent_path();
            --depth;
            continue;
        }
        normal /= part;
        ++depth;
    }
    if (depth == 0) {
        return std::nullopt;
    }

    // Physical pass: follow every existing symlink along the way (dangling ones included,
    // since writing through them would create their target) and require each step to stay
    // inside the real base.
    std::error_code ec;
    const fs::path realBase = fs::weakly_canonical(base, ec);
    if (ec) {
        return std::nullopt;
    }
    fs::path current = realBase;
    for (const fs::path& part : normal) {
        fs::path next = current / part;
        int hops = 0;
        while (fs::is_symlink(fs::symlink_status(next, ec))) {
            if (++hops > kMaxSymlinkHops) {
                return std::nullopt;
            }
            fs::path target = fs::read_symlink(next, ec);
            if (ec) {
                return std::nullopt;
            }
            if (target.is_relative()) {
                target = next.parent_path() / target;
            }
            next = fs::weakly_canonical(target, ec);
            if (ec) {
                return std::nullopt;
            }
        }
        if (!IsWithin(realBase, next)) {
            return std::nullopt;
        }
        current = next;
    }
    return base / normal;
}

}  // namespace manna
