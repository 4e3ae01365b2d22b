/*
 * Counts online seconds by a one-second delay that re-arms itself after each tick. A tick stores
 * the new total, then looks up whether that second on that day earns an event. The total carries
 * on from the stored value.
 */
#include "game/services/SdkBridge.h"

#include "engine/Scheduler.h"
#include "game/core/SdkManager.h"
#include "platform/Log.h"

namespace manna {

SdkBridge* SdkBridge::instance = nullptr;

SdkBridge::SdkBridge(SdkManager& sdk) : sdk_(sdk) {
    instance = this;
    if (sdk_.OnlineTime() <= kMaxOnlineTime) {
        ScheduleNext();
    }
}

SdkBridge::~SdkBridge() {
    if (instance == this) {
        instance = nullptr;
    }
}

void SdkBridge::ScheduleNext() {
    Scheduler::instance->Delay(scope_, 1.0f, [this] { OnlineTimeAdd(); });
}

SdkBridge::Milestone SdkBridge::OnlineMilestone(int t, int d) {
    // On day 0, second 300 yields ONLINE_TIME_5, the one milestone also sent to the social
    // network; on day 1 the same second yields nothing.
    if (d == 0) {
        switch (t) {
            case 300:
                return {"ONLINE_TIME_5", true};
            case 420:
                return {"ONLINE_TIME_7", false};
            case 600:
                return {"ONLINE_TIME_10", false};
            default:
                break;
        }
    }
    if (t == 900 && d >= 1 && d <= 3) {
        return {"ONLINE_TIME_15", false};
    }
    if (t == 3600 && d >= 1 && d <= 5) {
        return {"ONLINE_TIME_60", false};
    }
    return {};
}

void SdkBridge::OnlineTimeAdd() {
    int t = sdk_.OnlineTime() + 1;
    sdk_.SetOnlineTime(t);
    // Without a known first-login day the second still counts, but no milestone is sent.
    if (auto days = sdk_.DaysSinceFirstLogin()) {
        Milestone milestone = OnlineMilestone(t, *days);
        if (!milestone.name.empty()) {
            sdk_.TrackAttributionEvent(milestone.name);
            if (milestone.social) {
                sdk_.LogEventSocial(milestone.name);
            }
        }
    }
    // The last tick stores one above the limit, still within int, and the constructor then
    // schedules nothing on later runs.
    if (t <= kMaxOnlineTime) {
        ScheduleNext();
    }
}

void SdkBridge::GetTrackingAuthStatus(const std::string& status) {
    Log::Info("SdkBridge:TrackingAuth", "status " + status);
    if (status == "auth") {
        sdk_.InitAdSDK();
    }
}

}  // namespace manna
