// The Challenge rankings without a screen: the rivals, the score rounding and the estimate of
// a last place, the day ranking by phase, the week rolled forward day by day on the fake clock
// (skipped days, the Monday switch), the rank rewards claimed once, damaged stored lists and a
// clock set back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "challenge/RankingFixtures.h"
#include "game/challenge/ChallengeManager.h"
#include "game/challenge/ChallengeRanking.h"
#include "platform/DateText.h"
#include "platform/FakeClock.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Random.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using ranktest::List;
using ranktest::Scores;
using ranktest::Stored;
using ranktest::StoreRivals;
using ::testing::HasSubstr;

// 2026-12-21 is a Monday.
constexpr DateTime kMonday{2026, 12, 21, 9, 0, 0};

// A moment in December 2026, the month all these tests use. The 21st is a Monday, so the 23rd is a
// Wednesday, the 27th a Sunday and the 28th the next Monday.
DateTime At(int day, int hour, int minute = 0) {
    return {2026, 12, day, hour, minute, 0};
}

// A ranking's shape: 31 entries in order of score (role on ties), numbered 1.. with a last
// player's place estimated, rival scores multiples of 5.
void ExpectRanked(const List& list) {
    // 10 fixed rivals, 20 others and the player. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(list.size(), 31u);
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].Nick);
        // Only a player in the last place is exempt from the plain numbering. With 30 rivals ahead
        // the place is estimated, and the estimate starts at 30, so it may even be lower than the
        // position 31.
        if (i + 1 < list.size() || !list[i].IsMe) {
            EXPECT_EQ(list[i].Rank, static_cast<int>(i) + 1);
        } else {
            EXPECT_GE(list[i].Rank, 30) << "a last player's place is estimated";
        }
        if (i > 0) {
            EXPECT_TRUE(list[i - 1].Score > list[i].Score ||
                        (list[i - 1].Score == list[i].Score && list[i - 1].Role <= list[i].Role));
        }
        // Rival scores are drawn and then rounded to fives. The player's score is whatever the
        // test stored, so it isn't held to this.
        if (!list[i].IsMe) {
            EXPECT_EQ(list[i].Score % 5, 0);
        }
    }
}

// Fixture for the rankings as the manager runs them. Tests store round scores through keys, move
// the clock with Refresh and compare what the manager returns with what it stored.
class ChallengeRankingTest : public ::testing::Test {
protected:
    // The dialog's refresh: the phase, then the daily reset.
    void Refresh(const DateTime& at) {
        // The reset depends on the phase and the phase on the clock, so the order matters: on a
        // Monday at 9:00 the reset keeps last week, while at 12:00 it starts an empty new one.
        clock.Set(at);
        manager.CheckStatus();
        manager.CheckReset();
    }
    // Reads the stored week directly. GetWeekRank could build and store something first, which
    // would hide what the reset alone has left.
    List Week() { return Stored(keys.WeekRank()); }

    MemoryKeyValueStore store;
    FakeClock clock{kMonday};
    // A fixed seed makes a failure repeatable. The checks use ranges, so they don't depend on the
    // particular draws.
    Random random{7};
    // The rivals are stored before the manager loads them.
    ChallengeManager manager{(StoreRivals(store), store), clock, random, nullptr};
    ChallengeStore& keys = manager.Keys();
    ChallengeRanking& ranking = manager.Ranking();
};

// In these cases the last digit decides: 0 to 4 becomes 5, and 5 to 9 becomes 0 within the same
// ten. So 124 goes to 125, while 129 goes down to 120 and not up to 130.
TEST(ChallengeRankingScore, FixScoreRoundsToAFive) {
    const std::pair<int, int> cases[] = {{0, 5},     {4, 5},     {5, 0},     {120, 125},
                                         {124, 125}, {125, 120}, {129, 120}, {130, 135}};
    for (auto [score, fixed] : cases) {
        EXPECT_EQ(ChallengeRanking::FixScore(score), fixed) << score;
    }
}

