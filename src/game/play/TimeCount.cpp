/*
 * Drives the question dial from its entrance to time-out. Show resets the time and plays the
 * entrance, whose last step sets m_bRunning; from then on Update runs LeftTime down frame by frame
 * until it is used up, which ends in onTimeOut. Answering, pausing and holding stay separate
 * conditions that IsCounting combines. The calm or urgent look follows from that state: methods
 * change the state first and then call RefreshUrgency, which acts just when the look has to
 * change.
 */
#include "game/play/TimeCount.h"

#include <string>

#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/PropType.h"
#include "game/play/CountdownDigits.h"

namespace manna {

namespace {

constexpr float kGrowSeconds = 0.4f;
constexpr float kSettleSeconds = 0.2f;
constexpr float kOvershoot = 1.15f;
constexpr int kGuideDrawOrder = 20;
constexpr int kDrawOrder = 5;
constexpr Color kCalm{255, 255, 255, 255};
constexpr Color kUrgent{255, 86, 72, 255};
constexpr float kPulseScale = 1.15f;
constexpr float kPulseGrow = 0.12f;
constexpr float kPulseSettle = 0.25f;

}  // namespace

void TimeCount::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, ImgLoading);
    MANNA_BIND(binder, ImgTen);
    MANNA_BIND(binder, ImgOne);
}

void TimeCount::Start() {
    ImgLoading->fillMethod = FillMethod::Radial;
    ImgLoading->fill = 1;
    ShowNumber(false);
}

void TimeCount::Show(float delay) {
    float deadline = DataManager::instance->Deadline;
    m_bRunning = false;
    // Must run before the scale goes to zero: with m_bRunning off it ends a pulse left from the
    // last question and sets the scale back to 1, which would spoil the hidden start.
    RefreshUrgency();
    FullTime = LeftTime = deadline;
    ShowTime = static_cast<int>(deadline);
    ShowNumber(false);
    ImgLoading->fill = 1;

    TweenSystem& tweens = *TweenSystem::instance;
    if (tweens.IsActive(m_entranceId)) {
        tweens.Kill(m_entranceId);
    }
    Node* dial = GetNode();
    dial->scale = {0, 0};
    Sequence entrance;
    entrance.AppendInterval(delay)
        .Append(Tween::ScaleTo(dial->Handle(), kOvershoot, kGrowSeconds).SetEase(Ease::InOutCubic))
        .Append(Tween::ScaleTo(dial->Handle(), 1.0f, kSettleSeconds).SetEase(Ease::InOutCubic))
        .AppendCallback([this] { m_bRunning = true; });
    m_entranceId = tweens.Play(entrance, scope);
}

void TimeCount::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    // isHeld is polled and nothing here reports its changes, so frames without counting recheck
    // the look too.
    if (!IsCounting()) {
        RefreshUrgency();
        return;
    }
    bool secondChanged = false;
    if (CountdownDigits::Tick(LeftTime, ShowTime, dt, secondChanged)) {
        ImgLoading->fill = 0;
        m_bRunning = false;
        RefreshUrgency();
        ShowNumber(false);
        // Called last, with the state already settled, so a handler that starts the next question
        // through Show has nothing overwritten afterwards.
        if (onTimeOut) {
            onTimeOut();
        }
        return;
    }
    ImgLoading->fill = FullTime > 0 ? LeftTime / FullTime : 0;
    RefreshUrgency();
    if (secondChanged) {
        ShowNumber(true);
        if (m_bUrgent) {
            Pulse();
        }
    }
}

void TimeCount::SetTimeStatus(bool on) {
    m_bRunning = on;
    RefreshUrgency();
}

void TimeCount::SetPaused(bool paused) {
    m_bPaused = paused;
    RefreshUrgency();
}

void TimeCount::RefreshUrgency() {
    // Strictly below the limit: 5.0 s left is still calm, 4.9 s is urgent.
    bool urgent = IsCounting() && LeftTime < kUrgentSeconds;
    // Update gets here on every frame. Without this early return the reset below would force the
    // scale to 1 in the middle of the entrance.
    if (urgent == m_bUrgent) {
        return;
    }
    m_bUrgent = urgent;
    for (Image* image : {ImgLoading, ImgTen, ImgOne}) {
        image->color = urgent ? kUrgent : kCalm;
    }
    if (!urgent) {
        TweenSystem::instance->Kill(m_pulseId);
        m_pulseId = kNoTween;
        GetNode()->scale = {1, 1};
    }
}

void TimeCount::Pulse() {
    TweenSystem& tweens = *TweenSystem::instance;
    // Each pulse restarts from scale 1 and lasts 0.12 + 0.25 = 0.37 s, less than the second
    // between two.
    tweens.Kill(m_pulseId);
    Node* dial = GetNode();
    dial->scale = {1, 1};
    Sequence pulse;
    pulse.Append(Tween::ScaleTo(dial->Handle(), kPulseScale, kPulseGrow).SetEase(Ease::OutQuint))
        .Append(Tween::ScaleTo(dial->Handle(), 1.0f, kPulseSettle).SetEase(Ease::InOutCubic));
    m_pulseId = tweens.Play(pulse, scope);
}

void TimeCount::AddTime(std::function<void()> end) {
    if (!ConsumePropTime()) {
        return;
    }
    if (end) {
        end();
    }
    LeftTime += kAddSeconds;
    // The ring is measured against the new total: 12 s left becomes 32 of 32, full again, and
    // drains from there.
    FullTime = LeftTime;
    ImgLoading->fill = 1;
    ShowTime = static_cast<int>(LeftTime);
    ShowNumber(m_bRunningForm);
    RefreshUrgency();
    EnumEventSystem::SendEvent(TaskEvent::TaskDone,
                               EventPayload{static_cast<int>(TaskKind::NormalUseProp)});
}

bool TimeCount::ConsumePropTime() {
    return DataManager::instance->ConsumeProp(static_cast<int>(PropType::Time));
}

void TimeCount::SetInGuide(bool on) {
    GetNode()->drawOrder = on ? kGuideDrawOrder : kDrawOrder;
}

int TimeCount::DisplayedValue() const {
    return CountdownDigits::Value(ShowTime, m_bRunningForm);
}

void TimeCount::ShowNumber(bool running) {
    m_bRunningForm = running;
    int value = CountdownDigits::Value(ShowTime, running);
    ImgTen->sprite = CountdownDigits::Sprite(value / 10, running);
    ImgOne->sprite = CountdownDigits::Sprite(value % 10, running);
}

}  // namespace manna
