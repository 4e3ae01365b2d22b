// The Challenge's rules without a screen: the day's phases from the clock, the daily reset
// and what damaged stored state does, the question draw and the time text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/challenge/ChallengeManager.h"
#include "game/core/SdkManager.h"
#include "platform/DateText.h"
#include "platform/FakeClock.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Random.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

// 2026-12-21 is a Monday.
constexpr DateTime kMonday{2026, 12, 21, 9, 0, 0};

// A bank of questions told apart by their ID, `count` of each difficulty 1 to 4.
LevelConfig Bank(std::map<int, int> counts) {
    LevelConfig bank;
    int id = 0;
    for (auto [level, count] : counts) {
        for (int i = 0; i < count; ++i) {
            LevelItem item;
            // The number runs on across difficulties, so IDs are unique in the bank. The map is
            // sorted by difficulty: {2, 1}, {4, 2} gives ID 0 to the single question of difficulty
            // 2, and IDs 1 and 2 to those of difficulty 4.
            item.ID = id++;
            item.Level = level;
            item.Tips = "q" + std::to_string(item.ID);
            item.Answer = {"right", "wrong"};
            bank.LevelList.push_back(item);
        }
    }
    return bank;
}

// The manager is built from the store, the clock and the random source, so these must be declared
// before it. The fixed seed makes the draws repeatable. `keys` refers to the manager's own key
// access, so what a test sets through it is what the manager reads.
class ChallengeManagerTest : public ::testing::Test {
protected:
    MemoryKeyValueStore store;
    FakeClock clock{kMonday};
    Random random{3};
    ChallengeManager manager{store, clock, random, nullptr,
                             Bank({{1, 20}, {2, 20}, {3, 20}, {4, 20}})};
    ChallengeStore& keys = manager.Keys();
};

// The rows come in pairs around each change, one second before and exactly on it: 06:59:59 is
// still START and 07:00:00 is already FIRST_WILL. A start time thus belongs to the new phase.
TEST_F(ChallengeManagerTest, PhasesFollowTheClockWithInclusiveBoundaries) {
    struct Case {
        DateTime at;
        ChallengeStatus status;
    };
    // The last three rows show that Sunday outranks the time of day: 09:00 and 20:30 would fall
    // into FIRST_ING and NEXT_ING on a weekday.
    const Case cases[] = {
        {{2026, 12, 21, 0, 0, 0}, ChallengeStatus::START},
        {{2026, 12, 21, 6, 59, 59}, ChallengeStatus::START},
        {{2026, 12, 21, 7, 0, 0}, ChallengeStatus::FIRST_WILL},
        {{2026, 12, 21, 7, 59, 59}, ChallengeStatus::FIRST_WILL},
        {{2026, 12, 21, 8, 0, 0}, ChallengeStatus::FIRST_ING},
        {{2026, 12, 21, 11, 29, 59}, ChallengeStatus::FIRST_ING},
        {{2026, 12, 21, 11, 30, 0}, ChallengeStatus::FIRST_DONE},
        {{2026, 12, 21, 18, 59, 59}, ChallengeStatus::FIRST_DONE},
        {{2026, 12, 21, 19, 0, 0}, ChallengeStatus::NEXT_WILL},
        {{2026, 12, 21, 20, 0, 0}, ChallengeStatus::NEXT_ING},
        {{2026, 12, 21, 23, 29, 59}, ChallengeStatus::NEXT_ING},
        {{2026, 12, 21, 23, 30, 0}, ChallengeStatus::NEXT_DONE},
        {{2026, 12, 26, 23, 59, 59}, ChallengeStatus::NEXT_DONE},  // Saturday
        {{2026, 12, 27, 0, 0, 0}, ChallengeStatus::WEEK_DAY},      // Sunday
        {{2026, 12, 27, 9, 0, 0}, ChallengeStatus::WEEK_DAY},
        {{2026, 12, 27, 20, 30, 0}, ChallengeStatus::WEEK_DAY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText::Format(c.at));
        // The clock has to move before CheckStatus, which works the phase out from the current
        // time. The same manager goes through all rows, so a phase must not depend on the one
        // before.
        clock.Set(c.at);
        manager.CheckStatus();
        EXPECT_EQ(manager.status, c.status);
    }
}

// The store is empty here. The clock says 09:00, but the cycle is stored as midnight of that day.
// The rounds start at -1 and not 0, so a round with no points yet differs from one untouched since
// the reset.
TEST_F(ChallengeManagerTest, TheFirstResetStoresTodayAndStartsWithFullAllowances) {
    manager.CheckReset();
    EXPECT_EQ(keys.ResetCycle(), "2026-12-21 00:00:00");
    EXPECT_EQ(keys.CurrentHeart(), 3);
    EXPECT_EQ(keys.PromptFree(), 2);
    EXPECT_EQ(keys.CurrentFirst(), -1);
    EXPECT_EQ(keys.CurrentNext(), -1);
}

