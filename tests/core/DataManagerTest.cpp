#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <set>

#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "platform/SimulatedAttributionSdk.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

using ::testing::ElementsAre;

// The player store as the game starts it: with the packaged content's language.
class DataManagerTest : public ::testing::Test {
protected:
    DataManagerTest() {
        // Records key names alone, and a set drops repeats, so a test can ask whether a key was
        // mirrored but not how often or with what value.
        sdk.playerDataMirror = [this](const std::string& key, const nlohmann::json&) {
            mirrored.insert(key);
        };
        // The level data is initialised from the callback handed to Start, not before it, because
        // it depends on the language content.
        language.Start([this] { data.InitGameInfo(); });
    }
    // Listeners may be bound to a test's local objects, while the event system outlives the test.
    // Without this, a later test's event would call into a dead object.
    ~DataManagerTest() override { EnumEventSystem::Instance().Clear(); }

    // The count of three matters: the share test expects ids and backgrounds to repeat after the
    // third.
    DataManagerTemplate Settings() {
        DataManagerTemplate t;
        t.ShareBgArray = {"s1", "s2", "s3"};
        return t;
    }

    // Members are built in declaration order and destroyed in reverse, so the store, clock and
    // journal must stay above the SDKs, `data` and `language`, which are built from them.
    MemoryKeyValueStore store;
    // The milestone test counts its days back from this date, so changing it changes which of
    // those cases match.
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    SimulatedAnalyticsSdk analytics{journal, clock};
    SimulatedAttributionSdk attribution{journal, clock};
    SdkManager sdk{{nullptr, &analytics, nullptr, &attribution}, {&store, &clock}};
    std::set<std::string> mirrored;
    DataManager data{store, clock, sdk, Settings()};
    LanguageManager language{store,
                             std::filesystem::path(MANNA_TEST_DATA_DIR) / "../../assets/content"};
};

TEST_F(DataManagerTest, AFreshInstallStartsAtTheBeginningWithAFullWallet) {
    EXPECT_EQ(data.CurrentChapter(), 1);
    EXPECT_EQ(data.CurrentLevel(), 1);
    EXPECT_EQ(data.CurrentOrder(), 0);
    EXPECT_EQ(data.Diamond(), 500);
    EXPECT_EQ(data.PropTime(), 1);
    EXPECT_EQ(data.PropHint(), 1);
    EXPECT_EQ(data.PropDeleteAnswer(), 1);
    auto theme = data.GetGameThemeType();
    EXPECT_EQ(theme.backId, 0);
    EXPECT_EQ(theme.buttonId, 0);
    EXPECT_EQ(theme.fontId, 1);
    EXPECT_TRUE(data.GetIsFirstWeek());
    EXPECT_FALSE(data.GuideNormal());
    // The fixture does not assign the pointer; DataManager publishes itself.
    EXPECT_EQ(DataManager::instance, &data);
}