// The rankings alone, on an empty store, without a manager.
class ChallengeRankingRules : public ::testing::Test {
protected:
    // The members below are the ranking's constructor arguments, so they have to be declared
    // before it.
    MemoryKeyValueStore store;
    ChallengeStore keys{store, nullptr};
    FakeClock clock{kMonday};
    Random random{5};
    ChallengeStatus status = ChallengeStatus::START;
    ChallengeRanking ranking{keys, clock, random, status};
};

TEST_F(ChallengeRankingRules, ALastPlayersPlaceIsEstimatedFromItsShareOfThe30th) {
    struct Case {
        int my;  // of a base of 200
        int low;
        int high;  // inclusive
    };
    // The rows sit on both sides of the steps. 190 of 200 is 95% and still gets a place from 30 to
    // 39, while 189 is 94.5% and falls to 41 to 59. Under half, 99 gives 1500 to 2498, and from 89
    // down each step is one fixed number.
    const Case cases[] = {
        {200, 30, 39},    {190, 30, 39},     {189, 41, 59},    {180, 41, 59},    {170, 61, 79},
        {160, 81, 99},    {150, 101, 199},   {140, 201, 399},  {130, 401, 599},  {120, 601, 799},
        {110, 801, 999},  {100, 1001, 1499}, {99, 1500, 2498}, {90, 1500, 2498}, {80, 2500, 2500},
        {89, 2500, 2500}, {70, 3000, 3000},  {79, 3000, 3000}, {40, 5000, 5000}, {69, 5000, 5000},
        {39, 8000, 8000}, {0, 8000, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.my);
        // Places in the upper bands have a random part, so one draw could land inside the range by
        // luck. Forty draws test the limits much harder.
        for (int i = 0; i < 40; ++i) {
            int rank = ranking.HandleMinePlayerRank(200, c.my);
            EXPECT_GE(rank, c.low);
            EXPECT_LE(rank, c.high);
        }
    }
}

TEST_F(ChallengeRankingRules, RivalsAreMadeOnceFromTheNamesAndKeptForGood) {
    std::vector<std::string> names;
    for (int i = 0; i < 34; ++i) {
        names.push_back("N" + std::to_string(i));
    }
    names.push_back("You");  // the player's default nick is never a rival's
    ChallengeRanking& first = ranking;
    // The names must be set before InitRivals. The store is empty here, so the rivals are drawn
    // from this list.
    first.NameList = names;
    first.InitRivals();
    ASSERT_EQ(first.TenPlayers.size(), 10u);
    ASSERT_EQ(first.OtherPlayers.size(), 20u);
    std::set<std::string> nicks;
    for (const List* rivals : {&first.TenPlayers, &first.OtherPlayers}) {
        for (const ChallengeRankPlayer& p : *rivals) {
            nicks.insert(p.Nick);
            // Role 1 marks the ten fixed rivals and role 2 the twenty others. It also breaks ties
            // in the ranking, the lower role first.
            EXPECT_EQ(p.Role, rivals == &first.TenPlayers ? 1 : 2);
            EXPECT_FALSE(p.IsMe);
            EXPECT_GE(p.AvatarID, 1);
            EXPECT_LE(p.AvatarID, 11);
            // CheckNick says whether a name is free for the player, so it is false for every
            // rival's name and true for "You" below.
            EXPECT_FALSE(first.CheckNick(p.Nick));
        }
    }
    EXPECT_EQ(nicks.size(), 30u) << "every rival has its own name";
    EXPECT_EQ(nicks.count("You"), 0u);
    EXPECT_TRUE(first.CheckNick("You"));
    // Pins the stored text itself, with its field names and their order, because players' saved
    // rivals are read back in this form.
    EXPECT_THAT(keys.ConstPlayers(),
                HasSubstr(R"("Gender":0,"Nick":")" + first.TenPlayers[0].Nick + R"(","AvatarID":)" +
                          std::to_string(first.TenPlayers[0].AvatarID) +
                          R"(,"Rank":0,"Score":0,"IsMe":false,"Role":1})"));

    const std::string fixedJson = keys.ConstPlayers();
    const std::string othersJson = keys.RandomPlayers();
    // A second ranking on the same keys stands for the next launch. It gets the same names, and
    // the random source has moved on, so equal text means the rivals were loaded and not drawn
    // again.
    ChallengeRanking again{keys, clock, random, status};
    again.NameList = names;
    again.InitRivals();
    EXPECT_EQ(keys.ConstPlayers(), fixedJson);
    EXPECT_EQ(keys.RandomPlayers(), othersJson);
    EXPECT_EQ(again.TenPlayers[3].Nick, first.TenPlayers[3].Nick);
}