TEST_F(ChallengeManagerTest, TheResetRunsOnALaterDayOnlyAndEndsAnyGame) {
    manager.CheckReset();
    // Every value set here differs from what a reset leaves, so each later check can tell a reset
    // key from one that was skipped. A round of 0 counts as such a value, since the reset gives
    // -1.
    keys.SetCurrentHeart(5);
    keys.SetPromptFree(0);
    keys.SetCurrentFirst(35);
    keys.SetCurrentNext(0);
    keys.SetDayRank("[]");
    keys.SetDayRankFirstFlag(true);
    keys.SetDayRankGot(true);
    keys.SetWeekRankGot(true);
    keys.SetWeekDayRankFirst("[]");
    keys.SetWeekDayRankNextFlag(true);
    keys.SetCurrentScore(35);
    keys.SetDialogResetCycle("2026-12-21 00:00:00");

    clock.Set({2026, 12, 21, 23, 59, 59});
    // The mode is set to show that CheckReset ends a game on any call, even on the same day when
    // the stored keys stay as they are.
    manager.Mode = ChallengeMode::Next;
    manager.CheckReset();
    EXPECT_EQ(manager.Mode, ChallengeMode::None);
    EXPECT_EQ(keys.CurrentHeart(), 5) << "same day: nothing is reset";
    EXPECT_EQ(keys.CurrentFirst(), 35);

    // Only two seconds after the previous check, but on the next date. What counts is the calendar
    // day, not the time that has passed since the last reset.
    clock.Set({2026, 12, 22, 0, 0, 1});
    manager.CheckReset();
    EXPECT_EQ(keys.ResetCycle(), "2026-12-22 00:00:00");
    EXPECT_EQ(keys.CurrentHeart(), 3) << "extra hearts do not carry over";
    EXPECT_EQ(keys.PromptFree(), 2);
    EXPECT_EQ(keys.CurrentFirst(), -1);
    EXPECT_EQ(keys.CurrentNext(), -1);
    EXPECT_EQ(keys.DayRank(), "");
    EXPECT_FALSE(keys.DayRankFirstFlag());
    EXPECT_FALSE(keys.DayRankGot());
    EXPECT_FALSE(keys.WeekRankGot());
    EXPECT_EQ(keys.WeekDayRankFirst(), "");
    EXPECT_FALSE(keys.WeekDayRankNextFlag());
    // The last game's result and the dialog's own day are not the reset's.
    EXPECT_EQ(keys.CurrentScore(), 35);
    EXPECT_EQ(keys.DialogResetCycle(), "2026-12-21 00:00:00");
}

TEST_F(ChallengeManagerTest, DamagedStateIsLoggedOnceAndTouchesNoOtherKey) {
    LogCapture log;
    // Two unreadable values stand beside two good ones. The good ones must survive, and the bad
    // ones must stay as they are instead of being replaced by defaults.
    store.SetString(ChallengeStore::kResetCycle, "yesterday-ish");
    store.SetString(ChallengeStore::kCurrentHeart, "lots");
    store.SetInt(ChallengeStore::kCurrentFirst, 20);
    store.SetInt("Diamond", 77);
    // Taken after the damage and before the first check, so a key added or removed by CheckReset
    // would show up in the comparison.
    const std::vector<std::string> before = store.Keys();

    // A later day than the fixture's start, so a readable older date would make a reset due. The
    // round still being 20 is then the effect of the damaged date.
    clock.Set({2026, 12, 22, 9, 0, 0});
    // Repeated so that the log counts below mean something: three passes read both damaged keys
    // again, yet each is reported a single time.
    for (int i = 0; i < 3; ++i) {
        manager.CheckReset();
        EXPECT_EQ(keys.CurrentHeart(), 3) << "a damaged number reads as its default";
    }
    EXPECT_EQ(store.GetString(ChallengeStore::kResetCycle), "yesterday-ish")
        << "the key is not repaired";
    EXPECT_EQ(keys.CurrentFirst(), 20) << "an unreadable date resets nothing";
    EXPECT_EQ(store.GetString(ChallengeStore::kCurrentHeart), "lots");
    EXPECT_EQ(store.GetInt("Diamond"), 77);
    EXPECT_EQ(store.Keys(), before);
    EXPECT_EQ(log.Count("CE_ResetCycle"), 1);
    EXPECT_EQ(log.Count("CE_CurrentHeart"), 1);
}

