/*
 * Reads a word as a decimal int only if from_chars consumes it whole: "12x" fails.
 */
#include "game/core/CoreDialogs.h"

#include <charconv>

namespace manna {

bool CoreDialogs::ParseInt(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc{} && ptr == end && !word.empty();
}

}  // namespace manna
