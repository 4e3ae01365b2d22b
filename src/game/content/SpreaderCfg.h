#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

// One promoted game of the cross-promotion list.
struct Spreader {
    int ID = 0;              // identifier, also the cached picture's file name
    std::string pngAddress;  // http(s) address of the banner picture
    std::string homepage;    // the address a tap on the banner opens
    bool operator==(const Spreader&) const = default;
};

// The cross-promotion list as configured remotely:
//   {"version": 3, "spreaders": [{"ID": 1, "pngAddress": "https://...", "homepage": "..."}]}
// The text comes from outside, so it is read defensively. The whole list is refused (one log
// line) when it is not JSON, not an object, has no int "version" or no "spreaders" array, is
// longer than kMaxText or lists more than kMaxSpreaders games. An entry is skipped (one log
// line) when it is not an object, its "ID" is not an int or repeats an earlier one, its
// "pngAddress" is not an http(s) address or its "homepage" is not an address the system may
// open, or either address is longer than kMaxAddress.
struct SpreaderCfg {
    static constexpr size_t kMaxText = 64 * 1024;
    static constexpr size_t kMaxSpreaders = 16;
    static constexpr size_t kMaxAddress = 2048;

    int version = 0;
    std::vector<Spreader> spreaders;  // in display order

    // nullopt for an empty text (no configuration, not logged) or a refused one.
    static std::optional<SpreaderCfg> Parse(std::string_view text);
};

}  // namespace manna
