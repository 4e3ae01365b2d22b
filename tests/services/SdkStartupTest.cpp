/*
 * Starts the SDK layer on simulated social, analytics and attribution services and checks what
 * reaches them. A bootstrap installs itself on the SdkManager with a configuration file from a
 * temporary folder, InitSdk then applies it and starts the services, and the scheduler's steps add
 * up the online time. The simulators write to a shared journal, which the tests read back to see
 * which events were tracked. Install has to come before InitSdk, and the bootstrap is kept in a
 * local variable while the manager is used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Scheduler.h"
#include "game/core/AdUnits.h"
#include "game/core/SdkManager.h"
#include "game/services/SdkBootstrap.h"
#include "game/services/SdkBridge.h"
#include "game/services/SdkConfig.h"
#include "platform/DateText.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "platform/SimulatedAttributionSdk.h"
#include "platform/SimulatedSocialSdk.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Holds a nested JSON text under AttributionEvents and a key that is not known, so parsing and
// masking are tested on both. The CloudDbEnabled setting is left out on purpose.
constexpr const char* kConfig = R"({
  "AnalyticsKey": "an-key-0001", "AttributionKey": "attr-token-01", "IsDebug": true,
  "WebHost": "https://pages.example", "CloudEnabled": false, "CloudEventEnabled": true,
  "AdSdkKey": "ad-sdk-key-0001", "RewardedAdUnitId": "0123456789abcdef",
  "InterAdUnitId": "fedcba9876543210", "BannerAdUnitId": "00112233aabbccdd",
  "AttributionEvents": "{\"LOGIN_2\":\"LOGIN_2\",\"ONLINE_TIME_5\":\"ONLINE_TIME_5\"}",
  "Unknown": "whatever"})";

// Every test has its own folder, store, clock and journal, so nothing stored by one start is seen
// by another test.
class SdkStartupTest : public ::testing::Test {
protected:
    SdkStartupTest() {
        // The scheduler is reached through a static pointer, so it is set before anything starts
        // and cleared in the destructor, before the member it points to is gone. The temporary
        // stream closes at the end of its statement, which leaves the file complete for the
        // bootstrap to read.
        Scheduler::instance = &scheduler;
        std::ofstream(dir.Path() / "sdk_config.json") << kConfig;
    }
    ~SdkStartupTest() override { Scheduler::instance = nullptr; }

    // Installs on the fixture's manager but does not start it, so a test can still change settings
    // before calling InitSdk.
    std::unique_ptr<SdkBootstrap> Bootstrap() {
        auto boot = std::make_unique<SdkBootstrap>(
            sdk, SdkBootstrap::Services{&social, &analytics, &attribution}, clock, dir.Path(),
            dir.Path() / "sdk_config.json");
        boot->Install();
        return boot;
    }
    // Seconds of game time, one scheduler step each.
    void Run(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            scheduler.Update(1.0f, 1.0f);
        }
    }
    // Returns the event names of one backend in the order they were journalled. Entries whose name
    // begins with "sdk:" are left out, so the lists hold tracked events only.
    std::vector<std::string> Names(const std::string& backend) const {
        std::vector<std::string> names;
        for (const auto& e : journal.Entries()) {
            if (e.backend == backend && e.name.rfind("sdk:", 0) != 0) {
                names.push_back(e.name);
            }
        }
        return names;
    }

    // The order matters: members are destroyed in reverse, so the manager goes first, then the
    // simulators, and last the journal, clock and store they refer to.
    TempDir dir;
    LogCapture log;
    Scheduler scheduler;
    MemoryKeyValueStore store;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    SimulatedSocialSdk social{journal, clock};
    SimulatedAnalyticsSdk analytics{journal, clock};
    SimulatedAttributionSdk attribution{journal, clock};
    SdkManager sdk{{&social, &analytics, nullptr, &attribution}, {&store, &clock}};
};

TEST_F(SdkStartupTest, InitSdkTwiceStartsEverythingOnce) {
    auto boot = Bootstrap();
    sdk.InitSdk();
    // The bridge is created by the first InitSdk; the same pointer after the second call shows
    // that it was not replaced.
    SdkBridge* bridge = SdkBridge::instance;
    sdk.InitSdk();
    EXPECT_EQ(SdkBridge::instance, bridge);
    EXPECT_EQ(attribution.startCalls, 1);
    EXPECT_EQ(analytics.startCalls, 1);
    EXPECT_EQ(social.initCalls, 1);
    EXPECT_TRUE(social.initialized);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "upd"));
    EXPECT_EQ(sdk.updPath, (dir.Path() / "upd").string());
    EXPECT_FALSE(sdk.isCloudInited);
}

TEST_F(SdkStartupTest, TheConfigurationFillsEveryFieldAndAbsentKeysClearThem) {
    // Set to true beforehand, so the check below proves that an absent key clears the field
    // instead of leaving it alone.
    sdk.CloudDbEnabled = true;
    auto boot = Bootstrap();
    sdk.InitSdk();
    EXPECT_EQ(sdk.analyticsKey, "an-key-0001");
    EXPECT_EQ(sdk.adSdkKey, "ad-sdk-key-0001");
    EXPECT_EQ(sdk.reAdUnitId, "0123456789abcdef");
    EXPECT_EQ(sdk.webCfgUrl, "https://pages.example");
    EXPECT_TRUE(sdk.CloudEventEnabled);
    EXPECT_FALSE(sdk.CloudDbEnabled);  // absent in the file
    EXPECT_TRUE(boot->Bridge()->IsDebug);
    EXPECT_TRUE(sdk.IsDebug);
}

TEST_F(SdkStartupTest, TheConfigurationIsLoggedOnlyAtDebugLevel) {
    auto boot = Bootstrap();
    sdk.InitSdk();
    EXPECT_EQ(log.Count("[SdkBootstrap:Config]"), 0);
}

TEST_F(SdkStartupTest, TheLoggedConfigurationMasksEveryKeyTokenAndUnit) {
    // The level is global, so it goes back to Info right after the start and does not carry over
    // into later tests.
    Log::SetLevel(LogLevel::Debug);
    auto boot = Bootstrap();
    sdk.InitSdk();
    Log::SetLevel(LogLevel::Info);
    EXPECT_EQ(log.Count("[SdkBootstrap:Config]"), 1);
    // Joins all captured lines, so a key that slipped out through a different message would be
    // found too.
    std::string all;
    for (const auto& line : log.Lines()) {
        all += line.text + "\n";
    }
    // The last value belongs to the unknown key: what is not recognised gets masked as well.
    for (const char* secret :
         {"an-key-0001", "attr-token-01", "ad-sdk-key-0001", "0123456789abcdef", "fedcba9876543210",
          "00112233aabbccdd", "whatever"}) {
        EXPECT_THAT(all, Not(HasSubstr(secret)));
    }
    EXPECT_THAT(all, HasSubstr("https://pages.example"));
    EXPECT_THAT(all, HasSubstr("LOGIN_2"));
    // Text that does not parse is replaced by its length alone, and "not json" has 8 characters.
    EXPECT_EQ(SdkConfig::Redacted("not json"), "(not a JSON object, 8 bytes)");
}

TEST_F(SdkStartupTest, LoginTwoIsTrackedOnlyOnTheNextCalendarDay) {
    struct Case {
        int daysLater;
        bool tracked;
    };
    // Calendar days count, not hours: at 23:59 on the 24th almost 48 hours have passed since the
    // stored midnight, yet that is still the next day.
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}}) {
        store.SetString(SdkManager::kFirstLoginDayKey, "2026-12-23 00:00:00");
        journal.Clear();
        clock.Set(DateTime{2026, 12, 23, 23, 59, 0}.AddDays(c.daysLater));
        auto boot = Bootstrap();
        // A new manager for each case, because InitSdk does its work once per manager and would do
        // nothing on a second call.
        SdkManager fresh{{&social, &analytics, nullptr, &attribution}, {&store, &clock}};
        SdkBootstrap freshBoot{fresh, {}, clock, dir.Path(), dir.Path() / "sdk_config.json"};
        freshBoot.Install();
        fresh.InitSdk();
        EXPECT_EQ(!Names("attribution").empty(), c.tracked) << c.daysLater;
    }
}

TEST_F(SdkStartupTest, AFirstStartStoresTheDayAndTracksNothing) {
    auto boot = Bootstrap();
    sdk.InitSdk();
    // The clock stands at 9:00, but the day is stored as midnight, which keeps later comparisons
    // free of the time of day.
    EXPECT_EQ(store.GetString(SdkManager::kFirstLoginDayKey, ""), "2026-12-23 00:00:00");
    EXPECT_THAT(Names("attribution"), IsEmpty());
}

TEST_F(SdkStartupTest, OnlineMilestonesHoldTheirDayRanges) {
    struct Case {
        int t, d;
        const char* name;
        bool social;
    };
    // The seconds must match exactly, so 300 gives a milestone and 301 gives none. The day limits
    // are tested at their edges: 900 counts on day 3 but not on day 4, and 3600 on day 5 but not
    // on day 6. Of these, the five-minute milestone alone goes to social.
    for (Case c : {Case{300, 0, "ONLINE_TIME_5", true}, Case{300, 1, "", false},
                   Case{420, 0, "ONLINE_TIME_7", false}, Case{600, 0, "ONLINE_TIME_10", false},
                   Case{900, 0, "", false}, Case{900, 3, "ONLINE_TIME_15", false},
                   Case{900, 4, "", false}, Case{3600, 5, "ONLINE_TIME_60", false},
                   Case{3600, 6, "", false}, Case{301, 0, "", false}}) {
        auto m = SdkBridge::OnlineMilestone(c.t, c.d);
        EXPECT_EQ(m.name, c.name) << c.t << " " << c.d;
        EXPECT_EQ(m.social, c.social) << c.t << " " << c.d;
    }
}

TEST_F(SdkStartupTest, FiveMinutesOnTheInstallDayReachAttributionAndSocial) {
    auto boot = Bootstrap();
    sdk.InitSdk();
    // Five steps of one second take the stored 295 to exactly 300, the moment at which the
    // milestone is due.
    store.SetInt(SdkManager::kOnlineTimeKey, 295);
    Run(5);
    EXPECT_EQ(sdk.OnlineTime(), 300);
    EXPECT_THAT(Names("attribution"), ElementsAre("ONLINE_TIME_5"));
    // The activation event comes from InitSdk and therefore stands before the milestone.
    EXPECT_THAT(Names("social"), ElementsAre("fb_mobile_activate_app", "ONLINE_TIME_5"));
}

TEST_F(SdkStartupTest, TrackingAuthorisationRestartsTheAdSdkOnly) {
    auto boot = Bootstrap();
    sdk.InitSdk();
    // Counts starts of the ad SDK; the show methods report failure and are there to satisfy the
    // interface.
    struct CountingUnits : AdUnits {
        int inits = 0;
        void InitAdSDK() override { ++inits; }
        bool ShowAdRewardVideo(const std::string&, std::function<void()>, std::function<void()>,
                               std::function<void()>) override {
            return false;
        }
        bool ShowAdInterstitial(std::function<void()>, std::function<void()>,
                                const std::string&) override {
            return false;
        }
        bool ShowAdBanner() override { return true; }
        void HideAdBanner() override {}
    } units;
    // Attached after InitSdk, so a start made during initialisation cannot be counted here.
    sdk.adUnits = &units;
    SdkBridge::instance->GetTrackingAuthStatus("denied");
    EXPECT_EQ(units.inits, 0);
    SdkBridge::instance->GetTrackingAuthStatus("auth");
    EXPECT_EQ(units.inits, 1);
    // The units are local and are destroyed before the fixture's manager, so the pointer to them
    // is taken back first.
    sdk.adUnits = nullptr;
}

}  // namespace
}  // namespace manna
