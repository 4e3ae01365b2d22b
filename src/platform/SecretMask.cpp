/*
 * Shortens ids for display, either alone or inside a path.
 */
#include "platform/SecretMask.h"

#include <string_view>

namespace manna {

std::string SecretMask::Id(const std::string& id) {
    if (id.empty() || id == kNoId) {
        return id;
    }
    // 12 characters such as "abcdefghijkl" give "abc***"; 11 give "***".
    return id.size() >= 12 ? id.substr(0, 3) + kMask : std::string(kMask);
}

std::string SecretMask::Path(const std::string& path) {
    static constexpr std::string_view kUsers = "uc_users/";
    size_t at = path.find(kUsers);
    if (at == std::string::npos) {
        return path;
    }
    size_t start = at + kUsers.size();
    size_t end = path.find('/', start);
    std::string id = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return path.substr(0, start) + Id(id) + (end == std::string::npos ? "" : path.substr(end));
}

}  // namespace manna
