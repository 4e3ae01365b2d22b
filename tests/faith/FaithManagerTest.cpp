// The faith tree's model: pops with carry, level-ups and their gift box, the lucky cards in
// list order, the daily reset, the sign-in streak, the daily step lists and a damaged store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/core/RewardDialog.h"
#include "game/faith/FaithCardGotPanel.h"
#include "game/faith/FaithDataConfig.h"
#include "game/faith/FaithManager.h"
#include "game/faith/FaithPanel.h"
#include "game/faith/FaithStore.h"
#include "game/faith/FaithTree.h"
#include "platform/DateText.h"
#include "support/GameWorld.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

const std::string kConfigFile = std::string(gametest::kAssets) + "/config/FaithDataConfig.json";

// The packaged record with small pops: capacity 10, three level pops and two task pops.
FaithDataConfig SmallPops() {
    // Each call loads a fresh copy, so the smaller numbers stay out of tests that use the packaged
    // record.
    std::optional<FaithDataConfig> config = FaithDataConfig::Load(kConfigFile);
    EXPECT_TRUE(config.has_value());
    config->PopNumMax = 5;
    config->PopNumFaith = 3;
    config->PopFaithMax = 10;
    return *config;
}

// Puts a FaithManager on the game world's store, clock, random source and engine. These belong to
// the base class, so they exist before the manager and outlive it. Tests write keys straight into
// the store after the manager is built, which works only as long as the manager reads those values
// from the store instead of keeping its own copies.
class FaithWorld : public gametest::GameWorld {
protected:
    explicit FaithWorld(std::optional<FaithDataConfig> config = FaithDataConfig::Load(kConfigFile))
        : faith(store, clock, random, engine, std::move(config)) {}

    // Nine in the morning, while the manager stores days as midnight: checks on stored dates also
    // show that the time of day is dropped.
    void SetDay(int year, int month, int day) { clock.Set(DateTime{year, month, day, 9, 0, 0}); }
    std::string Text(const char* key) { return store.GetString(key, ""); }
    // The default makes an unset key and a stored 0 look alike, so a check for 0 does not prove
    // that the key was written.
    int Int(const char* key) { return store.GetInt(key, 0); }

    FaithManager faith;
};

class FaithPopsTest : public FaithWorld {
protected:
    FaithPopsTest() : FaithWorld(SmallPops()) {}
};

TEST_F(FaithPopsTest, LevelFaithFillsThePopsInTurnAndCarriesIntoTheNextOnes) {
    struct Case {
        const char* slots;
        int turn;
        int value;
        const char* after;
        int turnAfter;
    };
    // Slots 0 to 2 are level pops, 3 and 4 task pops. In the second row 8 + 5 = 13 leaves 10 and
    // carries 3, then 9 + 3 = 12 leaves 10 and carries 2 into the third slot. The turn still moves
    // by one, however far the carry went. In the fifth row slot 2 takes 1 of the 5 carried, and
    // the other 4 are dropped without touching the task pop beside it. A stored turn may be 3, one
    // past the last level pop; the next addition wraps it to slot 0.
    const Case cases[] = {
        {"", 0, 5, "5,0,0,0,0", 1},               // an empty day: every slot, then the first
        {"8,9,0,0,0", 0, 5, "10,10,2,0,0", 1},    // a full pop carries on
        {"8,7,0,0,0", 0, 5, "10,10,0,0,0", 1},    // and stops where the carry fits
        {"5,5,5,0,0", 3, 5, "10,5,5,0,0", 1},     // after the last level pop, the first again
        {"0,10,9,4,0", 1, 5, "0,10,10,4,0", 2},   // what passes the last level pop is lost
        {"1,2", 2, 3, "1,2,3,0,0", 3},            // a short list is padded
        {"3,0,0,7,1,9", 0, 4, "7,0,0,7,1,9", 1},  // a longer list is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots);
        // The rows share one store, so both the slots and the turn are set again for each of them.
        store.SetString(FaithStore::kDailyKey, c.slots);
        store.SetInt(FaithStore::kDailyLevelCompKey, c.turn);
        faith.AddFaithDaily(c.value, FaithType::Level);
        EXPECT_EQ(Text(FaithStore::kDailyKey), c.after);
        EXPECT_EQ(Int(FaithStore::kDailyLevelCompKey), c.turnAfter);
    }
}

