#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/TweenSystem.h"

namespace manna {

class Image;
class LayoutBinder;

// The question countdown of the chapter screen: a dial whose ring empties as the time runs
// and a two-digit number. Layout "TimeCount": the dial is the root, with ImgLoading (the
// ring, radial fill), ImgTen and ImgOne (the digits).
class TimeCount : public Behaviour {
public:
    static constexpr const char* kLayout = "TimeCount";
    // Seconds one extra-time prop adds.
    static constexpr float kAddSeconds = 20.0f;
    // In its last seconds the running countdown turns red and pulses with every second.
    static constexpr float kUrgentSeconds = 5.0f;

    float FullTime = 0;
    float LeftTime = 0;
    int ShowTime = 0;
    // The question is open and its time counts (after the entrance, until it is answered or
    // its time is up).
    bool m_bRunning = false;
    // Play is paused by a dialog (PlayPause [1] until [0]); resuming never reopens a question
    // that was answered meanwhile.
    bool m_bPaused = false;

    Image* ImgLoading = nullptr;
    Image* ImgTen = nullptr;
    Image* ImgOne = nullptr;

    // What reaching zero reports (the chapter screen's WhenFail), and whether the screen holds
    // the countdown now (its tutorial, a holding dialog); set by the screen.
    std::function<void()> onTimeOut;
    std::function<bool()> isHeld;

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;

    // A new question: full time, the dial pops in after delay and then starts counting.
    void Show(float delay);
    // The extra-time prop: when paid, runs end, adds 20 s and fills the ring again.
    void AddTime(std::function<void()> end);
    // One owned extra-time prop, else its price in diamonds; false when neither is there.
    bool ConsumePropTime();
    void SetTimeStatus(bool on);
    void SetPaused(bool paused);
    // The time runs down now: the question is open, play is not paused and not held.
    bool IsCounting() const { return m_bRunning && !m_bPaused && !(isHeld && isHeld()); }
    // The ring drains every frame while counting: the window keeps drawing frames for it.
    bool IsAnimating() const override { return IsCounting(); }
    // The dial shows the last seconds: red, pulsing (only while counting).
    bool IsUrgent() const { return m_bUrgent; }
    void SetInGuide(bool on);

    // The number the dial shows now (30 for the whole first second of a 30 s question).
    int DisplayedValue() const;

private:
    // Shows ShowTime in the running or the edge form of the digits.
    void ShowNumber(bool running);
    // Turns the last-seconds look on or off as the countdown's state asks for now.
    void RefreshUrgency();
    // One pulse of the dial, on a new second of the last ones.
    void Pulse();

    bool m_bRunningForm = false;
    bool m_bUrgent = false;
    TweenId m_entranceId = kNoTween;
    TweenId m_pulseId = kNoTween;
};

}  // namespace manna
