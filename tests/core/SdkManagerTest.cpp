/*
 * Runs one SdkManager over four simulated providers that write to a shared journal, and judges it
 * by the lines left there. A test sets the manager's public fields (flags, uid, share settings),
 * makes a call and compares Lines() with the expected text, so the order of the backends is
 * checked too. The link and remote value tests look at return values instead, with a lambda as the
 * remote store. googletest builds a new fixture per test, so no flag or journal line carries over;
 * within a test, journal.Clear() parts the steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/SdkManager.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/Random.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "platform/SimulatedAttributionSdk.h"
#include "platform/SimulatedCloudAnalytics.h"
#include "platform/SimulatedSocialSdk.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

// The sink over the simulated providers: every delivery is one journal line.
class SdkManagerTest : public ::testing::Test {
protected:
    FakeClock clock{DateTime{2026, 12, 23, 8, 0, 0}};
    EventJournal journal{{}};
    SimulatedSocialSdk social{journal, clock};
    SimulatedAnalyticsSdk analytics{journal, clock};
    SimulatedCloudAnalytics cloud{journal, clock};
    SimulatedAttributionSdk attribution{journal, clock};
    // Declared after the providers it is given the addresses of: members are destroyed in reverse
    // order, so the manager goes first.
    SdkManager sdk{{&social, &analytics, &cloud, &attribution}};

    // "backend name params" of every line, in order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& e : journal.Entries()) {
            // The dump keeps JSON types apart, so a number prints as 50 and a string as "50", and
            // object keys come out in alphabetical order.
            out.push_back(e.backend + " " + e.name + " " + e.params.dump());
        }
        return out;
    }
};

TEST_F(SdkManagerTest, FansOutAndRewritesTheCloudNameOnlyWhenBothCloudFlagsHold) {
    struct Case {
        bool inited;
        bool enabled;
        bool cloudLine;
    };
    // With either flag off the cloud line is missing while the analytics line stays. With both on,
    // each colon of the name becomes an underscore: level:word:1_2_3:right turns into
    // level_word_1_2_3_right.
    for (Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        journal.Clear();
        sdk.isCloudInited = c.inited;
        sdk.CloudEventEnabled = c.enabled;
        sdk.LogEvent("level:word:1_2_3:right");
        std::vector<std::string> expected{"analytics level:word:1_2_3:right {}"};
        if (c.cloudLine) {
            expected.push_back("cloud level_word_1_2_3_right {}");
        }
        EXPECT_EQ(Lines(), expected) << c.inited << c.enabled;
    }
    // The social app event needs the SDK initialised; the other backends see the colons.
    journal.Clear();
    // Both cloud flags are still true from the last case of the loop, which is why a cloud line is
    // expected below as well.
    social.initialized = true;
    sdk.LogEvent("asset:add", "2001", 50);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(R"(social asset:add {"2001":50})",
                                                R"(analytics asset:add {"2001":"50"})",
                                                R"(cloud asset_add {"2001":"50"})"));
}

TEST_F(SdkManagerTest, UidJoinsTheCallersMapOnlyWhenSignedIn) {
    AnalyticsParams params{{"k", "v"}};
    sdk.LogEvent("login:open", params);
    EXPECT_FALSE(params.contains("uid"));
    sdk.uid = "player7AbCdEfGhIjKl";
    sdk.LogEvent("login:open", params);
    // The id is written into the map passed in, in full; the journal keeps its first three letters
    // and then "***".
    EXPECT_EQ(params["uid"], "player7AbCdEfGhIjKl");
    // The simulated services write the id masked.
    EXPECT_EQ(journal.Entries().back().params["uid"], "pla***");

    // The social-only variant adds it too, and reaches nothing but the social SDK.
    journal.Clear();
    social.initialized = true;
    sdk.LogEventSocial("reward:open", "day", 3);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(R"(social reward:open {"day":3,"uid":"pla***"})"));
}

TEST_F(SdkManagerTest, AttributionSendsOnlyConfiguredNonEmptyTokens) {
    LogCapture logs;
    sdk.TrackAttributionEvent("LOGIN_2");  // no table
    sdk.AttributionEvents = R"({"LOGIN_2": "tok2", "PLAY_LEVEL_8": ""})";
    sdk.TrackAttributionEvent("PLAY_SETTLEMENT_2");  // absent
    sdk.TrackAttributionEvent("PLAY_LEVEL_8");       // empty token
    sdk.TrackAttributionEvent("LOGIN_2");
    // The table is a plain field, and a change counts from the next call. LOGIN_2 was sent a
    // moment ago, yet with text that does not parse it sends nothing and nothing is thrown.
    sdk.AttributionEvents = "{not json";
    sdk.TrackAttributionEvent("LOGIN_2");
    EXPECT_THAT(Lines(), ::testing::ElementsAre("attribution tok2 {}"));
}

TEST_F(SdkManagerTest, LevelAchievedEventsGoToTheSocialSdkEvenBeforeItStarts) {
    sdk.uid = "u";
    // The level number goes out as the float 7.0 and the bool as 1 or 0. The uid set above is not
    // added to these events.
    sdk.LogAchieveLevel(7, "chapter 2", true);
    sdk.LogCompleteTutorial("3", false);
    EXPECT_THAT(Lines(),
                ::testing::ElementsAre(
                    R"(social level_achieved {"_valueToSum":7.0,"level":"chapter 2","success":1})",
                    R"(social level_achieved {"_valueToSum":1.0,"content_id":"3","success":0})"));
}

TEST_F(SdkManagerTest, ShareLinksFollowTheRemotePagesThenTheGeneratedThenTheDefault) {
    Random random(7);
    // The global is put back on the last line because `random` dies with this test. Keep to EXPECT
    // here: a failing ASSERT would return before the restore.
    Random* saved = Random::instance;
    Random::instance = &random;
    nlohmann::json remote = nlohmann::json::object();
    // Captures `remote` by reference, so keys added later are seen; an absent key reads as JSON
    // null.
    sdk.remoteConfigValue = [&](const std::string& key) {
        return remote.contains(key) ? remote[key] : nlohmann::json();
    };
    sdk.isCloudInited = true;
    sdk.mDefaultShareLink = "index.html";
    EXPECT_EQ(sdk.GetShareLink("3"), "");  // no base address

    sdk.webCfgUrl = "https://pages.example";
    // Three shapes of entry: a list to pick from, a single page, and a number, which is neither
    // and so falls through to the default page.
    remote["WEB_CFG_SHARE"] = R"({"3": ["a.html", "b.html"], "4": "d.html", "5": 7})";
    std::set<std::string> seen;
    // Forty picks from two pages are enough to meet both, and the fixed seed repeats the same
    // picks on each run.
    for (int i = 0; i < 40; ++i) {
        seen.insert(sdk.GetShareLink("3"));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"https://pages.example/a.html",
                                           "https://pages.example/b.html"}));
    EXPECT_EQ(sdk.GetShareLink("4"), "https://pages.example/d.html");
    EXPECT_EQ(sdk.GetShareLink("5"), "https://pages.example/index.html");
    sdk.mAppTxt = "pages";
    // Page 9 has no entry, and with mAppTxt now set the link is built from base address, mAppTxt
    // and number.
    EXPECT_EQ(sdk.GetShareLink("9"), "https://pages.example/pages/9.html");

    // `remote` still lists d.html for page 4, but the text in this field is used instead; as it
    // does not parse, the generated link is the answer.
    sdk.webCfgShare = "{broken";
    EXPECT_EQ(sdk.GetShareLink("4"), "https://pages.example/pages/4.html");
    Random::instance = saved;
}

TEST_F(SdkManagerTest, RemoteValuesReadAsEmptyUntilTheCloudStarts) {
    sdk.mDefaultMoreGames = "[]";
    sdk.remoteConfigValue = [](const std::string& key) {
        return key == "APP_CFG_DB_OPEN" ? nlohmann::json(true) : nlohmann::json("x");
    };
    EXPECT_FALSE(sdk.GetRemoteConfigBooleanValue("APP_CFG_DB_OPEN"));
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("WEB_CFG_SHARE"), "");
    // This key falls back to mDefaultMoreGames, not to an empty string.
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("SpreadConf"), "[]");
    sdk.isCloudInited = true;
    EXPECT_TRUE(sdk.GetRemoteConfigBooleanValue("APP_CFG_DB_OPEN"));
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("WEB_CFG_SHARE"), "x");

    // Starts at -1 so that the 0 can come from the callback alone, which has to run before the
    // call returns.
    int result = -1;
    sdk.SocialShareLink("https://pages.example/a.html", [&](int code) { result = code; });
    EXPECT_EQ(result, 0);  // no share service wired
}

}  // namespace
}  // namespace manna