TEST_F(FaithPopsTest, TaskFaithTakesTheFirstEmptyTaskPopOrIsLost) {
    store.SetString(FaithStore::kDailyKey, "1,2,3,0,0");
    // 15 is above the capacity of 10: the limit and the carry hold for level pops, while a task
    // pop takes its reward whole. That is why the second 15 goes to a slot of its own.
    faith.AddFaithDaily(15, FaithType::Task);
    faith.AddFaithDaily(15, FaithType::Task);
    EXPECT_EQ(Text(FaithStore::kDailyKey), "1,2,3,15,15");
    faith.AddFaithDaily(20, FaithType::Task);  // no task pop is free
    EXPECT_EQ(Text(FaithStore::kDailyKey), "1,2,3,15,15");
    EXPECT_EQ(Int(FaithStore::kDailyLevelCompKey), 0) << "task faith never turns the level pops";

    // Collecting removes by value within its kind, the lower slot first.
    faith.SubFaithDaily(15, FaithType::Task);
    faith.SubFaithDaily(3, FaithType::Task);  // a level pop's value: not a task pop
    EXPECT_EQ(Text(FaithStore::kDailyKey), "1,2,3,0,15");
    // The freed slot 3 is used again although slot 4 after it is still full, so the search is for
    // the first zero and not for the end of the list.
    faith.AddFaithDaily(20, FaithType::Task);
    EXPECT_EQ(Text(FaithStore::kDailyKey), "1,2,3,20,15");
}

TEST_F(FaithWorld, LevelUpsSpendTheTotalAndTheLastLevelMakesTheTreeFullGrown) {
    // One short of the price, to pin the boundary: the single point added below makes exactly 50,
    // which is enough and leaves 0.
    store.SetInt(FaithStore::kTotalKey, 49);
    faith.FaithLevelUp();
    EXPECT_EQ(faith.CurrentFaithLevel(), 1) << "49 does not pay the 50 of level 1";
    faith.AddFaithTotal(1);
    faith.FaithLevelUp();
    EXPECT_EQ(faith.CurrentFaithLevel(), 2);
    EXPECT_EQ(faith.FaithTotal(), 0);

    // Level 8 is the last one and costs 400: 450 - 400 = 50 is left over, and the tree's status
    // becomes 1 where a lower level would have gone up.
    store.SetInt(FaithStore::kLevelKey, 8);
    faith.SetFaithTotal(450);
    faith.FaithLevelUp();
    EXPECT_EQ(faith.CurrentFaithLevel(), 8) << "the level never passes the last one";
    EXPECT_EQ(faith.TreeStatus(), 1);
    EXPECT_EQ(faith.FaithTotal(), 50);
    faith.FaithLevelUp();
    EXPECT_EQ(faith.FaithTotal(), 50) << "a full-grown tree spends nothing";
}

