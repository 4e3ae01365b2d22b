/*
 * Checks the rule that asks for an interstitial after 25 seconds without a touch on the home
 * screen. The fixture steps the controller and the scheduler one second at a time, sends touches
 * through the input router and ad events over the bus, and reads the requests from a recording ad
 * service. Counting begins with StartNoClickEvent, so each test calls it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/InputRouter.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "game/ads/ClickController.h"
#include "game/core/AdGateway.h"
#include "game/core/DataManager.h"
#include "game/core/EventKeys.h"
#include "game/core/EventManager.h"
#include "game/core/SdkManager.h"
#include "platform/FakeClock.h"
#include "platform/MemoryKeyValueStore.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the interstitial placements asked for.
struct RecordingAds : AdGateway {
    std::vector<std::string> interstitials;
    bool ShowRewardVideo(VideoType, std::function<void()>, std::function<void()>,
                         std::function<void()>) override {
        return false;
    }
    // Answers that the ad was shown but runs neither callback and sends no ad event. The tests
    // that need an ad on screen send the play and close events themselves.
    bool ShowAdInterstitial(std::function<void()>, std::function<void()>,
                            const std::string& place) override {
        interstitials.push_back(place);
        return true;
    }
    void ShowBanner() override {}
    bool IsNoAds() const override { return false; }
    int GetAdsWatchCount() const override { return 0; }
    bool AddAdsWatchCount() override { return true; }
    DateTime GetNoAdsTime() const override { return {}; }
    int GetDropAdCount(int) override { return 3; }
    void MinusDropAdCount(int) override {}
};

class ClickControllerTest : public ::testing::Test {
protected:
    // The scheduler is reached through a global pointer, set here to the fixture's own. The home
    // check reads the `home` flag each time it is asked, so a test can change it while time runs.
    ClickControllerTest() {
        Scheduler::instance = &scheduler;
        data.ads = &ads;
        clicks.isHomePresent = [this] { return home; };
    }
    // The pointer would otherwise dangle once the fixture's scheduler is destroyed, and listeners
    // would stay on the shared bus.
    ~ClickControllerTest() override {
        Scheduler::instance = nullptr;
        EventManager::Instance().Clear();
    }
    // Each step gives the controller and the scheduler one full second, so Seconds(24) stays one
    // step short of the limit.
    void Seconds(int n) {
        for (int i = 0; i < n; ++i) {
            clicks.OnFrame(1.0f, 1.0f);
            scheduler.Update(1.0f, 1.0f);
        }
    }
    void Touch() {
        input.PointerDown(root, {0, 0});
        input.PointerUp(root, {0, 0});
    }

    Scheduler scheduler;
    MemoryKeyValueStore store;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    SdkManager sdk{{}};
    DataManager data{store, clock, sdk, DataManagerTemplate{}};
    RecordingAds ads;
    ClickController clicks{data};
    Node root;
    InputRouter input;
    bool home = true;
};

TEST_F(ClickControllerTest, TwentyFiveUntouchedSecondsOnTheHomeScreenAskForAnAd) {
    clicks.StartNoClickEvent();
    Seconds(24);
    EXPECT_THAT(ads.interstitials, IsEmpty());
    Seconds(1);
    EXPECT_THAT(ads.interstitials, ElementsAre("HomeNoOperations"));
    Seconds(25);  // the timer starts again after each request
    EXPECT_EQ(ads.interstitials.size(), 2u);
}

TEST_F(ClickControllerTest, ATouchAt24SecondsStartsTheCountAgain) {
    clicks.StartNoClickEvent();
    Seconds(24);
    Touch();
    // 48 seconds have passed in all, but only 24 since the touch, so nothing is asked for yet.
    Seconds(24);
    EXPECT_THAT(ads.interstitials, IsEmpty());
    Seconds(1);
    EXPECT_EQ(ads.interstitials.size(), 1u);
}

TEST_F(ClickControllerTest, TimeWithAnAdOnScreenDoesNotCount) {
    clicks.StartNoClickEvent();
    Seconds(10);
    // From here the ad counts as on screen. Without the pause, the 10 seconds before it and the 30
    // after it would pass the limit of 25.
    EventManager::SendEvent(EventEnum::AdsPlay);
    Seconds(30);
    EXPECT_THAT(ads.interstitials, IsEmpty());
    EventManager::SendEvent(EventEnum::AdsClose);  // closing also restarts the count
    // Had the count only resumed at 10, it would have expired within these 24 seconds.
    Seconds(24);
    EXPECT_THAT(ads.interstitials, IsEmpty());
    Seconds(1);
    EXPECT_EQ(ads.interstitials.size(), 1u);
}

TEST_F(ClickControllerTest, AnExpiryAwayFromHomeStopsUntilHomeShowsAgain) {
    clicks.StartNoClickEvent();
    // The limit is reached while home is not showing: no ad is asked for and the timer stops with
    // TimeIsOver set.
    home = false;
    Seconds(30);
    EXPECT_THAT(ads.interstitials, IsEmpty());
    EXPECT_TRUE(clicks.TimeIsOver);
    // Home being present again is not enough; the count runs only after the next
    // StartNoClickEvent.
    home = true;
    Seconds(30);
    EXPECT_THAT(ads.interstitials, IsEmpty());
    clicks.StartNoClickEvent();
    Seconds(25);
    EXPECT_EQ(ads.interstitials.size(), 1u);
}

}  // namespace
}  // namespace manna
