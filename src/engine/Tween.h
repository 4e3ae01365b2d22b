#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/NodeHandle.h"

namespace manna {

// A plain, copyable description of animating one property of one node. It does nothing by
// itself: TweenSystem::Play runs it, alone or inside a Sequence. Unless From() gives one, the
// start value is read from the node when the tween starts playing (after its delay), not when
// it is described. Setters chain: Tween::FadeTo(h, 0, 0.3f).SetEase(Ease::OutQuad).
class Tween {
public:
    enum class Property {
        WorldPosition,  // world units (canvas pixels / 100), via Node::SetWorldPosition
        WorldOffset,    // MoveBy: a world-unit delta from the start position
        LocalPosition,  // design pixels, Node::position
        Scale,
        Rotation,
        Flip,
        Alpha,
        Fill,   // Image::fill
        Size,   // Node::size
        Color,  // Image colour, or Text colour when the node has no Image
        Path,   // world position along a polyline
        Value,  // a custom float handed to a setter
    };

    // Runtime capture of one play: the resolved start and end values.
    struct State {
        std::array<float, 4> from{};
        std::array<float, 4> to{};
    };

    static Tween MoveTo(NodeHandle target, Vec2 worldUnits, float duration);
    static Tween MoveBy(NodeHandle target, Vec2 worldDelta, float duration);
    static Tween LocalMoveTo(NodeHandle target, Vec2 localPixels, float duration);
    static Tween ScaleTo(NodeHandle target, Vec2 scale, float duration);
    static Tween ScaleTo(NodeHandle target, float scale, float duration);
    static Tween RotateTo(NodeHandle target, float degrees, float duration);
    static Tween FlipTo(NodeHandle target, float degrees, float duration);
    static Tween FadeTo(NodeHandle target, float alpha, float duration);
    static Tween FillTo(NodeHandle target, float amount, float duration);
    static Tween SizeTo(NodeHandle target, Vec2 size, float duration);
    static Tween ColorTo(NodeHandle target, manna::Color color, float duration);
    // From the start position through every point in turn, on straight segments, at a speed
    // that is constant along the whole path (the ease is applied to the distance travelled).
    static Tween PathThrough(NodeHandle target, std::vector<Vec2> worldPoints, float duration);
    // Hands the eased value from `from` to `to` to the setter (counters, custom properties).
    // The target only ties the tween to a node's lifetime; it may be empty when the tween is
    // played with an explicit owner.
    static Tween Value(NodeHandle target, float from, float to, float duration,
                       std::function<void(float)> setter);

    Tween& SetEase(Ease ease);
    // Explicit start value instead of the property's value at start. A float sets every
    // component (a uniform scale); for MoveBy it is the start position the delta applies to.
    Tween& From(Vec2 value);
    Tween& From(float value);
    Tween& From(manna::Color value);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(std::function<void()> fn);
    // Called after every update with the linear progress in [0, 1].
    Tween& OnUpdate(std::function<void(float t)> fn);

    Property GetProperty() const { return property_; }
    NodeHandle Target() const { return target_; }
    Ease GetEase() const { return ease_; }
    float Duration() const { return duration_; }
    float Delay() const { return delay_; }
    // Delay plus duration: the time the tween takes in a sequence.
    float TotalDuration() const { return delay_ + duration_; }

    // --- used by TweenSystem ---------------------------------------------------------
    // Resolves start and end values from the node; false (after one log line when a needed
    // component is missing) when the tween cannot run.
    bool Capture(State& state) const;
    // Sets the property at linear progress t in [0, 1] (eased here). Does nothing once the
    // target is gone.
    void Apply(const State& state, float t) const;
    const std::function<void()>& CompleteCallback() const { return onComplete_; }
    const std::function<void(float)>& UpdateCallback() const { return onUpdate_; }

private:
    Tween(Property property, NodeHandle target, float duration);

    Property property_ = Property::Value;
    NodeHandle target_;
    std::array<float, 4> to_{};
    std::array<float, 4> from_{};
    bool hasFrom_ = false;
    float duration_ = 0;
    float delay_ = 0;
    Ease ease_ = Ease::Linear;
    std::shared_ptr<const std::vector<Vec2>> path_;
    std::function<void(float)> setter_;
    std::function<void()> onComplete_;
    std::function<void(float)> onUpdate_;
};

}  // namespace manna