TEST_F(FaithWorld, CardsComeInListOrderTheTwelfthStartsLevelOneAndThenTheyRepeat) {
    for (int id = 5001; id <= 5011; ++id) {
        faith.UnlockCard(id);
    }
    // Each id is followed by a comma, the last one too; stored lists have to keep this form.
    EXPECT_EQ(Text(FaithStore::kCardsUnlockedKey),
              "5001,5002,5003,5004,5005,5006,5007,5008,5009,5010,5011,");
    store.SetInt(FaithStore::kLevelKey, 8);
    faith.SetTreeStatus(1);
    faith.SetFaithTotal(30);

    // The choice is the first listed card not yet unlocked. Asking for it has a side effect: the
    // level is set back to 1 here, before the card is unlocked and while the status is still 1.
    EXPECT_EQ(faith.GetWillGotLuckyCardID(), 5012);
    EXPECT_EQ(faith.CurrentFaithLevel(), 1) << "the next tree starts at level 1";
    EXPECT_EQ(faith.TreeStatus(), 1) << "until the card is given";
    EXPECT_EQ(faith.GetWillGotLuckyCardID(), 5012) << "chosen once";

    faith.UnlockCard(5012);
    // Unlock comes before reset: the reset clears the pending choice and the status, then tries to
    // level up with the faith that is left.
    faith.ResetTreeStatus();
    EXPECT_EQ(faith.LuckyCardIDWillGot(), 0);
    EXPECT_EQ(faith.TreeStatus(), 0);
    EXPECT_EQ(faith.FaithTotal(), 30) << "30 does not cover level 1's 50";
    EXPECT_EQ(faith.GetUnlockedCardIDList().size(), 12u);

    // Every card collected: a random one, the level untouched, and the reset spends again.
    store.SetInt(FaithStore::kLevelKey, 8);
    faith.SetTreeStatus(1);
    faith.SetFaithTotal(450);
    // The card is drawn at random now, so only its range can be checked.
    int card = faith.GetWillGotLuckyCardID();
    EXPECT_GE(card, 5001);
    EXPECT_LE(card, 5012);
    EXPECT_EQ(faith.CurrentFaithLevel(), 8);
    // The level stayed at 8, so the reset can pay that level's 400 straight away: 450 - 400 = 50.
    faith.ResetTreeStatus();
    EXPECT_EQ(faith.FaithTotal(), 50);
    EXPECT_EQ(faith.CurrentFaithLevel(), 8);
}

TEST_F(FaithWorld, TheDailyResetClearsTheDayButKeepsTreeCardsSignInAndAccount) {
    SetDay(2026, 12, 23);
    faith.LoadFaithData();
    EXPECT_EQ(Text(FaithStore::kLastDayKey), "2026-12-23 00:00:00")
        << "the first day: only the date";

    // The packaged record has eight slots, the first four for level faith and the rest for tasks;
    // both kinds are filled here so that the reset has to clear both.
    store.SetString(FaithStore::kDailyKey, "5,5,0,0,0,0,0,10");
    store.SetInt(FaithStore::kDailyLevelCompKey, 2);
    for (const char* key : FaithStore::DailyTaskKeys()) {
        store.SetInt(key, 1);
    }
    store.SetInt(FaithStore::kLevelKey, 3);
    store.SetInt(FaithStore::kTotalKey, 44);
    store.SetString(FaithStore::kCardsUnlockedKey, "5001,");
    store.SetInt(FaithStore::kSignInIdxKey, 2);
    // The sign-in date must be the day before the reset, otherwise the streak would start over and
    // the index 2 expected below would be lost.
    store.SetString(FaithStore::kSignInTimeKey, "2026-12-23 00:00:00");
    store.SetInt(FaithStore::kBindSocialKey, 1);

    faith.LoadFaithData();  // the same day again
    EXPECT_EQ(Text(FaithStore::kDailyKey), "5,5,0,0,0,0,0,10");

    // Only the date changes between this load and the previous one, so everything cleared below is
    // cleared because of the new day.
    SetDay(2026, 12, 24);
    faith.LoadFaithData();
    EXPECT_EQ(Text(FaithStore::kLastDayKey), "2026-12-24 00:00:00");
    EXPECT_EQ(Text(FaithStore::kDailyKey), "");
    EXPECT_EQ(Int(FaithStore::kDailyLevelCompKey), 0);
    for (const char* key : FaithStore::DailyTaskKeys()) {
        EXPECT_EQ(Int(key), 0) << key;
    }
    EXPECT_EQ(Int(FaithStore::kLevelKey), 3);
    EXPECT_EQ(Int(FaithStore::kTotalKey), 44);
    EXPECT_EQ(Text(FaithStore::kCardsUnlockedKey), "5001,");
    EXPECT_EQ(Int(FaithStore::kSignInIdxKey), 2) << "signed in yesterday: the streak goes on";
    EXPECT_EQ(Int(FaithStore::kBindSocialKey), 1);
}

