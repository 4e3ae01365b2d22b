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
    static TimeCount* instance;

    float FullTime = 0;
    float LeftTime = 0;
    int ShowTime = 0;
    bool m_bRunning = false;

    Image* ImgLoading = nullptr;
    Image* ImgTen = nullptr;
    Image* ImgOne = nullptr;

    // What reaching zero reports; Start sets it to the chapter screen's WhenFail.
    std::function<void()> onTimeOut;

    ~TimeCount() override;
    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;

    // A new question: full time, the dial pops in after delay and then starts counting.
    void Show(float delay);
    // The extra-time prop: when paid, runs end, adds 20 s and fills the ring again.
    void AddTime(std::function<void()> end);
    // One owned extra-time prop, else its price in diamonds; false when neither is there.
    bool ConsumePropTime();
    void SetTimeStatus(bool on) { m_bRunning = on; }
    void SetInGuide(bool on);

    // The number the dial shows now (30 for the whole first second of a 30 s question).
    int DisplayedValue() const;

private:
    // Shows ShowTime in the running or the edge form of the digits.
    void ShowNumber(bool running);

    bool m_bRunningForm = false;
    TweenId m_entranceId = kNoTween;
};

}  // namespace manna
