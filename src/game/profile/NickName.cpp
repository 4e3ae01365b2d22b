/*
 * Turns typed text into a storable nickname by trimming it, dropping control characters, limiting
 * its length and falling back to a default.
 */
#include "game/profile/NickName.h"

#include "engine/Utf8.h"
#include "game/profile/ProfileStore.h"

namespace manna {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

std::string NickName::Clean(std::string_view typed) {
    std::string_view trimmed = Trim(typed);
    std::string out;
    size_t at = 0;
    // Counts decoded characters, not bytes, and dropped control characters use up the limit too.
    for (size_t count = 0; at < trimmed.size() && count < kMaxLength; ++count) {
        char32_t cp = Utf8::Next(trimmed, at);
        // Line breaks and other control characters have no place in a one-line name.
        if (cp >= 0x20 && cp != 0x7F) {
            Utf8::Append(out, cp);
        }
    }
    // Trimmed again because the cut can end on a space: eleven letters, a space and more text
    // leave eleven letters.
    std::string_view result = Trim(out);
    return result.empty() ? std::string(ProfileStore::kDefaultNickName) : std::string(result);
}

}  // namespace manna