// Every setter writes its exact key, flushes or not, mirrors or not, as the stored format
// and the cloud record expect.
TEST_F(DataManagerTest, EachKeyIsWrittenFlushedAndMirroredAsItsTableSays) {
    // Flushing and mirroring are independent: plAY_SETTLEMENT is flushed but not mirrored, while
    // playgamefirstweek is mirrored but not flushed.
    struct Case {
        const char* key;
        std::function<void(DataManager&)> set;
        bool flushed;
        bool mirroredToCloud;
    };
    // The odd spellings are part of the stored format; under a corrected name, values saved
    // earlier would read as absent. The last key is built from its argument: 7 gives
    // collectgift7state.
    const std::vector<Case> cases = {
        {"EnglishCurrentChapter", [](DataManager& d) { d.SetCurrentChapter(3); }, true, true},
        {"EnglishCurrentLevel", [](DataManager& d) { d.SetCurrentLevel(2); }, true, true},
        {"EnglishCurrentOrder", [](DataManager& d) { d.SetCurrentOrder(2); }, true, true},
        {"Diamond", [](DataManager& d) { d.SetDiamond(7); }, true, true},
        {"PropTime", [](DataManager& d) { d.SetPropTime(4); }, true, true},
        {"PropHint", [](DataManager& d) { d.SetPropHint(4); }, true, true},
        {"PropDeleteAnswer", [](DataManager& d) { d.SetPropDeleteAnswer(4); }, true, true},
        {"PicPieces", [](DataManager& d) { d.SetPicPieces(1); }, true, true},
        {"plAY_SETTLEMENT", [](DataManager& d) { d.SetPLAY_SETTLEMENT(5); }, true, false},
        {"DialyRewarded", [](DataManager& d) { d.SetDialyRewarded(2); }, true, true},
        {"DialyRewardedTime", [](DataManager& d) { d.SetDialyRewardedTime("20261223"); }, true,
         true},
        {"LinkoraGoldReceived", [](DataManager& d) { d.SetLinkoraGoldReceived(true); }, true, true},
        {"SP_GuideNormal", [](DataManager& d) { d.SetGuideNormal(true); }, true, true},
        {"SP_GuideNormalStep", [](DataManager& d) { d.SetGuideNormalStep(4); }, true, true},
        {"diamondfreedialogisshow", [](DataManager& d) { d.SetIsShowVideoDialog(true); }, false,
         true},
        {"playgamefirstweek", [](DataManager& d) { d.SetIsFirstWeek(1); }, false, true},
        {"dialyrewardheadiconisget", [](DataManager& d) { d.SetDialyHeadIconState(true); }, false,
         true},
        {"currentisratedgame", [](DataManager& d) { d.SetGuideRateGame(1); }, true, true},
        {"firstluckytrun", [](DataManager& d) { d.SetFirstLuckyTrun(1); }, true, false},
        {"gamebackthemeid", [](DataManager& d) { d.SetThemeBackId(2); }, false, false},
        {"gamebuttonthemeid", [](DataManager& d) { d.SetThemeButtonId(2); }, false, false},
        {"gamefontkthemeid", [](DataManager& d) { d.SetThemeFontId(2); }, false, false},
        {"collectgift7state", [](DataManager& d) { d.SetCollectGiftState(7); }, false, false},
    };
    for (const Case& c : cases) {
        store.DeleteAll();
        // Makes the deletion permanent. Otherwise DiscardUnflushed below could bring back a key
        // that an earlier case had flushed.
        store.Flush();
        mirrored.clear();
        c.set(data);
        EXPECT_TRUE(store.HasKey(c.key)) << c.key;
        // Looks at the case's own key only, because a setter may write others too: SetPicPieces
        // also raises the settlement count.
        EXPECT_EQ(mirrored.count(c.key), c.mirroredToCloud ? 1u : 0u) << c.key;
        // Drops whatever was written since the last flush, so the key survives only if the setter
        // flushed by itself. The check that it was written at all has to come before this.
        store.DiscardUnflushed();
        EXPECT_EQ(store.HasKey(c.key), c.flushed) << c.key;
    }
}

TEST_F(DataManagerTest, FlagsReadTrueOnlyForOne) {
    store.SetInt("LinkoraGoldReceived", 2);
    EXPECT_FALSE(data.LinkoraGoldReceived());
    store.SetInt("LinkoraGoldReceived", 1);
    EXPECT_TRUE(data.LinkoraGoldReceived());
    // This flag is stored the other way round: 1 means the first week is over, and an absent key
    // reads as still in it.
    store.SetInt("playgamefirstweek", 1);
    EXPECT_FALSE(data.GetIsFirstWeek());
    // Nothing is cached: a value written by anyone else is read at once.
    store.SetInt("Diamond", 12);
    EXPECT_EQ(data.Diamond(), 12);
}

