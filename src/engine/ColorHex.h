#pragma once

#include <optional>
#include <string_view>

#include "engine/Math.h"

namespace manna {

// The one reader of colour text in layouts, shapes and rich-text tags.
class ColorHex {
public:
    // "#RRGGBB" or "#RRGGBBAA", hex digits of either case.
    static std::optional<Color> Parse(std::string_view text);
};

}  // namespace manna
