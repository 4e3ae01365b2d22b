#pragma once

#include <string>
#include <string_view>

namespace manna {

// The few UTF-8 steps text drawing and the content checks share.
class Utf8 {
public:
    // The code point starting at text[at], moving `at` past it. A byte that does not start a
    // well-formed sequence reads as U+FFFD and moves on by one byte.
    static char32_t Next(std::string_view text, size_t& at);
    // Appends cp encoded (U+FFFD for a value that is not a code point).
    static void Append(std::string& out, char32_t cp);
    // Bytes of the sequence a lead byte starts (1 for a byte that starts none).
    static size_t SequenceLength(unsigned char lead);

    static constexpr char32_t kReplacement = 0xFFFD;
};

}  // namespace manna
