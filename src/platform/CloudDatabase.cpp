/*
 * Checks a path in one pass, tracking the key count and current key length.
 */
#include "platform/CloudDatabase.h"

namespace manna {

bool CloudDatabase::IsValidPath(const std::string& path) {
    static constexpr size_t kMaxKeys = 8;
    static constexpr size_t kMaxKeyLength = 64;
    // Starts at 1 because one slash separates two keys.
    size_t keys = 1;
    size_t length = 0;
    for (char c : path) {
        if (c == '/') {
            // Length 0 catches "/a" and "a//b"; the final return catches "a/" and an empty path.
            if (length == 0 || ++keys > kMaxKeys) {
                return false;
            }
            length = 0;
            continue;
        }
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-';
        if (!plain || ++length > kMaxKeyLength) {
            return false;
        }
    }
    return length > 0;
}

}  // namespace manna
