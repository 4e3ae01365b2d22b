#pragma once

#include <cstdint>
#include <functional>

#include "engine/FrameListener.h"
#include "engine/Lifetime.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class DataManager;

// Shows an interstitial when the home screen has been left untouched for 25 seconds of game
// time; time while an ad is on screen does not count. Lives for the whole process.
class ClickController : public FrameListener {
public:
    static ClickController* Instance;
    static constexpr int kIdleSeconds = 25;
    static constexpr const char* kPlacement = "HomeNoOperations";

    explicit ClickController(DataManager& data);
    ~ClickController() override;
    ClickController(const ClickController&) = delete;
    ClickController& operator=(const ClickController&) = delete;

    // Called by the home screen each time it shows.
    void StartNoClickEvent();
    // A touch resets the count.
    void OnFrame(float dt, float unscaledDt) override;

    // Whether the home screen is present; by default the current scene is "Start".
    std::function<bool()> isHomePresent;

    int TotalTime = 0;
    bool bInADS = false;
    bool TimeIsOver = true;

private:
    void Check();
    void OnAdsEvent(int key, EventPayload* payload);
    bool HomePresent() const;

    DataManager& data_;
    ActionScope scope_;
    Subscription adsPlaySub_;
    Subscription adsCloseSub_;
    uint64_t presses_ = 0;
};

}  // namespace manna
