#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/TweenSystem.h"

namespace manna {

// A breathing emphasis for any node (buttons mostly): from its start, loops forever growing
// the node's scale by 0.1 on each axis in 0.5 s, holding 0.5 s and going back the same way.
// Added from code (node.Add<BreathObject>()) or by a layout ("components": {"BreathObject":
// {}}); it starts at its first update while active, or earlier through StartBreath.
class BreathObject : public Behaviour {
public:
    static constexpr float kGrow = 0.1f;
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kHoldSeconds = 0.5f;

    // Starts the loop from the node's current scale; does nothing while a loop runs, so two
    // starts never stack. To restart from another scale: StopBreath, set it, StartBreath.
    void StartBreath();
    // Stops the loop and puts back the scale it started from.
    void StopBreath();
    bool IsBreathing() const;

    void Update(float dt, float unscaledDt) override;

private:
    TweenId m_breathId = kNoTween;
    Vec2 m_baseScale{1, 1};
    bool m_bStarted = false;
};

}  // namespace manna