// Plays 20 games of 30 questions and checks the rule from outside, by comparing the counters
// before and after each draw. Which questions come up is left to chance; only the forced ones and
// the counting are fixed.
TEST_F(ChallengeManagerTest, MultiplesOfNineAndTenAreHardWhileFewHardOnesWereDrawn) {
    int forced = 0;
    for (int game = 0; game < 20; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        // Both counters are cleared by hand and the pools rebuilt, so each game starts from
        // question 0 with no hard ones counted.
        manager.QuesIndex = 0;
        manager.Ques4Index = 0;
        manager.ResetLevelData();
        for (int n = 1; n <= 30; ++n) {
            // Read before the draw, because the draw itself changes the count and the rule looks
            // at the value from before.
            int hardSoFar = manager.Ques4Index;
            ASSERT_TRUE(manager.CreateNextLevelData());
            EXPECT_EQ(manager.QuesIndex, n);
            // With no hard question among the first 8, question 9 is forced and the count becomes
            // 1, so question 10 is forced as well. With one among them, question 9 brings the
            // count to 2 and question 10 is left to the normal draw.
            if ((n % 9 == 0 || n % 10 == 0) && hardSoFar <= 1) {
                EXPECT_EQ(manager.CurrentLevelItem.Level, 4) << "question " << n;
                ++forced;
            }
            // The count goes back to 0 after every tenth question, even when that question was
            // itself hard, so the usual step of one cannot be checked there.
            if (n % 10 == 0) {
                EXPECT_EQ(manager.Ques4Index, 0) << "the hard count restarts after " << n;
            } else {
                EXPECT_EQ(manager.Ques4Index,
                          hardSoFar + (manager.CurrentLevelItem.Level == 4 ? 1 : 0));
            }
        }
    }
    // Guards against a test that checks nothing: the condition above must have held often enough.
    // At most 6 questions a game qualify (9, 10, 18, 20, 27 and 30), which is 120 in all.
    EXPECT_GT(forced, 20) << "question 9 is forced in most games";
}

TEST_F(ChallengeManagerTest, TheDrawFallsBackToOtherPoolsAndRebuildsWhenAllAreUsed) {
    // Three questions in all, and none of difficulty 1 or 3, so a draw aimed at one of those has
    // to take a question from another pool.
    ChallengeManager small{store, clock, random, nullptr, Bank({{2, 1}, {4, 2}})};
    small.ResetLevelData();
    std::vector<int> ids;
    // Six draws are two full passes over the bank. The order within a pass is random, so each half
    // is compared as a set of IDs.
    for (int n = 0; n < 6; ++n) {
        ASSERT_TRUE(small.CreateNextLevelData());
        ids.push_back(small.CurrentLevelItem.ID);
    }
    // The first three use the whole bank without repeats, the next three use it again.
    EXPECT_THAT(std::vector<int>(ids.begin(), ids.begin() + 3),
                ::testing::UnorderedElementsAre(0, 1, 2));
    EXPECT_THAT(std::vector<int>(ids.begin() + 3, ids.end()),
                ::testing::UnorderedElementsAre(0, 1, 2));
    ChallengeManager none{store, clock, random, nullptr, Bank({{5, 3}})};
    none.ResetLevelData();
    EXPECT_FALSE(none.CreateNextLevelData()) << "no question of difficulty 1-4: nothing drawn";
}

// PlayGame already draws question 1, and each answer, right or wrong, draws the next. Two right
// and four wrong answers therefore end at question 7.
TEST_F(ChallengeManagerTest, ScoringCountsTheRoundAndTheGameAndHeartsStopAtZero) {
    manager.CheckReset();
    // The round is moved from -1 to 0 before play, so the two right answers at 5 points each give
    // exactly 10. The other round keeps its -1.
    keys.SetCurrentFirst(0);
    manager.PlayGame(ChallengeMode::First);
    EXPECT_EQ(manager.QuesIndex, 1);
    manager.WhenRight();
    manager.WhenRight();
    // One failure more than the three hearts of a fresh day. The fourth is still counted as wrong,
    // but the hearts stay at 0.
    for (int i = 0; i < 4; ++i) {
        manager.WhenFail();
    }
    EXPECT_EQ(keys.CurrentFirst(), 10);
    EXPECT_EQ(keys.CurrentNext(), -1);
    EXPECT_EQ(keys.CurrentScore(), 10);
    EXPECT_EQ(keys.CurrentRight(), 2);
    EXPECT_EQ(keys.CurrentWrong(), 4);
    EXPECT_EQ(keys.CurrentHeart(), 0);
    EXPECT_EQ(manager.QuesIndex, 7);
}

