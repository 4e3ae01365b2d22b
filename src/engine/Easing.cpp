/*
 * Turns linear progress into eased progress and translates between curves and their text names.
 * Apply settles both ends first, then picks a formula; the polynomial curves share the three power
 * helpers. FromName and Name both rest on the table of names lying in the same order as the enum.
 * Nothing here keeps state.
 */
#include "engine/Easing.h"

#include <array>
#include <cmath>

#include "engine/Math.h"

namespace manna {
namespace {

constexpr std::array<std::string_view, 23> kNames = {
    "linear",     "inQuad",  "outQuad",   "inOutQuad",  "inCubic",    "outCubic",
    "inOutCubic", "inQuart", "outQuart",  "inOutQuart", "inQuint",    "outQuint",
    "inOutQuint", "inSine",  "outSine",   "inOutSine",  "inExpo",     "outExpo",
    "inBack",     "outBack", "inOutBack", "outBounce",  "outElastic",
};
// Compares counts only: swapping two names would still compile, yet FromName and Name would then
// translate them to the wrong curves.
static_assert(kNames.size() == static_cast<size_t>(Ease::OutElastic) + 1);

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float x, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) {
        r *= x;
    }
    return r;
}

float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
// Two mirrored halves that meet at 0.5; the factor 2^(n-1) makes the first one end there. With n =
// 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 * 0.5 = 0.875.
float InOutPow(float t, int n) {
    if (t < 0.5f) {
        return Pow(2.0f, n - 1) * Pow(t, n);
    }
    return 1.0f - Pow(-2.0f * t + 2.0f, n) * 0.5f;
}

// Four parabolas that reach 1 where they join. Between joins the value dips to 0.75, 0.9375 and
// 0.984375, each dip a quarter as deep as the one before.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

float Easing::Apply(Ease ease, float t) {
    // Exact end points whatever the curve's rounding; NaN reads as the start.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        // At t = 0 this formula would give 2^-10, about 0.001, and not 0; the end checks above
        // make the start exact.
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            float u = 2.0f * t;
            if (t < 0.5f) {
                return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
            }
            u -= 2.0f;
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
        }
        case Ease::OutBounce:
            return OutBounce(t);
        // The shift of 0.75 starts the sine at -pi/2, so the curve sets out from -1 + 1 = 0.
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) +
                   1.0f;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

std::optional<Ease> Easing::FromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (EqualsIgnoreCase(name, kNames[i])) {
            return static_cast<Ease>(i);
        }
    }
    return std::nullopt;
}

std::string_view Easing::Name(Ease ease) {
    // A negative value becomes a huge index here, so the one comparison below rejects both ends.
    auto index = static_cast<size_t>(ease);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace manna