TEST_F(DataManagerTest, AddDiamondLogsAndReportsEachDirection) {
    // Keeps the first two payload values of each task event. It is bound by address, so it must
    // live until the last AddDiamond of the test.
    struct TaskRecorder {
        std::vector<std::vector<int>> payloads;
        void OnEvent(int, EventPayload* p) {
            payloads.push_back({PayloadValue<int>(p, 0), PayloadValue<int>(p, 1)});
        }
    } tasks;
    EnumEventSystem::RegisterEvent(TaskEvent::TaskDone,
                                   EventListener::Bind(&tasks, &TaskRecorder::OnEvent));

    // A change of zero is no change: nothing is logged and no task event is sent.
    data.AddDiamond(0);
    EXPECT_TRUE(journal.Entries().empty());
    EXPECT_TRUE(tasks.payloads.empty());
    EXPECT_EQ(data.Diamond(), 500);

    data.AddDiamond(40);
    data.AddDiamond(-30);
    // 500 + 40 - 30 = 510.
    EXPECT_EQ(data.Diamond(), 510);
    ASSERT_EQ(journal.Entries().size(), 2u);
    // The log carries the amount without its sign, as text under the goods id, and the event name
    // tells the direction. The task event keeps the sign: 40 goes out with 104, -30 with 202.
    EXPECT_EQ(journal.Entries()[0].name, "asset:add");
    EXPECT_EQ(journal.Entries()[0].params, (nlohmann::json{{"2001", "40"}}));
    EXPECT_EQ(journal.Entries()[1].name, "asset:cost");
    EXPECT_EQ(journal.Entries()[1].params, (nlohmann::json{{"2001", "30"}}));
    EXPECT_THAT(tasks.payloads, ElementsAre(ElementsAre(104, 40), ElementsAre(202, -30)));

    // Not clamped at zero: callers check before spending.
    data.AddDiamond(-600);
    // 510 - 600 = -90.
    EXPECT_EQ(data.Diamond(), -90);

    // At the ends of the range the balance saturates instead of wrapping round.
    data.SetDiamond(std::numeric_limits<int>::max() - 5);
    data.AddDiamond(50);
    EXPECT_EQ(data.Diamond(), std::numeric_limits<int>::max());
    data.SetDiamond(-5);
    data.AddDiamond(std::numeric_limits<int>::min());
    EXPECT_EQ(data.Diamond(), std::numeric_limits<int>::min());
    // The size of the lowest int is one more than the highest int can hold, so the logged amount
    // is capped at the maximum instead of overflowing when the sign is dropped.
    EXPECT_EQ(journal.Entries().back().params,
              (nlohmann::json{{"2001", std::to_string(std::numeric_limits<int>::max())}}));
}

TEST_F(DataManagerTest, AddPropCountTouchesOnlyKnownGoodsQuietly) {
    data.AddPropCount(1001, 2, false);
    data.AddPropCount(1002, 3, true);
    data.AddPropCount(1004, 4, false);
    data.AddPropCount(2001, 5, false);
    data.AddPropCount(1003, 9, false);
    data.AddPropCount(4001, 9, false);
    // Props start at 1 and diamonds at 500, so the sums are 1 + 2, 1 + 3, 1 + 4 and 500 + 5. Ids
    // 1003 and 4001 change none of the four.
    EXPECT_EQ(data.PropTime(), 3);
    EXPECT_EQ(data.PropHint(), 4);
    EXPECT_EQ(data.PropDeleteAnswer(), 5);
    EXPECT_EQ(data.Diamond(), 505);
    // Even the diamonds added under 2001 leave no entry, unlike the same change made through
    // AddDiamond.
    EXPECT_TRUE(journal.Entries().empty());
}

TEST_F(DataManagerTest, EveryPicPiecesWriteCountsASettlement) {
    for (int i = 1; i <= 3; ++i) {
        data.SetPicPieces(data.PicPieces() + 1);
    }
    data.SetPicPieces(3);  // the same value still counts
    EXPECT_EQ(data.PicPieces(), 3);
    // Three writes in the loop and one repeat make 4 settlements for 3 pieces: the write is
    // counted, not the change.
    EXPECT_EQ(data.PLAY_SETTLEMENT(), 4);
    EXPECT_EQ(mirrored.count("plAY_SETTLEMENT"), 0u);
}

