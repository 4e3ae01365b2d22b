/*
 * Checks how an installed version and a remote setting decide between a forced update, a normal
 * prompt and none. Versions are first turned into single numbers so that they can be compared,
 * then the forced rule is tried, and after it the daily limit. The fixture serves the setting from
 * a string that the tests rewrite, and a memory store carries the prompt count from one check to
 * the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/SdkManager.h"
#include "game/online/UpdateCheck.h"
#include "game/online/UpdateStore.h"
#include "platform/FakeClock.h"
#include "platform/MemoryKeyValueStore.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

TEST(UpdateCheckVersionTest, FourDecimalPartsMakeOne64BitNumber) {
    struct Case {
        const char* text;
        bool useShort;
        int64_t number;
    };
    const Case cases[] = {
        {"1.0.5.0", false, 1000500000LL},
        {"3.0.0.0", false, 3000000000LL},  // beyond 32 bits
        {"2.13.7.42", false, 2130700042LL},
        {"250.99.99.99999", false, 250999999999LL},
        {"1.0.5", false, -1},
        {"1.0.5", true, 1000500000LL},
        {"1.0.5.0.1", false, -1},
        {"1..5.0", false, -1},
        {"1.0.5.x", false, -1},
        {"-1.0.0.0", false, -1},
        {" 1.0.0.0", false, -1},
        {"", false, -1},
        {"1234567890.0.0.0", false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateCheck::GetVersionNum(c.text, c.useShort), c.number) << c.text;
    }
}

class UpdateCheckTest : public ::testing::Test {
protected:
    UpdateCheckTest() {
        sdk.isCloudInited = true;
        // The lambda reads the member at the time of the call, so a test only has to assign
        // update. The setting arrives as a JSON string whose content is JSON again.
        sdk.remoteConfigValue = [this](const std::string& key) {
            return key == "APP_CFG_UPDATE" ? nlohmann::json(update) : nlohmann::json();
        };
    }
    // Each call builds a new UpdateCheck, as a new start of the game would, so only the store can
    // remember earlier prompts.
    int Status(const std::string& installed) {
        UpdateCheck check(sdk, store, clock, installed);
        return check.AppUpdateStatus();
    }

    LogCapture log;
    MemoryKeyValueStore store;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    SdkManager sdk{{}};
    std::string update;
};

TEST_F(UpdateCheckTest, ForcedUpToForcedVerThenTheDailyPrompt) {
    // A limit of -1 allows prompts without end and stores no count, so the kPrompt rows leave the
    // store untouched too.
    update = R"({"NeedUpdate":true,"IsForced":true,"ForcedVer":"1.0.5.0","DayLimited":-1})";
    struct Case {
        const char* installed;
        int status;
    };
    const Case cases[] = {
        {"1.0.4.9", UpdateCheck::kForced},  // below
        {"1.0.5.0", UpdateCheck::kForced},  // equal
        {"1.0.6.0", UpdateCheck::kPrompt},  // above: not forced, the daily rule
        {"1.0.5", UpdateCheck::kForced},    // the build's three parts read as 1.0.5.0
        {"2.0.0.0", UpdateCheck::kPrompt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Status(c.installed), c.status) << c.installed;
    }
    // A forced prompt is never counted.
    EXPECT_FALSE(store.HasKey(UpdateStore::kTipDayKey));
}

TEST_F(UpdateCheckTest, WhatAsksForNoPrompt) {
    // Broken text, a missing NeedUpdate or an unusable ForcedVer ends in no prompt at all; it does
    // not fall through to the daily rule.
    const char* texts[] = {
        "",
        "not json",
        "[1]",
        R"({"NeedUpdate":false,"IsForced":true,"ForcedVer":"9.0.0.0"})",
        R"({"IsForced":true,"ForcedVer":"9.0.0.0"})",
        R"({"NeedUpdate":true,"IsForced":true,"ForcedVer":"9.0"})",
        R"({"NeedUpdate":true,"IsForced":true,"ForcedVer":9})",
    };
    for (const char* text : texts) {
        update = text;
        EXPECT_EQ(Status("1.0.0.0"), UpdateCheck::kNone) << text;
    }
}

TEST_F(UpdateCheckTest, NonForcedPromptsAreCountedPerDay) {
    struct Case {
        int limit;
        std::vector<int> firstDay;
        int nextDay;
    };
    // The first prompt of a day comes even with limit 0, which therefore acts like 1. Limit 2
    // allows two, and a negative limit never stops.
    const Case cases[] = {
        {2, {1, 1, 0, 0}, 1},
        {0, {1, 0, 0}, 1},
        {1, {1, 0}, 1},
        {-1, {1, 1, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        // Clears the count of the previous case, which was stored for the same dates.
        store.DeleteAll();
        clock.Set(DateTime{2026, 12, 23, 9, 0, 0});
        update =
            R"({"NeedUpdate":true,"IsForced":false,"DayLimited":)" + std::to_string(c.limit) + "}";
        std::vector<int> seen;
        for (size_t i = 0; i < c.firstDay.size(); ++i) {
            seen.push_back(Status("1.0.0.0"));
        }
        EXPECT_EQ(seen, c.firstDay);
        // Only about fifteen hours later but past midnight, so the count must restart with the
        // calendar date and not after 24 hours.
        clock.Set(DateTime{2026, 12, 24, 0, 0, 1});
        EXPECT_EQ(Status("1.0.0.0"), c.nextDay);
        if (c.limit < 0) {
            EXPECT_FALSE(store.HasKey(UpdateStore::kTipDayKey));  // nothing stored
        } else {
            // The day is stored as year, month and day in one string, and the single check made on
            // it gives a count of 1.
            EXPECT_EQ(store.GetString(UpdateStore::kTipDayKey), "20261224");
            EXPECT_EQ(store.GetInt(UpdateStore::kTipNumKey), 1);
        }
    }
}

}  // namespace
}  // namespace manna