TEST_F(ChallengeRankingTest, TiesRankThePlayerFirstThenFixedRivals) {
    List list = ranking.CreateFreshWeekRankPlayers();
    for (ChallengeRankPlayer& p : list) {
        // The conditional binds weaker than the || chain, so all three named entries get 100 and
        // the rest 50.
        p.Score = p.Nick == "O7" || p.Nick == "F2" || p.IsMe ? 100 : 50;
    }
    // RankList sorts the list in place, numbers it and updates MinePlayer, so both are checked
    // after each call.
    ranking.RankList(list);
    EXPECT_TRUE(list[0].IsMe);
    EXPECT_EQ(list[1].Nick, "F2");
    EXPECT_EQ(list[2].Nick, "O7");
    EXPECT_EQ(ranking.MinePlayer.Rank, 1);
    EXPECT_EQ(ranking.MinePlayer.Score, 100);

    // Last of 31: the 31st entry and the player's entry show the estimate.
    for (ChallengeRankPlayer& p : list) {
        // 95 against a 30th with 100 is a share of 95%, which is the lowest that still gives a
        // place from 30 to 39.
        p.Score = p.IsMe ? 95 : 100;
    }
    ranking.RankList(list);
    EXPECT_TRUE(list[30].IsMe);
    EXPECT_GE(list[30].Rank, 30);
    EXPECT_LE(list[30].Rank, 39);
    // The estimate is random, so the two can only be relied on to agree if it is drawn once and
    // used for both.
    EXPECT_EQ(ranking.MinePlayer.Rank, list[30].Rank);
}

TEST_F(ChallengeRankingTest, TheDayRankingIsBuiltOncePerRoundAndKeepsTheBetterDraw) {
    Refresh(At(21, 9));
    // Scores are set after the refresh, because a new day's reset puts the round scores back to
    // -1.
    keys.SetCurrentFirst(60);
    EXPECT_TRUE(manager.GetTodayRank().empty()) << "the first round is still open";

    Refresh(At(21, 12));
    List first = manager.GetTodayRank();
    ExpectRanked(first);
    EXPECT_EQ(Scores(first)["You"], 60);
    EXPECT_TRUE(keys.DayRankFirstFlag());
    // Rival scores are random, so a second build would hardly repeat all thirty. Equal scores show
    // that the stored list was used.
    EXPECT_EQ(Scores(manager.GetTodayRank()), Scores(first)) << "read back, not drawn again";

    // The evening score is lower on purpose: the final list must keep the 60 and neither replace
    // it with 45 nor add the two to 105.
    keys.SetCurrentNext(45);
    Refresh(At(21, 23, 40));
    List final = manager.GetTodayRank();
    ExpectRanked(final);
    std::map<std::string, int> before = Scores(first);
    for (const auto& [nick, score] : Scores(final)) {
        // The evening draws a new score for every rival and keeps the higher of the two, so nobody
        // may fall below the list from noon.
        EXPECT_GE(score, before[nick]) << nick << " keeps its better round";
    }
    EXPECT_EQ(Scores(final)["You"], 60) << "the better of the two rounds";
    EXPECT_TRUE(keys.DayRankNextFlag());
    EXPECT_EQ(Scores(manager.GetTodayRank()), Scores(final));

    Refresh(At(27, 10));
    EXPECT_TRUE(manager.GetTodayRank().empty()) << "no day ranking on Sunday";
}