TEST_F(DataManagerTest, MilestonesFollowTheDayAndTheSettlementCount) {
    LogCapture logs;
    // Maps milestone names to tokens. A tracked milestone appears in the journal under its token,
    // which is how the loop below recognises it.
    sdk.AttributionEvents =
        R"({"PLAY_SETTLEMENT_2":"t2","PLAY_SETTLEMENT_4":"t4","PLAY_LEVEL_8":"l8",
            "PLAY_SETTLEMENT_8":"t8","PLAY_SETTLEMENT_10":"t10"})";
    struct Case {
        const char* firstDay;
        int settlements;
        const char* token;  // null: nothing tracked
    };
    // The clock stands at 23 December. On the first day, 2, 4, 8 and 10 settlements give t2, t4,
    // l8 and t10. Two days later 8 gives t8 instead; three days later only 10 of the tried counts
    // still gives a token, and after four days it gives none. The first day may be stored with or
    // without dashes and a time; an empty or unreadable one tracks nothing.
    for (Case c :
         {Case{"", 2, nullptr}, Case{"2026-12-23 08:00:00", 2, "t2"}, Case{"20261223", 4, "t4"},
          Case{"20261223", 8, "l8"}, Case{"20261223", 10, "t10"}, Case{"20261221", 8, "t8"},
          Case{"20261220", 8, nullptr}, Case{"20261220", 10, "t10"}, Case{"20261219", 10, nullptr},
          Case{"20261222", 2, nullptr}, Case{"not a day", 2, nullptr}}) {
        journal.Clear();
        // Written straight into the store, which is enough because the value is read when
        // ReachFragment needs it.
        store.SetString("p_firstLoginDay", c.firstDay);
        data.SetPLAY_SETTLEMENT(c.settlements);
        data.ReachFragment();
        std::vector<std::string> tokens;
        for (const auto& e : journal.Entries()) {
            tokens.push_back(e.name);
        }
        EXPECT_EQ(tokens, c.token ? std::vector<std::string>{c.token} : std::vector<std::string>{})
            << c.firstDay << " " << c.settlements;
    }
}

TEST_F(DataManagerTest, CoolDownClearsSixtySecondsAfterItWasSet) {
    // Raising the flag is all it takes to start the countdown; OnFrame does the timing.
    data.levelCD = true;
    for (int i = 0; i < 59 * 60; ++i) {
        data.OnFrame(1.0f / 60, 1.0f / 60);
    }
    EXPECT_TRUE(data.levelCD);
    // 3540 frames made 59 s. Another 61 bring it to 3601, one frame past the minute, so rounding
    // in the summed 1/60 steps cannot leave it just short.
    for (int i = 0; i < 61; ++i) {
        data.OnFrame(1.0f / 60, 1.0f / 60);
    }
    EXPECT_FALSE(data.levelCD);
    // Back at zero, so the next cool-down gets its full minute.
    EXPECT_EQ(data.levelFrame, 0);
}

TEST_F(DataManagerTest, ShareIdAndBackgroundWrapOverTheBackgrounds) {
    // Three backgrounds: chapters 1..7 give 1, 1, 2, 3, 1, 2, 3.
    std::vector<int> ids;
    for (int chapter = 1; chapter <= 7; ++chapter) {
        data.SetCurrentChapter(chapter);
        ids.push_back(data.GetShareId());
    }
    // Chapter 1 is a special case. From chapter 2 on, the id is (chapter - 2) mod 3, plus 1:
    // chapter 7 gives 5 mod 3 = 2, so id 3.
    EXPECT_THAT(ids, ElementsAre(1, 1, 2, 3, 1, 2, 3));
    EXPECT_EQ(data.GetShareBgById(1), "s1");
    // Ids count from 1 and wrap: (5 - 1) mod 3 = 1, the second background.
    EXPECT_EQ(data.GetShareBgById(5), "s2");

    // With no backgrounds there is nothing to take a remainder by, so the id is 0 and the image
    // name is empty, although the shared store stands at chapter 7.
    DataManager bare{store, clock, sdk, DataManagerTemplate{}};
    EXPECT_EQ(bare.GetShareId(), 0);
    EXPECT_EQ(bare.GetShareBgById(1), "");
}

