#pragma once

#include <string>
#include <vector>

namespace manna {

// The attribution and social milestones of ad displays and rewards. Every rule takes d, the
// whole calendar days from the first-login day to today (0 on the install day), and the
// counters after their increment; the result names the events to send.
class AdMilestones {
public:
    struct Events {
        std::vector<std::string> attribution;
        std::vector<std::string> social;
    };

    // r = rewarded displays, i = interstitial displays.
    static Events RewardDisplayed(int d, int r, int i);
    static Events InterstitialDisplayed(int d, int r, int i);
    // c = rewards received.
    static Events RewardReceived(int d, int c);
    // The first-day revenue event of a rewarded (or interstitial) revenue report.
    static Events RevenuePaid(int d, bool rewarded);
};

}  // namespace manna