TEST_F(FaithWorld, TheSignInStreakStartsOverAfterAMissedDayAndAfterDaySeven) {
    // Refers to the list inside the manager's own record, so it is valid only while the manager
    // lives.
    const std::vector<int>& days = faith.GetFaithDataConfig()->Task.SignInList;
    // Day 1 pays SignInList[0], then not again today.
    SetDay(2026, 12, 1);
    faith.LoadFaithData();
    EXPECT_TRUE(faith.CanSignIn());
    faith.SignIn();
    EXPECT_FALSE(faith.CanSignIn());
    // Index 4 is the first task pop. It is empty at each sign-in of this test because loading on a
    // new day clears the pops, so the day's payment can be read there.
    EXPECT_EQ(faith.GetFaithDaily()[4], days[0]);
    SetDay(2026, 12, 2);
    // The load has to follow each change of day: it clears the pops and decides whether the streak
    // goes on.
    faith.LoadFaithData();
    ASSERT_TRUE(faith.CanSignIn());
    faith.SignIn();
    EXPECT_EQ(faith.SignInIndex(), 2);
    // Day 3 is missed: on day 4 the cycle starts again and pays day 1's faith.
    SetDay(2026, 12, 4);
    faith.LoadFaithData();
    EXPECT_EQ(faith.SignInIndex(), 0);
    ASSERT_TRUE(faith.CanSignIn());
    faith.SignIn();
    EXPECT_EQ(faith.GetFaithDaily()[4], days[0]);

    // Seven days in a row, then the eighth pays day 1 again.
    for (int day = 5; day <= 10; ++day) {
        // Day 4 made the index 1, and these six days bring it to 7.
        SetDay(2026, 12, day);
        faith.LoadFaithData();
        ASSERT_TRUE(faith.CanSignIn()) << day;
        faith.SignIn();
    }
    EXPECT_EQ(faith.SignInIndex(), 7);
    EXPECT_FALSE(faith.CanSignIn());
    EXPECT_EQ(faith.GetFaithDaily()[4], days[6]);
    SetDay(2026, 12, 11);
    faith.LoadFaithData();
    EXPECT_TRUE(faith.CanSignIn());
    // The index is 7 before this day, one past the end of a seven-entry list, so the cycle has to
    // wrap before the payment is looked up.
    faith.SignIn();
    EXPECT_EQ(faith.SignInIndex(), 1);
    EXPECT_EQ(faith.GetFaithDaily()[4], days[0]);
}

TEST_F(FaithWorld, OnlineMinutesCountOnAOneSecondChainThatStopsWhenReached) {
    faith.LoadFaithData();  // starts the counter: steps of 5, then 10 minutes
    // Stopping at a half second keeps the checks between two ticks: 299 have passed here, and the
    // next second brings the 300th, which is 5 minutes.
    Run(299.5f);
    EXPECT_EQ(Int(FaithStore::kOnlineStatusKey), 0);
    Run(1.0f);
    EXPECT_EQ(Int(FaithStore::kOnlineTimeKey), 300);
    EXPECT_EQ(Int(FaithStore::kOnlineStatusKey), 1);
    EXPECT_EQ(faith.GetFaithTaskList()[0].Status, 1);
    Run(10.0f);
    EXPECT_EQ(Int(FaithStore::kOnlineTimeKey), 300) << "counting stops at the reached step";

    // The claim pays 10 into the first task pop, moves to the next step and restarts the count. A
    // second payment would show up in slot 5, which must stay 0.
    faith.GainDailyOnlineReward();
    faith.GainDailyOnlineReward();  // a second tap claims nothing
    EXPECT_EQ(Int(FaithStore::kOnlineProgressKey), 1);
    EXPECT_EQ(faith.GetFaithDaily()[4], 10);
    EXPECT_EQ(faith.GetFaithDaily()[5], 0);
    Run(3.0f);
    EXPECT_EQ(Int(FaithStore::kOnlineTimeKey), 3) << "the next step counts afresh";
    // The online row shows one step at a time: after the claim its condition is the 10 minutes of
    // the second step, not yet reached.
    FaithTaskData row = faith.GetFaithTaskList()[0];
    EXPECT_EQ(row.Condition, 10);
    EXPECT_EQ(row.Status, 0);
}