TEST_F(ChallengeRankingTest, AFirstLaunchOnWednesdayStartsWithTwoSimulatedDays) {
    // With nothing stored, the reset makes up the days of this week that are already over, here
    // Monday and Tuesday.
    Refresh(At(23, 9));
    List week = Week();
    ExpectRanked(week);
    for (const ChallengeRankPlayer& p : week) {
        SCOPED_TRACE(p.Nick);
        if (p.IsMe) {
            EXPECT_EQ(p.Score, 0);
            // No points are a share of 0 of the 30th's score, which falls on the lowest step of
            // the estimate.
            EXPECT_EQ(p.Rank, 8000) << "last with nothing: the far end of the field";
        } else {
            // A simulated day gives a fixed rival 120 to 225 points and another rival 50 to 225.
            // Two days make 240 to 450 and 100 to 450.
            int low = p.Role == 1 ? 120 : 50;
            EXPECT_GE(p.Score, 2 * low);
            EXPECT_LE(p.Score, 2 * 225);
        }
    }
}

// Monday to the next Monday, day by day: rounds played on some days, the game not opened on
// others, the week's stored ranking checked at each reset.
TEST_F(ChallengeRankingTest, AWeekRollsForwardDayByDayWithSkippedDaysAndTheMondaySwitch) {
    Refresh(At(21, 9));
    List monday = Week();
    ExpectRanked(monday);
    EXPECT_EQ(Scores(monday)["F0"], 0) << "a Monday's first week has no day yet";

    // Monday: both rounds, the week seen after each.
    keys.SetCurrentFirst(50);
    Refresh(At(21, 12));
    EXPECT_EQ(Scores(manager.GetWeekRank())["You"], 50);
    EXPECT_TRUE(keys.WeekRankReset()) << "Monday's switch after the first round";
    keys.SetCurrentNext(80);
    Refresh(At(21, 23, 45));
    List mondayFinal = manager.GetWeekRank();
    ExpectRanked(mondayFinal);
    // The better round replaces the earlier one within a day: 80, not 50 + 80 = 130.
    EXPECT_EQ(Scores(mondayFinal)["You"], 80);
    EXPECT_EQ(Scores(mondayFinal), Scores(manager.GetWeekRank())) << "stored once";

    // Tuesday: Monday's final week is the week.
    Refresh(At(22, 9));
    EXPECT_EQ(Scores(Week()), Scores(mondayFinal));
    // -1 means the round hasn't been played. It differs from 0, which is a round played without a
    // point.
    EXPECT_EQ(keys.CurrentFirst(), -1);
    EXPECT_EQ(keys.WeekDayRankNext(), "") << "consumed and cleared";

    // Not opened on Wednesday; Thursday: Tuesday and Wednesday are simulated, the player
    // scored nothing.
    Refresh(At(24, 9));
    std::map<std::string, int> thursday = Scores(Week());
    for (const auto& [nick, score] : thursday) {
        SCOPED_TRACE(nick);
        int gained = score - Scores(mondayFinal)[nick];
        if (nick == "You") {
            EXPECT_EQ(gained, 0);
        } else {
            // Two missed days at the lowest draw: 2 x 120 for a fixed rival and 2 x 50 for
            // another. The top is 2 x 225 = 450 for both.
            EXPECT_GE(gained, nick[0] == 'F' ? 240 : 100);
            EXPECT_LE(gained, 450);
        }
    }

    // Thursday: the first round only, its week seen; then not opened until Sunday.
    keys.SetCurrentFirst(30);
    Refresh(At(24, 13));
    // Monday's 80 and Thursday's 30. Tuesday and Wednesday added nothing for the player.
    EXPECT_EQ(Scores(manager.GetWeekRank())["You"], 110);
    Refresh(At(27, 10));
    List sunday = Week();
    ExpectRanked(sunday);
    EXPECT_EQ(Scores(sunday)["You"], 110) << "Thursday counted once, Friday and Saturday 0";
    for (const auto& [nick, score] : Scores(sunday)) {
        if (nick != "You") {
            // Thursday (its better draw), Friday and Saturday.
            EXPECT_GE(score - thursday[nick], nick[0] == 'F' ? 360 : 150) << nick;
        }
    }
    EXPECT_EQ(Scores(manager.GetWeekRank()), Scores(sunday)) << "Sunday shows the whole week";

    // Monday morning still shows last week; after the first round a new week starts.
    Refresh(At(28, 9));
    // The flag says that this week's Monday switch is done. The reset on Monday morning clears it,
    // which keeps last week on show until the first round closes.
    EXPECT_FALSE(keys.WeekRankReset());
    EXPECT_EQ(Scores(manager.GetWeekRank()), Scores(sunday));
    keys.SetCurrentFirst(25);
    // Exactly the closing time, which already counts as after the round.
    Refresh(At(28, 11, 30));
    List fresh = manager.GetWeekRank();
    EXPECT_EQ(Scores(fresh)["You"], 25);
    // F0 gained at least 240 + 360 = 600 since last Monday, so a score of 225 or less can't come
    // from the old week.
    EXPECT_LE(Scores(fresh)["F0"], 225) << "one round of the new week";
    EXPECT_TRUE(keys.WeekRankReset());
}