TEST_F(DataManagerTest, GuideReadsDoneForALanguageWithoutTheTutorial) {
    TempDir dir;
    // The temporary stream closes at the end of its statement, so the file is complete before the
    // manager below reads it.
    std::ofstream(dir / "countries.json") << R"({"CountryList": [{"ID": 1, "CountryType": 0,
        "EnglishName": "English", "LOGOImage": "shape:star", "LevelWordData": "levels.json",
        "GuideEnabled": false, "ChallengeEnbled": false, "InfiniteEnabled": false}]})";
    std::ofstream(dir / "levels.json") << R"({"LevelList": [
        {"ID": 0, "Chapter": 1, "Level": 1, "Order": 1, "Tips": "Who built the ark?",
         "Answer": ["Noah", "Moses"]}]})";
    std::ofstream(dir / "texts.json") << R"({"CountryTextList": []})";
    LogCapture logs;
    LanguageManager untaught(store, dir.Path());
    untaught.Start([this] { data.InitGameInfo(); });
    EXPECT_TRUE(data.GuideNormal());
    // The stored flag stays 0: for such a language the getter answers done without saving it.
    EXPECT_EQ(store.GetInt("SP_GuideNormal", 0), 0);
    ASSERT_NE(data.GetLevelData(1, 1, 1), nullptr);
    // The same level is found by its ID, 0, and by chapter, level and order above.
    EXPECT_EQ(data.GetLevelData(0)->Answer[0], "Noah");
    EXPECT_EQ(data.MaxChapter(), 1);
}

TEST(DataManagerTemplateTest, ShippedTemplateLoadsCleanAndBadFieldsKeepTheirDefaults) {
    LogCapture logs;
    auto shipped = DataManagerTemplate::Load(std::filesystem::path(MANNA_TEST_DATA_DIR) /
                                             "../../assets/config/DataManager.json");
    // The message after << is evaluated only on failure, when the list has a first element to
    // index.
    EXPECT_TRUE(logs.Errors().empty()) << logs.Errors()[0];
    EXPECT_EQ(shipped.Deadline, 30);
    EXPECT_GE(shipped.ItemSpriteArray.size(), 3u);
    EXPECT_EQ(shipped.ThemeFontTextColor.size(), shipped.ThemeFontOutLineColor.size());

    TempDir dir;
    // One field of the wrong type, one good value and one malformed colour: the two bad ones each
    // log an error naming file and field, and do not stop the good one from loading.
    std::ofstream(dir / "DataManager.json")
        << R"({"PropHintCost": "cheap", "Deadline": 25.5, "ThemeFontTextColor": ["#12"]})";
    auto bad = DataManagerTemplate::Load(dir / "DataManager.json");
    EXPECT_EQ(bad.PropHintCost, DataManagerTemplate{}.PropHintCost);
    EXPECT_FLOAT_EQ(bad.Deadline, 25.5f);
    EXPECT_TRUE(bad.ThemeFontTextColor.empty());
    ASSERT_EQ(logs.Errors().size(), 2u);
    EXPECT_NE(logs.Errors()[0].find("DataManager.json: PropHintCost"), std::string::npos);
    EXPECT_NE(logs.Errors()[1].find("DataManager.json: ThemeFontTextColor"), std::string::npos);

    // A file that cannot be found yields the defaults and adds one error, the third.
    auto missing = DataManagerTemplate::Load(dir / "nope.json");
    EXPECT_EQ(missing.Deadline, 30);
    EXPECT_EQ(logs.Errors().size(), 3u);
}

}  // namespace
}  // namespace manna