TEST_F(FaithWorld, ChapterStepsCountTheDaysRunningTotalPropStepsCountAfresh) {
    // Chapter steps 1, 2, 3: one chapter reaches the first, the running total the next.
    faith.CountChapter();
    EXPECT_EQ(Int(FaithStore::kDailyChapterStatusKey), 1);
    faith.CountChapter();  // reached and unclaimed: not counted
    EXPECT_EQ(Int(FaithStore::kDailyChapterKey), 1);
    // The claim keeps the count of 1. The next step asks for 2, so the status falls back to 0
    // until one more chapter is counted.
    faith.GainDailyChapterReward();
    EXPECT_EQ(Int(FaithStore::kDailyChapterStatusKey), 0);
    faith.CountChapter();
    EXPECT_EQ(Int(FaithStore::kDailyChapterKey), 2);
    EXPECT_EQ(Int(FaithStore::kDailyChapterStatusKey), 1) << "2 chapters today reach step 2";

    // Prop steps 1, 2, 3: the count starts again after each claim.
    faith.CountProp();
    // Here the claim also sets the count to 0, so step 2 needs two new uses; with a running total
    // the first of them would have reached it.
    faith.GainDailyPropReward();
    EXPECT_EQ(Int(FaithStore::kDailyPropKey), 0);
    faith.CountProp();
    EXPECT_EQ(Int(FaithStore::kDailyPropStatusKey), 0);
    faith.CountProp();
    EXPECT_EQ(Int(FaithStore::kDailyPropStatusKey), 1);

    // The bind-account row is listed, unclaimable, until the player logs in.
    std::vector<FaithTaskData> rows = faith.GetFaithTaskList();
    // Asserted because the checks below index the fourth row.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].Type, FaithTaskType::BindSocial);
    EXPECT_EQ(rows[3].Status, 0);
    // Without a login the claim has to leave the status at 0, or the reward could not be claimed
    // later. Once it is claimed the row leaves the list, which drops from four to three.
    faith.GainBindSocialReward();
    EXPECT_EQ(Int(FaithStore::kBindSocialStatusKey), 0);
    faith.SetBindSocial(true);
    faith.GainBindSocialReward();
    EXPECT_EQ(Int(FaithStore::kBindSocialStatusKey), 1);
    EXPECT_EQ(faith.GetFaithTaskList().size(), 3u);
}

TEST_F(FaithWorld, ADamagedStoreIsRepairedAndKeepsTheFaithTotal) {
    store.SetString(FaithStore::kDailyKey, "5,x,10,,-3");
    // One entry for each repair: a text that is no number, a duplicate and an id outside the card
    // list. The valid ids keep their order.
    store.SetString(FaithStore::kCardsUnlockedKey, "5001,abc,5001,9999,5003,");
    // Past the last level, so it is brought down to 8; the total of 77 is valid and must come
    // through unchanged.
    store.SetInt(FaithStore::kLevelKey, 42);
    store.SetInt(FaithStore::kTotalKey, 77);
    store.SetString(FaithStore::kLastDayKey, "not a date");
    faith.LoadFaithData();
    EXPECT_EQ(Text(FaithStore::kCardsUnlockedKey), "5001,5003,");
    EXPECT_EQ(faith.CurrentFaithLevel(), 8);
    EXPECT_EQ(faith.FaithTotal(), 77);
    EXPECT_EQ(Text(FaithStore::kLastDayKey), "2026-12-23 00:00:00");
    // An unreadable day starts a new one: the pops (repaired first) are cleared.
    EXPECT_EQ(Text(FaithStore::kDailyKey), "");
    // Adding to the cleared day shows that the list is rebuilt with its full eight slots and that
    // the turn starts at the first.
    faith.AddFaithDaily(5, FaithType::Level);
    EXPECT_EQ(Text(FaithStore::kDailyKey), "5,0,0,0,0,0,0,0");
}

