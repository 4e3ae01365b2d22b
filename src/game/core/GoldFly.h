#pragma once

#include <array>
#include <functional>

#include <string>

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"
#include "engine/Math.h"
#include "engine/TweenSystem.h"

namespace manna {

// The diamond fly of the reward screens: ten diamonds burst from a start point and stream,
// each along its own bend, into an end point (the balance in the header). Layout "GoldFly":
// children "Gold0".."Gold9", hidden, at the origin. The layout attaches this controller
// itself ("components": {"GoldFly": {}}), so every dialog that places the template gets a
// bound fly and binds it like any component: MANNA_BIND(binder, CoinFly).
class GoldFly : public Behaviour {
public:
    static constexpr const char* kLayout = "GoldFly";
    static constexpr int kGoldCount = 10;
    // The header's particle effect runs from the first arrival to the last.
    static constexpr float kParticleOnAt = 0.40f;
    static constexpr float kArriveAt = 0.85f;
    static constexpr float kResetAt = 0.95f;
    // Diamonds start this small and grow to 1 on the way.
    static constexpr float kStartScale = 0.4f;

    Node* Golds[kGoldCount] = {};

    void Bind(LayoutBinder& binder);
    void Start() {}

    // Attaches (or finds) the controller on a node built from the layout and binds it;
    // null with the reason when the node lacks the diamonds.
    static GoldFly* Attach(Node& node, std::string& error);

    // Runs the fly between two world positions (world units); endEvent runs once, when the
    // last diamond arrives (0.85 s). A fly still running is finished first, so its own
    // endEvent is not lost.
    void InitFlyGoldShow(Vec2 startWorld, Vec2 endWorld, std::function<void()> endEvent);
    bool IsFlying() const;

    // Flight time and bend point (world units) of diamond k for a fly from start to end.
    static float FlightTime(int k);
    static Vec2 BendPoint(int k, Vec2 start, Vec2 end);

private:
    void HideAll();

    TweenId m_flyId = kNoTween;
};

template <>
inline constexpr std::string_view kBindTypeName<GoldFly> = "GoldFly";

}  // namespace manna
