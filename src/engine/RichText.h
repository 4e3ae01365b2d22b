#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace manna {

struct RichStyle {
    Color color;
    int size = 32;
    bool bold = false;

    bool operator==(const RichStyle&) const = default;
};

struct RichRun {
    std::string text;
    RichStyle style;

    bool operator==(const RichRun&) const = default;
};

// The rich-text tags of labels: <color=#RRGGBB> (or #RRGGBBAA), <size=N> and <b>, closed by
// </color>, </size> and </b>, nestable. A closer ends the latest open tag of its kind, even
// when other tags were opened after it. Anything that is not a well-formed known tag —
// unknown names, bad values, a closer with nothing open, a lone '<' — stays literal text.
// Tags still open at the end simply run to the end.
class RichText {
public:
    // Runs in order; neighbours with the same style are merged and empty runs dropped.
    static std::vector<RichRun> Parse(std::string_view raw, const RichStyle& base);
    // The text that Parse would show, without the tags it understands.
    static std::string StripTags(std::string_view raw);

    static constexpr int kMaxSize = 512;
};

}  // namespace manna