TEST(FaithDataConfigTest, APackagedRecordLoadsAndABrokenOneTurnsTheTreeOff) {
    std::optional<FaithDataConfig> config = FaithDataConfig::Load(kConfigFile);
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->LevelCount(), 8);
    EXPECT_EQ(config->LuckyCardList.size(), 12u);
    EXPECT_EQ(config->Task.SignInList.size(), 7u);

    std::vector<std::string> errors;
    // Two things are wrong at once: no levels, and more level pops than pops in all. The text is
    // passed in directly, and the name serves to label the errors.
    EXPECT_FALSE(FaithDataConfig::Parse(R"({"FaithLevelList": [], "PopNumMax": 1,
        "PopNumFaith": 2})",
                                        "broken.json", &errors));
    EXPECT_THAT(errors.front(), HasSubstr("broken.json"));
}

TEST(FaithTreeTest, AFullGrownTreeShowsTheViewOfItsCard) {
    // Ids from 5001 map to id - 4999, so 5012 gives 13. Ids from 6001 map to id - 5995, so 6001
    // shares view 6 with 5005. Both 0 and an unknown id fall back to view 2.
    const std::pair<int, int> cases[] = {{5001, 2}, {5005, 6}, {5012, 13}, {6001, 6},
                                         {6003, 8}, {0, 2},    {7000, 2}};
    for (auto [card, view] : cases) {
        EXPECT_EQ(FaithTree::ViewForCard(card), view) << card;
    }
}

// Runs the manager with a loaded scene and its faith screen. Tests put their faith and level in
// place before calling Open, since opening the screen is what sets a due level-up going.
class FaithScreenTest : public FaithWorld {
protected:
    void SetUp() override {
        Load("Plain");
        faith.LoadFaithData();
    }
    FaithPanel& Open() {
        faith.ShowFaithPanel(&Scene(), false);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a reference.
        EXPECT_NE(faith.Panel(), nullptr);
        return *faith.Panel();
    }
};

TEST_F(FaithScreenTest, ALevelUpPaysItsGiftBoxAndAChainedLevelWaitsForTheBox) {
    faith.SetFaithTotal(50 + 80 + 10);  // levels 1 and 2 at once
    // Read before the screen opens, as the gift box adds to it during the run.
    const int diamonds = data.Diamond();
    FaithPanel& panel = Open();
    EXPECT_TRUE(faith.InFaithPanel());
    Run(2.0f);
    EXPECT_EQ(faith.CurrentFaithLevel(), 2);
    RewardDialog& reward = Dialog<RewardDialog>();
    ASSERT_TRUE(reward.IsShown());
    EXPECT_GT(data.Diamond(), diamonds) << "the box's diamonds are paid";
    EXPECT_EQ(faith.CurrentFaithLevel(), 2) << "the second level waits for the box to close";

    // Closing the box releases the second level-up: 140 - 50 = 90 was left after the first, and 90
    // - 80 = 10 remains after this one.
    Tap(reward.BtOK);
    Run(4.0f);
    EXPECT_EQ(faith.CurrentFaithLevel(), 3);
    EXPECT_EQ(faith.FaithTotal(), 10);
    EXPECT_EQ(panel.LevelText->text, "LV3");
    // Level 3 costs 120, of which 10 are already there.
    EXPECT_EQ(panel.TipText->text, "It's still 110 to reach level 4.");
}