TEST_F(ChallengeRankingTest, LongAbsencesStartAFreshWeek) {
    struct Case {
        const char* what;
        DateTime last;
        DateTime now;
        int simulatedDays;
        int playerScore;
    };
    // simulatedDays counts the rival days in the week on show after the return. The player's 40
    // counts only where the day it was played belongs to that week, as in the second case.
    const Case cases[] = {
        // A Wednesday to the next: Monday and Tuesday simulated, the player at 0.
        {"a week to the day", At(16, 20, 30), At(23, 9), 2, 0},
        // Monday to Monday morning: the Monday played and five simulated days.
        {"Monday to Monday", At(14, 20, 30), At(21, 9), 6, 40},
        // Monday after the first round: the new week starts empty.
        {"Monday at noon", At(14, 20, 30), At(21, 12), 0, 0},
        {"weeks away on Sunday", At(2, 20, 30), At(20, 10), 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the store removes the rivals too, so they are stored again before the case's
        // first refresh.
        store.DeleteAll();
        StoreRivals(store);
        Refresh(c.last);
        // Set after the first refresh, so it belongs to the last day played, and the second
        // refresh has to place it in the right week or drop it.
        keys.SetCurrentNext(40);
        Refresh(c.now);
        List week = Week();
        // An empty week has no 31 entries to check. It is only marked as switched, and the list is
        // built when somebody asks for it.
        if (c.simulatedDays == 0) {
            EXPECT_TRUE(week.empty());
            EXPECT_TRUE(keys.WeekRankReset());
            continue;
        }
        ExpectRanked(week);
        for (const ChallengeRankPlayer& p : week) {
            if (p.IsMe) {
                EXPECT_EQ(p.Score, c.playerScore);
            } else {
                // 50 is the lower limit of the weaker rivals, so the same check fits both kinds.
                EXPECT_GE(p.Score, c.simulatedDays * 50) << p.Nick;
                EXPECT_LE(p.Score, c.simulatedDays * 225) << p.Nick;
            }
        }
    }
}

TEST_F(ChallengeRankingTest, RankRewardsAreClaimedOnceInTheirWindow) {
    Refresh(At(21, 23, 20));
    EXPECT_FALSE(manager.CanClaimRank(7, true)) << "the evening round is still open";
    Refresh(At(21, 23, 45));
    // Day rewards end with the tenth place.
    EXPECT_FALSE(manager.CanClaimRank(11, true));
    ASSERT_TRUE(manager.ClaimRank(7, true));
    // RankReward only looks up what a place pays. It still answers after the claim, and below for
    // places nobody has claimed.
    EXPECT_EQ(manager.RankReward(7, true)->GoodsNum, 70);
    EXPECT_FALSE(manager.ClaimRank(7, true)) << "once a day";
    EXPECT_FALSE(manager.CanClaimRank(3, false)) << "the week pays on Sunday";

    Refresh(At(27, 10));
    EXPECT_FALSE(manager.CanClaimRank(2, true)) << "no day reward on Sunday";
    ASSERT_TRUE(manager.ClaimRank(2, false));
    // No plain reward exists for these places, so callers must check the result before they use
    // it. From the fourth place on, as for rank 5 below, the week pays diamonds directly.
    EXPECT_FALSE(manager.RankReward(2, false)) << "ranks 1-3 open a chest";
    EXPECT_FALSE(manager.ClaimRank(2, false));
    EXPECT_EQ(manager.RankReward(5, false)->GoodsNum, 70);
    EXPECT_EQ(manager.RankReward(1, true)->GoodsNum, 100);
    EXPECT_EQ(manager.RankReward(3, true)->GoodsNum, 80);

    // Set back to Saturday night after Sunday's claim, then forward again to Sunday.
    clock.Set(At(26, 23, 45));
    manager.CheckStatus();
    manager.CheckReset();
    // The day tab would normally pay at Saturday 23:45, but the stored reset is Sunday's, and a
    // date before it pays nothing. Otherwise setting the clock back would open a second claim.
    EXPECT_FALSE(manager.CanClaimRank(5, true)) << "a day before the last reset pays nothing";
    clock.Set(At(27, 11));
    manager.CheckReset();
    EXPECT_FALSE(manager.ClaimRank(2, false)) << "Sunday's claim still stands";
    // A day later without the reset having run: yesterday's flags are not today's.
    clock.Set(At(28, 23, 45));
    EXPECT_FALSE(manager.CanClaimRank(4, true));
}

TEST_F(ChallengeRankingTest, AClockSetBackComputesAndPaysNothing) {
    keys.SetCurrentFirst(40);
    Refresh(At(23, 13));
    List day = manager.GetTodayRank();
    List week = manager.GetWeekRank();
    // The stored texts are compared whole, so a single new draw, a changed place or a moved reset
    // date would show.
    const std::vector<std::string> before = {keys.DayRank(), keys.WeekRank(),
                                             keys.WeekDayRankFirst(), keys.ResetCycle()};
    // Each moment would normally cause work: a closed evening round, a Monday after its switch and
    // a Sunday with its weekly reward.
    for (DateTime back : {At(22, 23, 45), At(21, 12), At(20, 10)}) {
        SCOPED_TRACE(DateText::Format(back));
        Refresh(back);
        // The 23rd's list comes back on all three dates, even on the Sunday that would otherwise
        // have no day ranking.
        EXPECT_EQ(Scores(manager.GetTodayRank()), Scores(day));
        // The result doesn't matter here. The call is made because asking for the week could store
        // a new one, which the comparison below would notice.
        manager.GetWeekRank();
        EXPECT_FALSE(manager.CanClaimRank(1, true));
        EXPECT_FALSE(manager.CanClaimRank(1, false));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::vector<std::string>{keys.DayRank(), keys.WeekRank(),
                                            keys.WeekDayRankFirst(), keys.ResetCycle()}),
                  before);
    }
    Refresh(At(23, 14));
    EXPECT_EQ(Scores(manager.GetWeekRank()), Scores(week)) << "the day goes on as it was";
}

