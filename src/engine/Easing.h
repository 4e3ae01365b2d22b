#pragma once

#include <optional>
#include <string_view>

namespace manna {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

// Easing curves. Apply maps progress t in [0, 1] (clamped) to eased progress with f(0) = 0 and
// f(1) = 1; Back and Elastic overshoot in between.
class Easing {
public:
    static float Apply(Ease ease, float t);
    // "linear", "outQuint", "inOutCubic", ... (case-insensitive); nullopt when unknown.
    static std::optional<Ease> FromName(std::string_view name);
    // The name FromName accepts, e.g. "inOutCubic".
    static std::string_view Name(Ease ease);
};

}  // namespace manna
