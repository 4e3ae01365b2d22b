// The stored-date parser: whatever it accepts formats back to the same text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/DateText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<manna::DateTime> parsed = manna::DateText::Parse(text);
    if (!parsed) {
        return 0;
    }
    // Length tells the two accepted forms apart: 8 characters are compared with FormatDay, any
    // other length with Format.
    const bool dayForm = text.size() == 8;
    if ((dayForm ? manna::DateText::FormatDay(*parsed) : manna::DateText::Format(*parsed)) !=
        text) {
        // Trapping ends the process, which makes the fuzzer report the input that did not
        // round-trip.
        __builtin_trap();
    }
    manna::DateText::DaysBetween(*parsed, *parsed);
    return 0;
}
