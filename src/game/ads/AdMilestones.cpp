/*
 * Turns ad counters into the names of milestone events and keeps no state: the result depends on
 * the arguments alone. RowFor picks the thresholds for the day, and the display methods compare
 * the counters with them by equality. A name therefore comes out for the exact count and not for
 * later ones, so callers must report the counts one by one.
 */
#include "game/ads/AdMilestones.h"

namespace manna {

namespace {

// One row per range of days after the first login: thresholds and the name suffix.
struct Row {
    int fromDay;
    int toDay;
    int reward;
    int inter;
    int combined;
    const char* suffix;
};

constexpr Row kRows[] = {
    {1, 3, 12, 33, 45, "T1_3"},
    {4, 7, 25, 70, 100, "T1_7"},
    {8, 15, 50, 150, 220, "T1_15"},
    {16, 30, 110, 300, 400, "T1_30"},
};

// Both ends of a range count: day 3 gives the first row, day 4 the second. Day 0 and days past 30
// have no row.
const Row* RowFor(int d) {
    for (const Row& row : kRows) {
        if (d >= row.fromDay && d <= row.toDay) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

AdMilestones::Events AdMilestones::RewardDisplayed(int d, int r, int i) {
    Events out;
    if (const Row* row = RowFor(d)) {
        if (r == row->reward) {
            out.attribution.push_back(std::string("REWARD_VIEW_") + row->suffix);
        }
        // On day 2 with r = 12 and i = 33 both checks match (12, and 12 + 33 = 45), so two events
        // go out.
        if (r + i == row->combined) {
            out.attribution.push_back(std::string("AD_VIEW_") + row->suffix);
        }
    }
    return out;
}

AdMilestones::Events AdMilestones::InterstitialDisplayed(int d, int r, int i) {
    Events out;
    if (d == 0 && i == 5) {
        out.social.push_back("FINISH_INTER_5");
    }
    if (const Row* row = RowFor(d)) {
        if (i == row->inter) {
            out.attribution.push_back(std::string("INTER_VIEW_") + row->suffix);
        }
        // Tested here as well, because either kind of display can complete the sum.
        if (r + i == row->combined) {
            out.attribution.push_back(std::string("AD_VIEW_") + row->suffix);
        }
    }
    return out;
}

AdMilestones::Events AdMilestones::RewardReceived(int d, int c) {
    Events out;
    if (d >= 1 && d <= 3 && c == 8) {
        out.attribution.push_back("RECEIVED_REWARD_8");
    } else if (d == 0 && c == 2) {
        out.attribution.push_back("RECEIVED_REWARD_2");
        out.social.push_back("RECEIVED_REWARD_2");
    }
    return out;
}

AdMilestones::Events AdMilestones::RevenuePaid(int d, bool rewarded) {
    Events out;
    if (d == 0) {
        out.attribution.push_back(rewarded ? "REWARD_REVENUE_1" : "INTER_REVENUE_1");
    }
    return out;
}

}  // namespace manna