TEST(ChallengeStoreTest, EachKeyIsFlushedAndTheCloudRecordsKeysMirrored) {
    MemoryKeyValueStore store;
    SdkManager sdk{SdkManager::Providers{}};
    std::set<std::string> mirrored;
    // Only the key is recorded; the value passed along is ignored.
    sdk.playerDataMirror = [&](const std::string& key, const nlohmann::json&) {
        mirrored.insert(key);
    };
    ChallengeStore keys{store, &sdk};
    struct Case {
        const char* key;
        std::function<void()> set;
        bool mirror;
    };
    // The key names are written out instead of taken from the class constants, so renaming a
    // stored key, which would orphan saved data, fails here. The last column is false for keys
    // that must stay on the device.
    const Case cases[] = {
        {"CE_ResetCycle", [&] { keys.SetResetCycle("2026-12-21 00:00:00"); }, true},
        {"CE_CurrentHeart", [&] { keys.SetCurrentHeart(2); }, true},
        {"CE_PromptFree", [&] { keys.SetPromptFree(1); }, false},
        {"CE_PromptCount", [&] { keys.SetPromptCount(1); }, false},
        {"CE_CurrentFirst", [&] { keys.SetCurrentFirst(5); }, true},
        {"CE_CurrentNext", [&] { keys.SetCurrentNext(5); }, true},
        {"CE_CurrentScore", [&] { keys.SetCurrentScore(5); }, false},
        {"CE_CurrentRight", [&] { keys.SetCurrentRight(1); }, false},
        {"CE_CurrentWrong", [&] { keys.SetCurrentWrong(1); }, false},
        {"CE_ConstPlayers", [&] { keys.SetConstPlayers("[]"); }, true},
        {"CE_RandomPlayers", [&] { keys.SetRandomPlayers("[]"); }, true},
        {"CE_DayRank", [&] { keys.SetDayRank("[]"); }, false},
        {"CE_DayRankFirstFlag", [&] { keys.SetDayRankFirstFlag(true); }, false},
        {"CE_DayRankNextFlag", [&] { keys.SetDayRankNextFlag(true); }, false},
        {"CE_DayRankGot", [&] { keys.SetDayRankGot(true); }, true},
        {"CE_WeekRank", [&] { keys.SetWeekRank("[]"); }, false},
        {"CE_WeekRankReset", [&] { keys.SetWeekRankReset(true); }, false},
        {"CE_WeekRankGot", [&] { keys.SetWeekRankGot(true); }, true},
        {"CE_WeekDayRankFirst", [&] { keys.SetWeekDayRankFirst("[]"); }, false},
        {"CE_WeekDayRankFirstFlag", [&] { keys.SetWeekDayRankFirstFlag(true); }, false},
        {"CE_WeekDayRankNext", [&] { keys.SetWeekDayRankNext("[]"); }, false},
        {"CE_WeekDayRankNextFlag", [&] { keys.SetWeekDayRankNextFlag(true); }, false},
        {"CE_DialogResetCycle", [&] { keys.SetDialogResetCycle("2026-12-21 00:00:00"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        store.DeleteAll();
        // The deletion must be flushed too. If it were still pending, the discard below could
        // bring back keys from an earlier row.
        store.Flush();
        mirrored.clear();
        c.set();
        // Drops whatever is still pending, so the key can only be found afterwards if the setter
        // flushed it itself.
        store.DiscardUnflushed();
        EXPECT_TRUE(store.HasKey(c.key)) << "flushed at once";
        EXPECT_EQ(mirrored.count(c.key), c.mirror ? 1u : 0u);
    }
    // Flags read true exactly when the value is 1.
    store.SetInt("CE_DayRankGot", 2);
    EXPECT_FALSE(keys.DayRankGot());
}

// The hour part appears from 3600 seconds on: 3599 gives 59:59 and the next second 01:00:00. In
// the last case the 61 seconds beyond four hours become one minute and one second, and every part
// keeps two digits.
TEST(ChallengeTimeText, MinutesAndSecondsThenHours) {
    EXPECT_EQ(ChallengeManager::FormatToTime(180), "03:00");
    EXPECT_EQ(ChallengeManager::FormatToTime(9), "00:09");
    EXPECT_EQ(ChallengeManager::FormatToTime(1800), "30:00");
    EXPECT_EQ(ChallengeManager::FormatToTime(3599), "59:59");
    EXPECT_EQ(ChallengeManager::FormatToTime(3600), "01:00:00");
    EXPECT_EQ(ChallengeManager::FormatToTime(4 * 3600 + 61), "04:01:01");
}

}  // namespace
}  // namespace manna
