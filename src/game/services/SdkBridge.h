#pragma once

#include <string>

#include "engine/Lifetime.h"

namespace manna {

class SdkManager;

// The process-wide bridge object: receives the platform shell's messages, counts the seconds
// the game has been running since install and sends the online-time milestones. Its
// schedule runs on game time, so it stops while the game is paused.
class SdkBridge {
public:
    static SdkBridge* instance;
    static constexpr const char* kName = "SdkBridge";
    // Online time stops counting here, short of the int range.
    static constexpr int kMaxOnlineTime = 2147483636;

    explicit SdkBridge(SdkManager& sdk);
    ~SdkBridge();
    SdkBridge(const SdkBridge&) = delete;
    SdkBridge& operator=(const SdkBridge&) = delete;

    bool IsDebug = false;

    // One more second online: stores it, sends its milestone, schedules the next.
    void OnlineTimeAdd();
    // The platform's tracking-authorisation answer: "auth" starts the ad SDK again.
    void GetTrackingAuthStatus(const std::string& status);

    // The milestone of online time t on day d after the first login (0 = the install day):
    // its name and whether it also goes to the social network; empty when none.
    struct Milestone {
        std::string name;
        bool social = false;
    };
    static Milestone OnlineMilestone(int t, int d);

private:
    void ScheduleNext();

    SdkManager& sdk_;
    ActionScope scope_;
};

}  // namespace manna
