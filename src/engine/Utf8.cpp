/*
 * Decodes and encodes UTF-8 one code point at a time, without keeping state between calls. Next
 * takes a length from the lead byte, gathers the payload bits, then checks the result, so
 * malformed input costs one byte and reads as kReplacement.
 */
#include "engine/Utf8.h"

namespace manna {

size_t Utf8::SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    // Leads 0xF5 to 0xF7 also pass here; Next turns them away by their value.
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 1;
}

// `at` must be below text.size(), since the lead byte is read without a check.
char32_t Utf8::Next(std::string_view text, size_t& at) {
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length = SequenceLength(lead);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    // A length of 1 here means a stray continuation byte or an impossible lead; the second test
    // stops a sequence cut off by the end of the text.
    if (length == 1 || at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // E2 82 AC: 0xE2 & 0x0F = 0x2, then 0x82, then 0x20AC.
    char32_t cp = lead & kLeadMask[length];
    for (size_t k = 1; k < length; ++k) {
        auto next = static_cast<unsigned char>(text[at + k]);
        if ((next >> 6) != 0x2) {
            // Only the lead is skipped, so the byte that broke the sequence is read again as a
            // possible start.
            ++at;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < kSmallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++at;
        return kReplacement;
    }
    at += length;
    return cp;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        cp = kReplacement;
    }
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace manna
