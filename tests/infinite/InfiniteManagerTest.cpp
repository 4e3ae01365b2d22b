/*
 * Drives the infinite mode's manager directly, with no scene loaded: the order in which it hands
 * out statements, how it charges for drops and how it keeps the best score. Most tests build a
 * small artificial config with Tiers and give it to a manager together with the fixture's data,
 * store and random source. Draw then pulls statements one after another, and the tests compare the
 * tiers returned, the IDs collected in drawn and the pools left in the manager. One test loads the
 * shipped English content instead and checks its shape.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/core/DataManager.h"
#include "game/infinite/InfiniteLevelConfig.h"
#include "game/infinite/InfiniteManager.h"
#include "game/infinite/InfiniteStore.h"
#include "support/GameWorld.h"

namespace manna {
namespace {

// Five tiers of the given sizes; tier k holds IDs 100k + 1 ..., true and false in turn.
InfiniteLevelConfig Tiers(const std::vector<int>& sizes) {
    InfiniteLevelConfig config;
    for (size_t k = 0; k < sizes.size(); ++k) {
        InfiniteLevelDifficult tier;
        tier.Difficult = static_cast<int>(k) + 1;
        for (int i = 0; i < sizes[k]; ++i) {
            // Up to 100 statements a tier keep the ID ranges apart: tier 1 could reach 200 and
            // tier 2 starts at 201. The check for repeated statements relies on an ID belonging to
            // one tier.
            int id = 100 * tier.Difficult + 1 + i;
            tier.LevelList.push_back(
                {id, "statement " + std::to_string(id), id % 2 ? "TRUE" : "FALSE", tier.Difficult});
        }
        config.LevelDifficultList.push_back(tier);
    }
    return config;
}

class InfiniteManagerTest : public gametest::GameWorld {
protected:
    // Draws the statements of a new game; the tier of each, in order.
    std::vector<int> Draw(InfiniteManager& manager, int count) {
        std::vector<int> tiers;
        for (int n = 1; n <= count; ++n) {
            bool answer = false;
            // The first argument is true for statement 1 alone and starts a new game, so each call
            // of Draw begins again at tier 1 instead of going on where the last one stopped.
            const InfiniteLevelItem* item = manager.GetCurrentInfiniteLevel(n == 1, answer);
            if (!item) {
                ADD_FAILURE() << "no statement " << n;
                return tiers;
            }
            EXPECT_EQ(answer, item->Answer == "TRUE");
            drawn.push_back(item->ID);
            tiers.push_back(item->Difficult);
        }
        return tiers;
    }
    // The asset:cost events logged, as "key=value".
    std::vector<std::string> Costs() const {
        std::vector<std::string> costs;
        for (const auto& e : journal.Entries()) {
            if (e.backend == "analytics" && e.name == "asset:cost") {
                // The values are read as JSON strings, so an amount logged as a number would throw
                // here instead of matching.
                for (const auto& [key, value] : e.params.items()) {
                    costs.push_back(key + "=" + value.get<std::string>());
                }
            }
        }
        return costs;
    }

    // The IDs handed out so far. They add up over several calls of Draw, so a test that starts a
    // second game clears them first.
    std::vector<int> drawn;
};

TEST_F(InfiniteManagerTest, StatementsClimbTheTiersThenBounceWithoutRepeatsUntilARefill) {
    // Tier 4 is larger than the least size, so the way down has statements left there.
    InfiniteLevelConfig config = Tiers({5, 6, 6, 8, 7});
    InfiniteManager manager(config, data, store, random);
    // The climb takes 5 + 6 + 6 + 6 + 7 = 30 statements, since tier 4 gives only six of its eight
    // on the way up. Statements 31 and 32 are those two left over. The cases below name the first
    // and last statement of each run.
    std::vector<int> tiers = Draw(manager, 32);
    struct Case {
        int statement;
        int tier;
    };
    for (Case c : std::vector<Case>{{1, 1},
                                    {5, 1},
                                    {6, 2},
                                    {11, 2},
                                    {12, 3},
                                    {17, 3},
                                    {18, 4},
                                    {23, 4},
                                    {24, 5},
                                    {30, 5},
                                    {31, 4},
                                    {32, 4}}) {
        SCOPED_TRACE("statement " + std::to_string(c.statement));
        EXPECT_EQ(tiers[static_cast<size_t>(c.statement - 1)], c.tier);
    }
    // Tier 5 gave all its 7 and was refilled when statement 31 left it.
    EXPECT_TRUE(manager.isRound);
    EXPECT_TRUE(manager.isMinusDiffcult);
    EXPECT_EQ(manager.CanUseLevel[5].size(), 7u);
    // 8 - 6 - 2 = 0: tier 4 has just given its last statement and is not refilled yet, because no
    // further statement has been asked for.
    EXPECT_EQ(manager.CanUseLevel[4].size(), 0u);
    std::set<int> unique(drawn.begin(), drawn.end());
    EXPECT_EQ(unique.size(), drawn.size()) << "a statement came twice before a refill";

    // A new game starts again at tier 1 with every pool full.
    drawn.clear();
    EXPECT_EQ(Draw(manager, 1), std::vector<int>{1});
    // One of the five was just drawn. Tier 4, empty at the end of the previous game, holds its
    // eight again.
    EXPECT_EQ(manager.CanUseLevel[1].size(), 4u);
    EXPECT_EQ(manager.CanUseLevel[4].size(), 8u);
}

TEST_F(InfiniteManagerTest, ContentOfTheLeastSizesNeverRunsDry) {
    // On the way down tiers 4 to 1 were emptied by the climb: each is refilled as it is
    // passed, and the way up starts again at tier 2.
    InfiniteLevelConfig config = Tiers({5, 6, 6, 6, 7});
    InfiniteManager manager(config, data, store, random);
    // The climb uses up the whole content, 5 + 6 + 6 + 6 + 7 = 30, so statement 31 is the first
    // that finds nothing on the way down.
    std::vector<int> tiers = Draw(manager, 31);
    // Draw returns a shorter list when a statement is missing, so the size is asserted before
    // tiers[30] is read.
    ASSERT_EQ(tiers.size(), 31u);
    EXPECT_EQ(tiers[30], 2);
    EXPECT_FALSE(manager.isMinusDiffcult);
    for (int n = 32; n <= 100; ++n) {
        bool answer = false;
        EXPECT_TRUE(manager.GetCurrentInfiniteLevel(false, answer)) << "statement " << n;
    }
}

TEST_F(InfiniteManagerTest, ATierPoolIsEveryIdFromItsFirstToItsLast) {
    InfiniteLevelConfig config = Tiers({5, 6, 6, 6, 7});
    // Index 1 is tier 2, whose six IDs were 201 to 206. Only the two ends change; 202 to 205 stay
    // between them in the list. The pool still becomes 101 to 150, that is 150 - 101 + 1 = 50 IDs,
    // so it comes from the ends and not from the entries.
    config.LevelDifficultList[1].LevelList.front().ID = 101;
    config.LevelDifficultList[1].LevelList.back().ID = 150;
    InfiniteManager manager(config, data, store, random);
    std::vector<int> pool = manager.GetDiffcultLevels(2);
    ASSERT_EQ(pool.size(), 50u);
    EXPECT_EQ(pool.front(), 101);
    EXPECT_EQ(pool.back(), 150);
    EXPECT_TRUE(manager.GetDiffcultLevels(6).empty());
}

TEST_F(InfiniteManagerTest, TheShippedStatementsLoadAsFiveBalancedTiers) {
    std::vector<std::string> errors;
    InfiniteLevelConfig config = InfiniteLevelConfig::Load(
        std::string(gametest::kAssets) + "/content/infinite_en.json", &errors);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(config.LevelDifficultList.size(), 5u);
    for (const InfiniteLevelDifficult& tier : config.LevelDifficultList) {
        // As many true as false statements, so a player who always says one of them does no
        // better than chance.
        size_t trueOnes = 0;
        for (const InfiniteLevelItem& item : tier.LevelList) {
            trueOnes += item.IsTrue() ? 1 : 0;
        }
        // Doubling the count avoids a rounded half: a tier with an odd number of statements fails
        // too.
        EXPECT_EQ(2 * trueOnes, tier.LevelList.size()) << "tier " << tier.Difficult;
    }
}

TEST_F(InfiniteManagerTest, DropsArePaidFromStockThenDiamondsOrRefused) {
    struct Case {
        const char* name;
        int kind;
        int time, hint, diamonds;
        bool paid;
        int timeAfter, hintAfter, diamondsAfter;
        std::vector<std::string> costs;
    };
    // A unit in stock is used before diamonds. Without one, 1001 costs 20 and 1002 costs 120,
    // logged under 2001, while 1003 takes 20 diamonds whatever the stock. The refused rows sit one
    // diamond below the price and must leave stock, balance and journal untouched.
    const std::vector<Case> cases = {
        {"time from stock", 1001, 2, 0, 0, true, 1, 0, 0, {"1001=1"}},
        {"time from diamonds", 1001, 0, 0, 20, true, 0, 0, 0, {"2001=20"}},
        {"time refused", 1001, 0, 5, 19, false, 0, 5, 19, {}},
        {"hint from stock", 1002, 0, 1, 500, true, 0, 0, 500, {"1002=1"}},
        {"hint from diamonds", 1002, 3, 0, 130, true, 3, 0, 10, {"2001=120"}},
        {"hint refused", 1002, 0, 0, 119, false, 0, 0, 119, {}},
        {"skip ignores stock", 1003, 4, 4, 25, true, 4, 4, 5, {"2001=20"}},
        {"skip refused", 1003, 4, 4, 19, false, 4, 4, 19, {}},
        {"not a drop", 1004, 0, 0, 500, false, 0, 0, 500, {}},
    };
    InfiniteLevelConfig config = Tiers({5, 6, 6, 6, 7});
    InfiniteManager manager(config, data, store, random);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.SetPropTime(c.time);
        data.SetPropHint(c.hint);
        data.SetDiamond(c.diamonds);
        // Cleared after the setup and just before the call, so Costs sees this drop's events and
        // none from the row before.
        journal.Clear();
        EXPECT_EQ(manager.MinusDrop(c.kind), c.paid);
        EXPECT_EQ(data.PropTime(), c.timeAfter);
        EXPECT_EQ(data.PropHint(), c.hintAfter);
        EXPECT_EQ(data.Diamond(), c.diamondsAfter);
        EXPECT_EQ(Costs(), c.costs);
    }
}

TEST_F(InfiniteManagerTest, TheBestScoreIsKeptFlushedAndNeverLowered) {
    InfiniteLevelConfig config = Tiers({5, 6, 6, 6, 7});
    InfiniteManager manager(config, data, store, random);
    struct Case {
        int score;
        int before;
        bool isNew;
        int stored;
    };
    // The rows share one store, so their order matters: the score stored by one row is the best
    // that the next one finds. Equalling 120 is not a record, 121 is.
    for (Case c : std::vector<Case>{{120, 0, true, 120},
                                    {120, 120, false, 120},
                                    {90, 120, false, 120},
                                    {121, 120, true, 121}}) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        // Starts as the opposite of the expected value, so a call that never writes the flag
        // fails.
        bool isNew = !c.isNew;
        EXPECT_EQ(manager.GetInfiniteHighScore(c.score, isNew), c.before);
        EXPECT_EQ(isNew, c.isNew);
        // Drops whatever was not flushed, so the read below proves the score was really saved. The
        // default of -1 tells a missing key from a stored score.
        store.DiscardUnflushed();
        EXPECT_EQ(store.GetInt(InfiniteStore::kHighScoreKey, -1), c.stored);
    }
}

}  // namespace
}  // namespace manna
