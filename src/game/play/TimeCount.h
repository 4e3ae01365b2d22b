#pragma once

#include <functional>

#include "engine/Behaviour.h"

namespace manna {

class LayoutBinder;

// (skeleton: the owner of this file replaces it)
class TimeCount : public Behaviour {
public:
    static constexpr const char* kLayout = "TimeCount";
    static TimeCount* instance;

    float FullTime = 0;
    float LeftTime = 0;
    int ShowTime = 0;
    bool m_bRunning = false;

    ~TimeCount() override;
    void Bind(LayoutBinder& binder);
    void Start();

    void Show(float delay);
    void AddTime(std::function<void()> end);
    bool ConsumePropTime();
    void SetTimeStatus(bool on) { m_bRunning = on; }
    void SetInGuide(bool on);
};

}  // namespace manna