TEST_F(FaithScreenTest, ALevelUpThatEndsAfterTheScreenClosedStillPaysAndLeavesItStill) {
    store.SetInt(FaithStore::kLevelKey, 5);
    faith.SetFaithTotal(200);
    FaithPanel& panel = Open();
    Run(0.2f);  // the tree is growing into the swaying tree of level 6
    Tap(panel.BtBack);
    EXPECT_FALSE(panel.IsShown());
    // Long enough for the interrupted level-up to finish without its screen; level and gift box
    // must not depend on the panel being shown.
    Run(2.0f);
    EXPECT_EQ(faith.CurrentFaithLevel(), 6);
    RewardDialog& reward = Dialog<RewardDialog>();
    ASSERT_TRUE(reward.IsShown()) << "the box is paid all the same";
    Tap(reward.BtOK);
    Run(5.0f);
    // A tree still swaying on the hidden panel would keep the engine animating and fail here.
    EXPECT_FALSE(engine.IsAnimating());
}

TEST_F(FaithScreenTest, PopsFlyIntoTheTotalAndAFullTreeGivesItsCard) {
    // The pop's 20 lifts the total from 390 to 410, past the 400 that level 8 costs, so this one
    // tap completes the tree.
    store.SetString(FaithStore::kDailyKey, "20,0,0,0,0,0,0,0");
    store.SetInt(FaithStore::kLevelKey, 8);
    faith.SetFaithTotal(390);
    FaithPanel& panel = Open();
    Node* pop = Scene().FindPath("FaithObjectPanel3/Pop0");
    ASSERT_NE(pop, nullptr);
    ASSERT_TRUE(pop->IsVisible());
    Tap(pop->Get<Button>());
    // Checked before any time runs: the total and the emptied slot are written on the tap, and the
    // flight that follows only shows it.
    EXPECT_EQ(faith.FaithTotal(), 410) << "added at once";
    EXPECT_EQ(store.GetString(FaithStore::kDailyKey, ""), "0,0,0,0,0,0,0,0");
    Run(2.0f);
    EXPECT_EQ(faith.TreeStatus(), 1) << "the last level makes the tree full grown";
    EXPECT_FALSE(Dialog<RewardDialog>().IsShown()) << "no gift box for the last level";
    EXPECT_FALSE(panel.TipText->GetNode()->IsActiveSelf());
    // Only 410 - 400 = 10 faith is left, yet the bar is drawn full for a full-grown tree.
    EXPECT_FLOAT_EQ(panel.ProgressImage->fill, 1.0f);
    // The fruit view of the chosen card plays its entry, then its idle loop; the character
    // ends its line the same way.
    Run(4.5f);
    // No card is collected yet, so the choice is 5001, whose view is 2.
    EXPECT_EQ(panel.Tree->ShownView(), 2);
    EXPECT_EQ(panel.Tree->TreeViewIdx(), -1);
    Node* fruitView = panel.Tree->m_treeViewList[2];
    EXPECT_EQ(fruitView->Get<AnimationPlayer>()->Current(), "S8-YingT-DJ");
    EXPECT_FALSE(panel.NpcDialogImage->IsActiveSelf());
    EXPECT_EQ(panel.NpcFigure->GetNode()->Get<AnimationPlayer>()->Current(), "DJ");

    // This tap gives the card: it is unlocked, the status returns to 0 and the tree starts again
    // at level 1, all before the card panel appears.
    Tap(panel.Tree->TreeButton);
    EXPECT_EQ(faith.GetUnlockedCardIDList(), std::vector<int>{5001});
    EXPECT_EQ(faith.TreeStatus(), 0);
    EXPECT_EQ(faith.CurrentFaithLevel(), 1);
    Run(2.0f);
    FaithCardGotPanel& got = *panel.GetCardGotPanel();
    EXPECT_TRUE(got.IsShown());
    EXPECT_EQ(got.CardId(), 5001);
    // Tapping the card sends it off, and the panel counts as shown until the flight ends.
    Tap(got.CardImage);
    Run(1.0f);
    EXPECT_FALSE(got.IsShown()) << "the card flew to the card button";

    Tap(panel.BtBack);
    EXPECT_FALSE(faith.InFaithPanel());
    // Nothing of the closed screen keeps moving, so the screen below can idle.
    Run(5.0f);
    EXPECT_FALSE(engine.IsAnimating());
}

}  // namespace
}  // namespace manna
