/*
 * Runs the ad placement rules and the SDK wrapper together over a fake SDK, so a request goes in
 * through the placement and its outcome comes back through callbacks the test fires by hand. The
 * outcome is then read from the ending callbacks, the two event buses, the stored counters or the
 * journal of the simulated attribution and social backends. Store and clock are shared by the
 * fixture's objects, so a test can plant a stored value or move time and the rules see it at once.
 * The wrapper has to be initialised before a test fires the fake's callbacks, which the fixture
 * does.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/FakeAdSdk.h"
#include "game/ads/AdMediation.h"
#include "game/ads/AdMilestones.h"
#include "game/ads/AdPlacement.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventKeys.h"
#include "game/core/EventManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"
#include "platform/DateText.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SimulatedAttributionSdk.h"
#include "platform/SimulatedSocialSdk.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The ad rules over a fake SDK: the wrapper, the placement rules and the store they write, with
// the packaged texts for their tips.
class AdRulesTest : public ::testing::Test {
protected:
    // Brings the wrapper to the state just after a finished SDK start, so a test begins with one
    // rewarded load, one interstitial load and one banner already counted. Tests that count loads
    // therefore compare with a baseline instead of zero.
    AdRulesTest() {
        language.Start({});
        // Retries are held instead of timed: the delay and its function go to the same index of
        // two lists, so a test can check the wait and run the retry when it chooses.
        mediation.delay = [this](float seconds, std::function<void()> fn) {
            delays.push_back(seconds);
            pending.push_back(std::move(fn));
        };
        mediation.InitAdSDK();
        // The fake only keeps the callback it gets from InitAdSDK. Calling it here stands for the
        // SDK reporting that it is ready.
        fake.onInit();
        placement.showTip = [this](const std::string& text) { tips.push_back(text); };
    }
    // Both buses outlive the test, while the listeners are local objects of a test body. Left
    // registered, they would be called after their lifetime by the next test that sends an event.
    ~AdRulesTest() override {
        EnumEventSystem::Instance().Clear();
        EventManager::Instance().Clear();
    }

    // Attribution tokens are the event names, so the journal reads as the milestones.
    void MapMilestoneTokens() {
        // Each listed milestone maps to itself, and a milestone left out of the list has no token
        // here. A test that expects another milestone in the journal has to add its name first.
        nlohmann::json map = nlohmann::json::object();
        for (const char* name : {"REWARD_VIEW_T1_3", "AD_VIEW_T1_3", "INTER_VIEW_T1_3",
                                 "RECEIVED_REWARD_2", "REWARD_REVENUE_1", "INTER_REVENUE_1"}) {
            map[name] = name;
        }
        sdk.AttributionEvents = map.dump();
    }
    // Names of one backend's entries in the order they were journalled, so ElementsAre on the
    // result checks the order as well as the content.
    std::vector<std::string> Journal(const std::string& backend) const {
        std::vector<std::string> names;
        for (const auto& e : journal.Entries()) {
            if (e.backend == backend) {
                names.push_back(e.name);
            }
        }
        return names;
    }

    // Declaration order matters from here on: the simulated SDKs take the journal and the clock,
    // the SDK manager takes them and the store, and the wrapper and the placement rules take the
    // manager. Members are built in this order and destroyed in reverse.
    MemoryKeyValueStore store;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    SimulatedAttributionSdk attribution{journal, clock};
    SimulatedSocialSdk social{journal, clock};
    SdkManager sdk{{&social, nullptr, nullptr, &attribution}, {&store, &clock}};
    LanguageManager language{store, MANNA_TEST_DATA_DIR "/../../assets/content"};
    FakeAdSdk fake;
    AdMediation mediation{sdk, fake, &attribution, &social};
    AdPlacement placement{sdk, store, clock};
    // Filled together by the delay hook: pending[i] is the retry that was to wait delays[i]
    // seconds.
    std::vector<float> delays;
    std::vector<std::function<void()>> pending;
    std::vector<std::string> tips;
};

TEST_F(AdRulesTest, VideoReasonsCarryTheirPlacementNames) {
    struct Case {
        int type;
        const char* name;
    };
    // The last two rows lie outside the named reasons, one past the end and one below zero. Both
    // must give an empty name and not read beyond the known ones.
    for (Case c : {Case{0, "shopback"}, Case{2, "freecoins"}, Case{5, "passlevel"},
                   Case{11, "Props_ads"}, Case{12, "noads"}, Case{13, ""}, Case{-1, ""}}) {
        EXPECT_EQ(AdPlacement::PlacementName(static_cast<VideoType>(c.type)), c.name) << c.type;
    }
    // The flag stays set after a show, because the fake never clears it, so both requests below
    // find a video ready.
    fake.rewardedReady = true;
    EXPECT_TRUE(placement.ShowRewardVideo(VideoType::NoDrop, nullptr, nullptr, nullptr));
    // A reason without a name still shows its video; only the placement passed to the SDK is
    // empty.
    EXPECT_TRUE(placement.ShowRewardVideo(static_cast<VideoType>(13), nullptr, nullptr, nullptr));
    EXPECT_THAT(fake.shown, ElementsAre("Props_ads", ""));
}

TEST_F(AdRulesTest, APaidVideoCountsAsAWatchedVideoTaskThenPays) {
    std::vector<std::string> order;
    // Writes into the same list as the three endings below, so the test sees whether the task
    // event comes before or after the payment.
    struct TaskListener {
        std::vector<std::string>* order;
        void On(int, EventPayload* p) {
            order->push_back("task " + std::to_string(PayloadValue<int>(p, 0, 0)));
        }
    } listener{&order};
    EnumEventSystem::RegisterEvent(TaskEvent::TaskDone,
                                   EventListener::Bind(&listener, &TaskListener::On));
    fake.rewardedReady = true;
    // ASSERT, because the callbacks fired below only mean something if a video was really
    // requested.
    ASSERT_TRUE(placement.ShowRewardVideo(
        VideoType::Shop, [&] { order.push_back("paid"); }, [&] { order.push_back("failed"); },
        [&] { order.push_back("cancelled"); }));
    EXPECT_THAT(order, IsEmpty());
    // The order of a watched video: displayed, reward, then hidden. Nothing may be reported before
    // these calls, which the empty list above checks.
    fake.rewarded.displayed({});
    fake.rewarded.receivedReward({});
    fake.rewarded.hidden({});
    // The hide after the reward does not also cancel.
    EXPECT_THAT(order, ElementsAre("task 203", "paid"));
    // One display and one reward were counted, and the reward count is also found in the store
    // under its own key.
    EXPECT_EQ(sdk.RewardADSDisplayCount(), 1);
    EXPECT_EQ(sdk.RewardADSReceivedCount(), 1);
    EXPECT_EQ(store.GetInt(SdkManager::kRewardRecvCountKey, 0), 1);
}

TEST_F(AdRulesTest, NoVideoReadyTipsFailsAndLoads) {
    // The fixture's start has already loaded once, so the extra load is measured against this
    // value.
    int loads = fake.rewardedLoads;
    bool failed = false;
    // The fake has no video ready by default. The failure callback runs inside the call, since the
    // flag is checked right after it without any SDK callback being fired.
    EXPECT_FALSE(placement.ShowRewardVideo(
        VideoType::Shop, nullptr, [&] { failed = true; }, nullptr));
    EXPECT_TRUE(failed);
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_EQ(fake.rewardedLoads, loads + 1);
    EXPECT_THAT(fake.shown, IsEmpty());
}

TEST_F(AdRulesTest, AShownVideoEndsOnceAsPaidFailedOrCancelledAndTheNextOneCanBeAsked) {
    enum class Sdk { Reward, Close, FailToDisplay };
    struct Case {
        const char* name;
        Sdk sdk;
        const char* ending;
    };
    // The rows share one fixture, so every request after the first also proves that the ending
    // before it left the placement free to ask again.
    for (Case c : {Case{"watched to its reward", Sdk::Reward, "paid"},
                   Case{"closed early", Sdk::Close, "cancelled"},
                   Case{"failed to display", Sdk::FailToDisplay, "failed"}}) {
        SCOPED_TRACE(c.name);
        fake.rewardedReady = true;
        std::vector<std::string> endings;
        // The counters run on from row to row, so each row compares with its own starting values.
        const int received = sdk.RewardADSReceivedCount();
        const int loads = fake.rewardedLoads;
        ASSERT_TRUE(placement.ShowRewardVideo(
            VideoType::Wheel, [&] { endings.push_back("paid"); },
            [&] { endings.push_back("failed"); }, [&] { endings.push_back("cancelled"); }));
        // A video that fails to display never reports displayed; the failure is the first thing
        // heard of it.
        if (c.sdk == Sdk::FailToDisplay) {
            fake.rewarded.failedToDisplay({});
        } else {
            fake.rewarded.displayed({});
            if (c.sdk == Sdk::Reward) {
                fake.rewarded.receivedReward({});
            }
            fake.rewarded.hidden({});
        }
        fake.rewarded.hidden({});  // a stray second hide ends nothing more
        EXPECT_THAT(endings, ElementsAre(c.ending));
        // Only the row that reaches its reward raises the count by one; closing early or failing
        // leaves it alone.
        EXPECT_EQ(sdk.RewardADSReceivedCount(), received + (c.sdk == Sdk::Reward ? 1 : 0));
        EXPECT_GT(fake.rewardedLoads, loads);  // the next video is loading
    }

    // The next request may come from inside an ending; it gets its own ending.
    std::vector<std::string> endings;
    // The second request is made while the first one's cancelled callback is still running. If the
    // finished request's callbacks were cleared after that call instead of before it, the new
    // request would lose its endings.
    placement.ShowRewardVideo(VideoType::Dialy, nullptr, nullptr, [&] {
        endings.push_back("cancelled");
        placement.ShowRewardVideo(
            VideoType::Dialy, [&] { endings.push_back("paid again"); }, nullptr,
            [&] { endings.push_back("cancelled again"); });
    });
    fake.rewarded.displayed({});
    fake.rewarded.hidden({});
    // The hide that ended the first video must not also end the one requested during it, so there
    // is still a single entry.
    EXPECT_THAT(endings, ElementsAre("cancelled"));
    fake.rewarded.displayed({});
    fake.rewarded.receivedReward({});
    fake.rewarded.hidden({});
    EXPECT_THAT(endings, ElementsAre("cancelled", "paid again"));
}

TEST_F(AdRulesTest, EveryFifthNoAdsVideoAddsADayExtendingTimeStillRunning) {
    // Set by hand so that the banner being taken down by the fifth video can be seen.
    fake.bannerVisible = true;
    for (int i = 0; i < 4; ++i) {
        placement.AddAdsWatchCount();
    }
    EXPECT_EQ(placement.GetAdsWatchCount(), 4);
    EXPECT_FALSE(placement.IsNoAds());
    EXPECT_TRUE(fake.bannerVisible);

    // The fifth video: the count goes from 4 to 5 and back to 0, the banner is hidden and the
    // no-ads time ends 24 hours from now.
    placement.AddAdsWatchCount();
    EXPECT_EQ(placement.GetAdsWatchCount(), 0);
    EXPECT_FALSE(fake.bannerVisible);
    EXPECT_EQ(placement.GetNoAdsTime(), clock.Now().AddDays(1));
    EXPECT_TRUE(placement.IsNoAds());

    // Of the 24 hours bought, 14 pass and 10 are left. Five more videos add 24 to those 10, so the
    // end lies 34 hours from now; counting from now instead would give only 24.
    clock.Advance(14 * 3600);  // 10 h still left
    for (int i = 0; i < 5; ++i) {
        placement.AddAdsWatchCount();
    }
    EXPECT_EQ(placement.GetNoAdsTime(), clock.Now().AddSeconds(34 * 3600));
}

TEST_F(AdRulesTest, NoAdsTimeRefusesInterstitialsAndTheBannerButNotVideos) {
    fake.interReady = true;
    fake.rewardedReady = true;
    // The end of the no-ads time is planted straight in the store as formatted text, 60 seconds
    // ahead, and the placement rules read it from there.
    store.SetString(AdPlacement::kNoAdsTimeKey, DateText::Format(clock.Now().AddSeconds(60)));
    bool closed = false;
    EXPECT_FALSE(placement.ShowAdInterstitial([&] { closed = true; }, nullptr, "chaping"));
    placement.ShowBanner();
    EXPECT_FALSE(fake.bannerVisible);
    EXPECT_TRUE(placement.ShowRewardVideo(VideoType::Shop, nullptr, nullptr, nullptr));
    EXPECT_THAT(fake.shown, ElementsAre("shopback"));

    // One second past the planted end, so the same interstitial and banner requests are now let
    // through.
    clock.Advance(61);
    EXPECT_TRUE(placement.ShowAdInterstitial([&] { closed = true; }, nullptr, "chaping"));
    fake.inter.hidden({});
    EXPECT_TRUE(closed);
    placement.ShowBanner();
    EXPECT_TRUE(fake.bannerVisible);
}

TEST_F(AdRulesTest, DailyPropDropsResetOnTheFirstQueryOfANewDay) {
    // Item ids of the two props. The store keys checked below show which counter each one moves.
    const int hint = 1002, del = 1004;
    EXPECT_EQ(placement.GetDropAdCount(hint), 3);
    // The hint counter goes from 3 to 0 while the other one goes from 3 to 2, so the two are kept
    // apart.
    placement.MinusDropAdCount(hint);
    placement.MinusDropAdCount(hint);
    placement.MinusDropAdCount(hint);
    placement.MinusDropAdCount(del);
    EXPECT_EQ(placement.GetDropAdCount(hint), 0);
    EXPECT_EQ(store.GetInt("dropDeleteadcount", -1), 2);

    // Only one prop is asked for after the day changes, yet both stored counters are back at 3:
    // the first query resets them together.
    clock.Advance(24 * 3600);
    EXPECT_EQ(placement.GetDropAdCount(del), 3);
    EXPECT_EQ(store.GetInt("dropHintadcount", -1), 3);
    EXPECT_EQ(store.GetInt("dropDeleteadcount", -1), 3);
}

TEST_F(AdRulesTest, LoadFailuresBackOffUpTo64SecondsAndASuccessResets) {
    // Seven failures in a row double the wait from 2 seconds, and the sixth reaches the cap of 64,
    // which the seventh keeps.
    for (int i = 0; i < 7; ++i) {
        fake.inter.loadFailed({});
    }
    EXPECT_THAT(delays, ElementsAre(2, 4, 8, 16, 32, 64, 64));
    int loads = fake.interLoads;
    // Runs the first held retry by hand; it has to ask the SDK for exactly one more load.
    pending.front()();
    EXPECT_EQ(fake.interLoads, loads + 1);

    // After a success the next failure waits 2 seconds again. The rewarded unit also starts at 2
    // although an interstitial has just failed, so each unit counts its own failures; a shared
    // count would give 4.
    fake.inter.loaded({});
    delays.clear();
    fake.inter.loadFailed({});
    fake.rewarded.loadFailed({});
    EXPECT_THAT(delays, ElementsAre(2, 2));
}

TEST_F(AdRulesTest, DisplaysAndClosesAreSentOnTheAdBus) {
    struct AdListener {
        std::vector<int> keys;
        void On(int key, EventPayload*) { keys.push_back(key); }
    } listener;
    // One binding serves both events, and the key passed to the listener tells them apart: 3 for
    // the display and 4 for the close.
    auto bound = EventListener::Bind(&listener, &AdListener::On);
    EventManager::RegisterEvent(EventEnum::AdsPlay, bound);
    EventManager::RegisterEvent(EventEnum::AdsClose, bound);
    fake.interReady = true;
    placement.ShowAdInterstitial(nullptr, nullptr, "chaping");
    fake.inter.displayed({});
    fake.inter.hidden({});
    EXPECT_THAT(listener.keys, ElementsAre(3, 4));
    EXPECT_EQ(sdk.InterstitialADSDisplayCount(), 1);
}

TEST_F(AdRulesTest, MilestonesFollowTheirThresholdsAndDayRanges) {
    using E = AdMilestones::Events;
    auto attr = [](const E& e) { return e.attribution; };
    EXPECT_THAT(attr(AdMilestones::RewardDisplayed(1, 12, 0)), ElementsAre("REWARD_VIEW_T1_3"));
    EXPECT_THAT(attr(AdMilestones::RewardDisplayed(3, 20, 25)), ElementsAre("AD_VIEW_T1_3"));
    // Day 0 lies before the range and day 4 after it, so the same counts send nothing there.
    EXPECT_THAT(attr(AdMilestones::RewardDisplayed(0, 12, 33)), IsEmpty());
    EXPECT_THAT(attr(AdMilestones::RewardDisplayed(4, 12, 0)), IsEmpty());
    // One display can reach two milestones at once: 25 videos for the rewarded one and 25 + 75 =
    // 100 ads for the combined one.
    EXPECT_THAT(attr(AdMilestones::RewardDisplayed(7, 25, 75)),
                ElementsAre("REWARD_VIEW_T1_7", "AD_VIEW_T1_7"));
    EXPECT_THAT(attr(AdMilestones::RewardDisplayed(30, 110, 0)), ElementsAre("REWARD_VIEW_T1_30"));
    // Day 30 still counted for 110 videos; a day later nothing is sent.
    EXPECT_THAT(attr(AdMilestones::RewardDisplayed(31, 110, 290)), IsEmpty());
    EXPECT_THAT(attr(AdMilestones::InterstitialDisplayed(1, 0, 33)),
                ElementsAre("INTER_VIEW_T1_3"));
    EXPECT_THAT(attr(AdMilestones::InterstitialDisplayed(15, 70, 150)),
                ElementsAre("INTER_VIEW_T1_15", "AD_VIEW_T1_15"));

    // The social event for the fifth interstitial is sent on day 0 as well, where the attribution
    // milestones are still silent.
    E first = AdMilestones::InterstitialDisplayed(0, 0, 5);
    EXPECT_THAT(first.attribution, IsEmpty());
    EXPECT_THAT(first.social, ElementsAre("FINISH_INTER_5"));

    EXPECT_THAT(attr(AdMilestones::RewardReceived(3, 8)), ElementsAre("RECEIVED_REWARD_8"));
    EXPECT_THAT(attr(AdMilestones::RewardReceived(4, 8)), IsEmpty());
    // Unlike the display milestones, received rewards already count on day 0, and this one goes to
    // both backends.
    E second = AdMilestones::RewardReceived(0, 2);
    EXPECT_THAT(second.attribution, ElementsAre("RECEIVED_REWARD_2"));
    EXPECT_THAT(second.social, ElementsAre("RECEIVED_REWARD_2"));
}

TEST_F(AdRulesTest, TheFirstDaysRevenueGoesToAttributionAndTheSocialPurchase) {
    MapMilestoneTokens();
    // Makes today the first login day, which the first-day revenue events depend on.
    sdk.SetFirstLoginDay(DateText::Format(clock.Now().Date()));
    fake.rewarded.revenuePaid({"unit", "SimulatedNetwork", "shopback", 0.012});
    EXPECT_THAT(Journal("attribution"), ElementsAre("ad_revenue", "REWARD_REVENUE_1"));
    EXPECT_THAT(Journal("social"), ElementsAre("fb_mobile_purchase"));

    // A day later the revenue itself is still reported, but the first-day event is not, although
    // INTER_REVENUE_1 has a token in the map.
    clock.Advance(24 * 3600);
    fake.inter.revenuePaid({"unit", "SimulatedNetwork", "chaping", 0.006});
    EXPECT_THAT(Journal("attribution"),
                ElementsAre("ad_revenue", "REWARD_REVENUE_1", "ad_revenue"));
}

TEST_F(AdRulesTest, DisplayMilestonesAreSkippedBeforeTheFirstLoginIsKnown) {
    MapMilestoneTokens();
    // One below the milestone, so the next display is the twelfth. With no first login day stored
    // there is no day to count from, and nothing may be sent.
    store.SetInt(SdkManager::kRewardShowCountKey, 11);
    fake.rewarded.displayed({});
    EXPECT_THAT(Journal("attribution"), IsEmpty());

    // The display above has moved the counter on, so it is set back to make the next one the
    // twelfth again.
    store.SetInt(SdkManager::kRewardShowCountKey, 11);
    // A first login yesterday makes today day 1, the first day on which this milestone counts.
    sdk.SetFirstLoginDay(DateText::Format(clock.Now().AddDays(-1).Date()));
    fake.rewarded.displayed({});
    EXPECT_THAT(Journal("attribution"), ElementsAre("REWARD_VIEW_T1_3"));
}

TEST_F(AdRulesTest, TheSdkStartsTheUnitsOnceInitialisedAndTheDebuggerOnlyInDebug) {
    // These counts come from the start done in the fixture's constructor, which ran without debug
    // mode.
    EXPECT_EQ(fake.rewardedLoads, 1);
    EXPECT_EQ(fake.interLoads, 1);
    EXPECT_EQ(fake.bannersCreated, 1);
    EXPECT_EQ(fake.debuggerShown, 0);
    sdk.IsDebug = true;
    // The start is repeated because the fixture's own one ran before the flag was set.
    mediation.InitAdSDK();
    fake.onInit();
    EXPECT_EQ(fake.debuggerShown, 1);
}

}  // namespace
}  // namespace manna