TEST_F(ChallengeRankingTest, DamagedStoredListsAreLoggedAndBuiltAnew) {
    // In order: no JSON at all, an object instead of a list, an entry without its Role, a number
    // as Nick, a number as IsMe, a Score too large for a 32-bit int, and a valid but empty list.
    const char* damaged[] = {
        "{not json",
        R"({"Nick":"F0"})",
        R"([{"Gender":0,"Nick":"F0","AvatarID":1,"Rank":1,"Score":5,"IsMe":false}])",
        R"([{"Gender":0,"Nick":7,"AvatarID":1,"Rank":1,"Score":5,"IsMe":false,"Role":1}])",
        R"([{"Gender":0,"Nick":"F0","AvatarID":1,"Rank":1,"Score":5,"IsMe":1,"Role":1}])",
        R"([{"Gender":0,"Nick":"F0","AvatarID":1,"Rank":1,"Score":99999999999,"IsMe":false,"Role":1}])",
        "[]",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        store.DeleteAll();
        LogCapture log;
        store.SetString(ChallengeStore::kConstPlayers, text);
        store.SetString(ChallengeStore::kRandomPlayers, text);
        // Each case needs its own manager, made after the damaged text is stored. The fixture's
        // manager may already hold rivals from before.
        ChallengeManager fresh{store, clock, random, nullptr};
        // This call is what makes the manager read the rivals, so it has to come before the sizes
        // are checked.
        EXPECT_TRUE(fresh.CheckNick("Anyone")) << "the rivals are read at their first use";
        EXPECT_EQ(fresh.Ranking().TenPlayers.size(), 10u);
        EXPECT_EQ(fresh.Ranking().OtherPlayers.size(), 20u);
        EXPECT_EQ(Stored(fresh.Keys().ConstPlayers()).size(), 10u) << "stored anew";
        EXPECT_GE(log.Count("CE_ConstPlayers"), 1);

        // Marks the reset as done for this day, so the damaged lists written next are met by the
        // ranking calls and not rolled over first.
        fresh.Keys().SetResetCycle(DateText::Format(At(21, 0)));
        clock.Set(At(21, 23, 45));
        fresh.CheckStatus();
        fresh.Keys().SetDayRank(text);
        // The flags claim that the lists are already built. That sends the code to read the
        // damaged text, where it would otherwise draw new lists without looking.
        fresh.Keys().SetDayRankNextFlag(true);
        fresh.Keys().SetWeekRank(text);
        fresh.Keys().SetWeekRankReset(true);  // past Monday's switch
        fresh.Keys().SetWeekDayRankNext(text);
        fresh.Keys().SetWeekDayRankNextFlag(true);
        ExpectRanked(fresh.GetTodayRank());
        ExpectRanked(fresh.GetWeekRank());
        // The rebuilt lists must also replace the damaged text in the store, or every later
        // opening would fail on it and draw other scores.
        ExpectRanked(Stored(fresh.Keys().DayRank()));
        ExpectRanked(Stored(fresh.Keys().WeekDayRankNext()));
        EXPECT_GE(log.Count("CE_DayRank"), 1);
        EXPECT_GE(log.Count("CE_WeekRank"), 1);

        // The reset's roll over a damaged week.
        fresh.Keys().SetWeekRank(text);
        fresh.Keys().SetWeekDayRankNext(text);
        fresh.Keys().SetWeekDayRankFirst(text);
        // On Tuesday the reset takes Monday's lists into the week. With all of them damaged it
        // still has to leave a week that can be ranked.
        clock.Set(At(22, 9));
        fresh.CheckStatus();
        fresh.CheckReset();
        ExpectRanked(fresh.GetWeekRank());
    }
}

