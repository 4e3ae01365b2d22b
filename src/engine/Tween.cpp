/*
 * Builds descriptions of single-property animations and, at play time, turns progress into values
 * written to a node. Values travel as four floats, so vectors, colours and plain numbers share one
 * interpolation. The factories fill in the end value and the chained setters adjust the rest;
 * Capture then resolves both ends into a State the caller keeps, and Apply eases the progress,
 * mixes the two ends and writes the result. Capture has to succeed before Apply is given that
 * State. Neither changes the Tween, so one description can be played more than once.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "platform/Log.h"

namespace manna {
namespace {

using Values = std::array<float, 4>;

Values FromVec(Vec2 v) {
    return {v.x, v.y, 0, 0};
}
// Fills all four slots, so readers that use only v[0] and readers that use a pair both find the
// value.
Values FromFloat(float f) {
    return {f, f, f, f};
}
Values FromColor(Color c) {
    return {float(c.r), float(c.g), float(c.b), float(c.a)};
}
Vec2 ToVec(const Values& v) {
    return {v[0], v[1]};
}

// Clamps before the cast, because a value past 255 would wrap in a uint8_t: 260 becomes 255, not
// 4.
uint8_t ToChannel(float f) {
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 255.0f)));
}
Color ToColor(const Values& v) {
    return {ToChannel(v[0]), ToChannel(v[1]), ToChannel(v[2]), ToChannel(v[3])};
}

// t is not clamped, so an ease that returns 1.1 carries 100 to 200 on to 210; Apply clamps where a
// property has limits.
Values Lerp(const Values& a, const Values& b, float t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t,
            a[3] + (b[3] - a[3]) * t};
}

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// NaN, infinite and negative times become 0, so the timeline arithmetic gets finite, non-negative
// numbers.
float Sanitize(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

// Point at fraction t of the length of the polyline start, points...
Vec2 AlongPath(Vec2 start, const std::vector<Vec2>& points, float t) {
    if (points.empty()) {
        return start;
    }
    // The first pass measures the whole path, so that t can be turned into a distance in the
    // second.
    float total = 0;
    Vec2 prev = start;
    for (Vec2 p : points) {
        total += Length(p - prev);
        prev = p;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    // A total of 0 means that all points coincide with the start, and there is no length to divide
    // up.
    if (total <= 0 || t >= 1.0f) {
        return points.back();
    }
    float remaining = t * total;
    prev = start;
    // For start (0,0), points (3,0) and (3,1) and t = 0.875, the distance is 3.5; the first
    // segment uses up 3 and the remaining 0.5 gives (3,0.5). Segments of no length are passed
    // over, which also avoids dividing by zero.
    for (Vec2 p : points) {
        float segment = Length(p - prev);
        if (remaining <= segment && segment > 0) {
            return prev + (p - prev) * (remaining / segment);
        }
        remaining -= segment;
        prev = p;
    }
    // Reached when rounding leaves a tiny distance after the last segment.
    return points.back();
}

}  // namespace

Tween::Tween(Property property, NodeHandle target, float duration)
    : property_(property), target_(target), duration_(Sanitize(duration)) {}

Tween Tween::MoveTo(NodeHandle target, Vec2 worldUnits, float duration) {
    Tween t(Property::WorldPosition, target, duration);
    t.to_ = FromVec(worldUnits);
    return t;
}

// to_ holds the delta here; Capture turns it into a position once the start is known.
Tween Tween::MoveBy(NodeHandle target, Vec2 worldDelta, float duration) {
    Tween t(Property::WorldOffset, target, duration);
    t.to_ = FromVec(worldDelta);
    return t;
}

Tween Tween::LocalMoveTo(NodeHandle target, Vec2 localPixels, float duration) {
    Tween t(Property::LocalPosition, target, duration);
    t.to_ = FromVec(localPixels);
    return t;
}

Tween Tween::ScaleTo(NodeHandle target, Vec2 scale, float duration) {
    Tween t(Property::Scale, target, duration);
    t.to_ = FromVec(scale);
    return t;
}

Tween Tween::ScaleTo(NodeHandle target, float scale, float duration) {
    return ScaleTo(target, Vec2{scale, scale}, duration);
}

Tween Tween::RotateTo(NodeHandle target, float degrees, float duration) {
    Tween t(Property::Rotation, target, duration);
    t.to_ = FromFloat(degrees);
    return t;
}

Tween Tween::FlipTo(NodeHandle target, float degrees, float duration) {
    Tween t(Property::Flip, target, duration);
    t.to_ = FromFloat(degrees);
    return t;
}

Tween Tween::FadeTo(NodeHandle target, float alpha, float duration) {
    Tween t(Property::Alpha, target, duration);
    t.to_ = FromFloat(alpha);
    return t;
}

Tween Tween::FillTo(NodeHandle target, float amount, float duration) {
    Tween t(Property::Fill, target, duration);
    t.to_ = FromFloat(amount);
    return t;
}

Tween Tween::SizeTo(NodeHandle target, Vec2 size, float duration) {
    Tween t(Property::Size, target, duration);
    t.to_ = FromVec(size);
    return t;
}

Tween Tween::ColorTo(NodeHandle target, manna::Color color, float duration) {
    Tween t(Property::Color, target, duration);
    t.to_ = FromColor(color);
    return t;
}

// The last point has to be read before the vector is moved away. path_ is set even for an empty
// list, because Apply dereferences it; the node then stays at its start. Copies of the tween share
// the one constant list.
Tween Tween::PathThrough(NodeHandle target, std::vector<Vec2> worldPoints, float duration) {
    Tween t(Property::Path, target, duration);
    if (!worldPoints.empty()) {
        t.to_ = FromVec(worldPoints.back());
    }
    t.path_ = std::make_shared<const std::vector<Vec2>>(std::move(worldPoints));
    return t;
}

// The start is always explicit, as there is no node property to read it from.
Tween Tween::Value(NodeHandle target, float from, float to, float duration,
                   std::function<void(float)> setter) {
    Tween t(Property::Value, target, duration);
    t.from_ = FromFloat(from);
    t.hasFrom_ = true;
    t.to_ = FromFloat(to);
    t.setter_ = std::move(setter);
    return t;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::From(Vec2 value) {
    from_ = FromVec(value);
    hasFrom_ = true;
    return *this;
}

Tween& Tween::From(float value) {
    from_ = FromFloat(value);
    hasFrom_ = true;
    return *this;
}

Tween& Tween::From(manna::Color value) {
    from_ = FromColor(value);
    hasFrom_ = true;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = Sanitize(seconds);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void(float t)> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}

// Fills the state only on success; a false return leaves it untouched.
bool Tween::Capture(State& state) const {
    Node* node = target_.Get();
    if (property_ == Property::Value) {
        // A value tween needs its node only when it was given one.
        if (!node && !target_.Ref().IsNull()) {
            return false;
        }
        state.from = from_;
        state.to = to_;
        return true;
    }
    if (!node) {
        return false;
    }
    // The current value is read even when From() gave a start, so a missing Image or Text is still
    // reported here.
    Values current{};
    switch (property_) {
        case Property::WorldPosition:
        case Property::WorldOffset:
        case Property::Path:
            current = FromVec(node->WorldPosition());
            break;
        case Property::LocalPosition:
            current = FromVec(node->position);
            break;
        case Property::Scale:
            current = FromVec(node->scale);
            break;
        case Property::Rotation:
            current = FromFloat(node->rotation);
            break;
        case Property::Flip:
            current = FromFloat(node->flip);
            break;
        case Property::Alpha:
            current = FromFloat(node->alpha);
            break;
        case Property::Fill:
            if (auto* image = node->Get<Image>()) {
                current = FromFloat(image->fill);
            } else {
                Log::Warn("Tween:Play", "FillTo needs an Image on '" + node->PathName() + "'");
                return false;
            }
            break;
        case Property::Size:
            current = FromVec(node->size);
            break;
        case Property::Color:
            if (auto* image = node->Get<Image>()) {
                current = FromColor(image->color);
            } else if (auto* text = node->Get<Text>()) {
                current = FromColor(text->color);
            } else {
                Log::Warn("Tween:Play",
                          "ColorTo needs an Image or a Text on '" + node->PathName() + "'");
                return false;
            }
            break;
        case Property::Value:
            break;
    }
    state.from = hasFrom_ ? from_ : current;
    state.to = to_;
    // Adds the delta to the resolved start, which may come from From(): start (1,2) and delta
    // (3,0) end at (4,2).
    if (property_ == Property::WorldOffset) {
        state.to = {state.from[0] + to_[0], state.from[1] + to_[1], 0, 0};
    }
    return true;
}

// Eases t once, then writes the value for the property. The node is looked up on each call because
// it can be destroyed between two updates.
void Tween::Apply(const State& state, float t) const {
    float e = Easing::Apply(ease_, t);
    if (property_ == Property::Value) {
        if (setter_) {
            setter_(state.from[0] + (state.to[0] - state.from[0]) * e);
        }
        return;
    }
    Node* node = target_.Get();
    if (!node) {
        return;
    }
    Values v = Lerp(state.from, state.to, e);
    switch (property_) {
        case Property::WorldPosition:
        case Property::WorldOffset:
            node->SetWorldPosition(ToVec(v));
            break;
        case Property::Path:
            // Uses the eased progress as a fraction of the path's length and ignores the straight
            // mix in v.
            node->SetWorldPosition(AlongPath(ToVec(state.from), *path_, e));
            break;
        case Property::LocalPosition:
            node->position = ToVec(v);
            break;
        case Property::Scale:
            node->scale = ToVec(v);
            break;
        case Property::Rotation:
            node->rotation = v[0];
            break;
        case Property::Flip:
            node->flip = v[0];
            break;
        case Property::Alpha:
            // Keeps an overshooting ease from pushing alpha outside its range; fill is limited in
            // the same way.
            node->alpha = std::clamp(v[0], 0.0f, 1.0f);
            break;
        case Property::Fill:
            if (auto* image = node->Get<Image>()) {
                image->fill = std::clamp(v[0], 0.0f, 1.0f);
            }
            break;
        case Property::Size:
            node->size = ToVec(v);
            break;
        case Property::Color:
            // Image is tried before Text, in the same order as in Capture, so the colour goes back
            // to the component it was read from.
            if (auto* image = node->Get<Image>()) {
                image->color = ToColor(v);
            } else if (auto* text = node->Get<Text>()) {
                text->color = ToColor(v);
            }
            break;
        case Property::Value:
            break;
    }
}

}  // namespace manna
