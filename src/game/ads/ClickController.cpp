/*
 * Counts idle seconds with a chain of one-second delays and asks for an interstitial at 25. Check
 * runs the chain: it schedules itself again until the limit, then shows the ad if the home screen
 * is present, or stops and sets TimeIsOver. StartNoClickEvent restarts a stopped chain, while
 * OnFrame and the ad events adjust the counter the chain reads.
 */
#include "game/ads/ClickController.h"

#include "engine/InputRouter.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "game/core/DataManager.h"
#include "game/core/EventKeys.h"
#include "game/core/EventManager.h"

namespace manna {

ClickController* ClickController::Instance = nullptr;

ClickController::ClickController(DataManager& data)
    : data_(data), presses_(InputRouter::PressCount()) {
    Instance = this;
    auto listener = EventListener::Bind(this, &ClickController::OnAdsEvent).OwnedBy(scope_);
    adsPlaySub_ = EventManager::Subscribe(EventEnum::AdsPlay, listener);
    adsCloseSub_ = EventManager::Subscribe(EventEnum::AdsClose, listener);
}

ClickController::~ClickController() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void ClickController::StartNoClickEvent() {
    bInADS = false;
    TotalTime = 0;
    // Restarts only a stopped chain; a second one beside a running chain would count two per
    // second.
    if (TimeIsOver) {
        Check();
    }
}

void ClickController::Check() {
    if (TotalTime >= kIdleSeconds) {
        if (HomePresent()) {
            data_.ShowAdInterstitial(nullptr, nullptr, kPlacement);
            TotalTime = 0;
            // The counter is 0 again, so this call goes straight to scheduling the next second.
            Check();
        } else {
            TimeIsOver = true;
        }
        return;
    }
    TimeIsOver = false;
    Scheduler::instance->Delay(scope_, 1.0f, [this] {
        if (!bInADS) {
            ++TotalTime;
        }
        Check();
    });
}

void ClickController::OnFrame(float dt, float unscaledDt) {
    (void)dt;
    (void)unscaledDt;
    uint64_t presses = InputRouter::PressCount();
    // Comparing totals also catches a press that began and ended between two frames.
    if (presses != presses_) {
        presses_ = presses;
        TotalTime = 0;
    }
}

void ClickController::OnAdsEvent(int key, EventPayload* payload) {
    (void)payload;
    if (key == static_cast<int>(EventEnum::AdsPlay)) {
        bInADS = true;
    } else {
        TotalTime = 0;
        bInADS = false;
    }
}

bool ClickController::HomePresent() const {
    if (isHomePresent) {
        return isHomePresent();
    }
    return SceneManager::instance->CurrentName() == "Start";
}

}  // namespace manna
