/*
 * Runs an endless scale tween on the node and undoes it on request. Update starts the loop once
 * unless StartBreath came earlier; m_breathId identifies the running tween and m_baseScale is the
 * scale to return to. TweenSystem::instance must be set before the loop is started, stopped or
 * queried.
 */
#include "game/core/BreathObject.h"

#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"

namespace manna {

void BreathObject::StartBreath() {
    // StopBreath leaves this set, so Update does not start a stopped breath again.
    m_bStarted = true;
    TweenSystem& tweens = *TweenSystem::instance;
    if (tweens.IsActive(m_breathId)) {
        return;
    }
    Node* node = GetNode();
    m_baseScale = node->scale;
    Vec2 grown = m_baseScale + Vec2{kGrow, kGrow};
    Sequence breath;
    breath.Append(Tween::ScaleTo(node->Handle(), grown, kGrowSeconds).From(m_baseScale))
        .AppendInterval(kHoldSeconds)
        .SetLoops(-1, LoopType::Yoyo)
        .SetAmbient(true);
    m_breathId = tweens.Play(breath, scope);
}

void BreathObject::StopBreath() {
    TweenSystem& tweens = *TweenSystem::instance;
    // With no loop running the scale is left alone, since m_baseScale may be out of date by then.
    if (!tweens.IsActive(m_breathId)) {
        m_breathId = kNoTween;
        return;
    }
    tweens.Kill(m_breathId);
    m_breathId = kNoTween;
    GetNode()->scale = m_baseScale;
}

bool BreathObject::IsBreathing() const {
    return TweenSystem::instance->IsActive(m_breathId);
}

void BreathObject::Update(float dt, float unscaledDt) {
    (void)dt;
    (void)unscaledDt;
    if (!m_bStarted) {
        StartBreath();
    }
}

}  // namespace manna