TEST_F(ChallengeRankingTest, ARenameRenamesThePlayersStoredEntries) {
    // This score is set before the first refresh and survives it, since no earlier reset is
    // stored. The 40 expected at the end depends on that.
    keys.SetCurrentFirst(40);
    Refresh(At(22, 12));
    manager.GetWeekRank();
    List day = manager.GetTodayRank();
    ASSERT_EQ(Scores(day).count("You"), 1u);
    // Without a profile the player is "You"; the rename is driven with the old name.
    List renamed = Stored(keys.DayRank());
    for (ChallengeRankPlayer& p : renamed) {
        if (p.IsMe) {
            // Puts another name on the player's entry, so that the rename has an old name to find
            // and "You" to write in its place.
            p.Nick = "Old";
        }
    }
    keys.SetDayRank(ChallengeRankPlayer::ToJson(renamed));
    manager.ResetMinePlayer("Old");
    EXPECT_EQ(Scores(Stored(keys.DayRank())).count("Old"), 0u);
    // Only the name may change, and the entry keeps its score.
    EXPECT_EQ(Scores(Stored(keys.DayRank()))["You"], 40);
    EXPECT_FALSE(manager.CheckNick("F3"));
    EXPECT_TRUE(manager.CheckNick("Ruth the Reader"));
}

}  // namespace
}  // namespace manna
