// The daily tasks: the chain of a day with its stage claims and stars, questions counted
// once, the extra task of gift level 3, a gift carried over midnight, damaged stored texts
// and an unusable configuration; and the online time that pauses at a reached step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LayoutLoader.h"
#include "engine/Lifetime.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/EnumEventSystem.h"
#include "game/tasks/OnlineManager.h"
#include "game/tasks/TaskConfig.h"
#include "game/tasks/TaskDialog.h"
#include "game/tasks/TaskIcon.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/TaskStore.h"
#include "game/tasks/TasksFeature.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using Keys = TaskStore;
using gametest::BusRecorder;

// Holds the manager under test on top of the world's store, clock and random source. Tests write
// keys straight to the store and call MakeTasks() again to see how a restart reads them.
class TaskWorld : public gametest::GameWorld {
protected:
    void MakeTasks() {
        // make_unique runs before the assignment frees the old manager, so without this reset two
        // managers would exist for a moment over the same store.
        tasks.reset();
        tasks = std::make_unique<TaskManager>(
            store, clock, random, &sdk,
            TaskConfig::Load(std::string(gametest::kAssets) + "/config"));
    }
    // The first value is the task kind. For 101 the chapter, level and question follow; for 103 a
    // flag, 1 for right and 0 for wrong, comes before those three.
    static void Send(EventPayload payload) {
        EnumEventSystem::SendEvent(TaskEvent::TaskDone, std::move(payload));
    }
    // Claims a stage and marks it, as the task dialog does after its star flight.
    void Claim(int ownId) {
        // An ownId is the task id times 1000 plus the stage's cost: 101006 is the stage of task
        // 101 that costs 6. Extra tasks use kExtraOwnBase plus the cost instead.
        std::optional<TaskManager::Claim> claim = tasks->ClaimStage(ownId);
        // A failed ASSERT leaves this helper, not the test that called it; it does keep the empty
        // optional from being dereferenced below.
        ASSERT_TRUE(claim) << ownId;
        tasks->HandleTaskReward(claim->task);
    }
    std::string Text(const char* key) { return store.GetString(key, "<none>"); }
    int Int(const char* key) { return store.GetInt(key, -1); }

    std::unique_ptr<TaskManager> tasks;
};

TEST_F(TaskWorld, ADayOfTheChainWithClaimsAndStars) {
    MakeTasks();
    // First start ever: a new cycle with task 101 at Begin.
    EXPECT_EQ(Text(Keys::kGiftCycleKey), "2026-12-23 00:00:00");
    // Each entry is task, cost and state. The state goes from 0 to 1 when the progress reaches the
    // cost, and to 2 when the stage is claimed.
    EXPECT_EQ(Text(Keys::kTaskStatusKey), "101_6_0;101_15_0;101_30_0;");

    struct Step {
        const char* what;
        std::function<void()> act;
        // The expected store contents after act. They build on the rows before, so rows cannot be
        // reordered or dropped alone.
        int taskId;
        const char* states;
        int progress;
        int star;
        int giftLevel;
    };
    const int diamonds = data.Diamond();
    // The star column adds up across rows: 1 from stage 6 and 2 from stage 15 make the 3 that gift
    // level 1 uses up, leaving 0. The 3 from stage 30 then stay, short of level 2.
    std::vector<Step> steps = {
        {"six right answers",
         [] {
             // Six different questions, since a repeated one would not count: o = 3 is level 1
             // question 3, o = 4 is level 2 question 1.
             for (int o = 1; o <= 6; ++o) {
                 Send({101, 1, 1 + (o - 1) / 3, 1 + (o - 1) % 3});
             }
         },
         101, "101_6_1;101_15_0;101_30_0;", 6, 0, 0},
        {"a wrong-sized event counts nothing",
         [] {
             Send({101, 1, 1});
         },
         101, "101_6_1;101_15_0;101_30_0;", 6, 0, 0},
        {"another kind counts nothing", [] { Send({102}); }, 101, "101_6_1;101_15_0;101_30_0;", 6,
         0, 0},
        {"claim stage 6 (1 star)", [this] { Claim(101006); }, 101, "101_6_2;101_15_0;101_30_0;", 6,
         1, 0},
        {"24 more right answers",
         [] {
             // Chapters 2 to 4, so nothing repeats the six questions of chapter 1: o = 1 gives
             // 2_1_2, o = 12 gives 3_1_1, o = 24 gives 4_1_1. 6 + 24 = 30 reaches both open stages
             // at once.
             for (int o = 1; o <= 24; ++o) {
                 Send({101, 2 + o / 12, 1 + (o / 3) % 4, 1 + o % 3});
             }
         },
         101, "101_6_2;101_15_1;101_30_1;", 30, 1, 0},
        {"claim 15 (2 stars: level 1, 0 left)", [this] { Claim(101015); }, 101,
         "101_6_2;101_15_2;101_30_1;", 30, 0, 1},
        {"claim 30: the chain moves to 102", [this] { Claim(101030); }, 102,
         "102_2_0;102_4_0;102_8_0;", 0, 3, 1},
        {"two levels",
         [] {
             Send({102});
             Send({102});
         },
         102, "102_2_1;102_4_0;102_8_0;", 2, 3, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Int(Keys::kTaskIdKey), step.taskId);
        EXPECT_EQ(Text(Keys::kTaskStatusKey), step.states);
        EXPECT_EQ(Int(Keys::kTaskDataKey), step.progress);
        EXPECT_EQ(Int(Keys::kStarKey), step.star);
        EXPECT_EQ(Int(Keys::kGiftLevelKey), step.giftLevel);
    }
    // Stage diamonds (10 + 15 + 25) were paid; they counted toward nothing (task 101 then).
    EXPECT_EQ(data.Diamond(), diamonds + 50);
    // 1 stands for a gift that is reached and not yet opened; the midnight test below stores the
    // same value to set that up.
    EXPECT_EQ(Int(Keys::kGiftStatusKey), 1);
    // A restart rebuilds the same stages from the store.
    MakeTasks();
    ASSERT_EQ(tasks->GetCurrentTaskList().size(), 3u);
    // The stored 102_2_1 comes back as Done and 102_8_0 as Begin.
    EXPECT_TRUE(tasks->GetCurrentTaskList()[0].IsDone());
    EXPECT_EQ(tasks->GetCurrentTaskList()[2].Status, TaskStatus::Begin);
}

TEST_F(TaskWorld, AQuestionCountsOnceForRightAnswersAndStreaks) {
    MakeTasks();
    Send({101, 3, 2, 1});
    Send({101, 3, 2, 1});  // the level replayed
    Send({101, 13, 2, 1});
    EXPECT_EQ(Int(Keys::kTaskDataKey), 2);
    // A counted question is stored as chapter_level_question after a semicolon. The replay added
    // neither an entry nor progress.
    EXPECT_EQ(Text(Keys::kTaskDataContentKey), ";3_2_1;13_2_1");
    // Chapter 1 level 2 question 1 is not 11_2_1 or 13_2_1.
    Send({101, 1, 2, 1});
    EXPECT_EQ(Int(Keys::kTaskDataKey), 3);

    // The streak task, stages 3, 6 and 10.
    store.SetInt(Keys::kTaskIdKey, 103);
    store.SetString(Keys::kTaskStatusKey, "103_3_0;103_6_0;103_10_0;");
    store.SetInt(Keys::kTaskDataKey, 0);
    store.SetString(Keys::kTaskDataContentKey, "");
    // The new manager takes up the task written to the store, which spares the test playing the
    // chain up to 103.
    MakeTasks();
    for (int o = 1; o <= 3; ++o) {
        Send({103, 1, 1, 1, o});
    }
    EXPECT_EQ(Text(Keys::kTaskStatusKey), "103_3_1;103_6_0;103_10_0;");
    Send({103, 0, 1, 2, 1});  // wrong: the streak starts again
    // A wrong answer clears the progress but not the record of counted questions, so the replay
    // below adds nothing and two new questions give 2.
    EXPECT_EQ(Int(Keys::kTaskDataKey), 0);
    Send({103, 1, 1, 1, 1});  // replayed, already counted
    Send({103, 1, 1, 2, 2});
    Send({103, 1, 1, 2, 3});
    EXPECT_EQ(Int(Keys::kTaskDataKey), 2);
    // The stage of cost 3 stays at 1 although the streak that reached it was broken.
    EXPECT_EQ(Text(Keys::kTaskStatusKey), "103_3_1;103_6_0;103_10_0;");
}

TEST_F(TaskWorld, GiftLevelThreeOpensOneExtraTaskForTheCycle) {
    MakeTasks();
    // Level 2 reached, 5 stars toward level 3 (6 needed).
    store.SetInt(Keys::kGiftLevelKey, 2);
    // No MakeTasks() follows: AddStar() works from the level and stars in the store at the time of
    // the call.
    store.SetInt(Keys::kStarKey, 5);
    // Listens before AddStar(), because the refresh is sent during that call.
    BusRecorder refreshes;
    Subscription sub = EnumEventSystem::Subscribe(
        TaskEvent::TaskRefresh, EventListener::Bind(&refreshes, &BusRecorder::On));
    EXPECT_FALSE(tasks->ExtraIsVisble());
    EXPECT_TRUE(tasks->AddStar(3));
    // 5 + 3 = 8 stars, less the 6 that level 3 takes.
    EXPECT_EQ(Int(Keys::kStarKey), 2);  // only the excess is kept
    EXPECT_EQ(Int(Keys::kGiftLevelKey), 3);
    const int extra = Int(Keys::kExtraIdKey);
    // Any of the ids 201 to 204 will do, so the steps below take the id and cost from the task
    // itself.
    EXPECT_GE(extra, 201);
    EXPECT_LE(extra, 204);
    ASSERT_TRUE(tasks->GetCurrentExtra());
    EXPECT_EQ(tasks->GetCurrentExtra()->ID, extra);
    ASSERT_EQ(refreshes.payloads.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(refreshes.payloads[0][0]), -2);

    // Done by its own kind (spending counts the amount), claimed once.
    const int cost = tasks->GetCurrentExtra()->Cost;
    // Each event is worth one step whatever the kind: 202 adds up the amount spent, here one
    // diamond, and the others count the event.
    for (int i = 0; i < cost; ++i) {
        Send({extra, extra == 202 ? -1 : 0});
    }
    EXPECT_EQ(Int(Keys::kExtraStatusKey), 1);
    Claim(TaskManager::kExtraOwnBase + cost);
    EXPECT_EQ(Int(Keys::kExtraStatusKey), 2);
    EXPECT_TRUE(tasks->GetCurrentExtra()->IsGot());
    // The kind stays for the cycle.
    MakeTasks();
    ASSERT_TRUE(tasks->GetCurrentExtra());
    EXPECT_EQ(tasks->GetCurrentExtra()->ID, extra);
    EXPECT_TRUE(tasks->GetCurrentExtra()->IsGot());
}

TEST_F(TaskWorld, AGiftReachedAndNotOpenedCarriesOverMidnight) {
    MakeTasks();
    store.SetInt(Keys::kGiftLevelKey, 2);
    store.SetInt(Keys::kGiftStatusKey, 1);
    store.SetInt(Keys::kTaskIdKey, 102);
    store.SetString(Keys::kTaskStatusKey, "102_2_1;102_4_0;102_8_0;");
    // Five seconds into the next day. The cycle changes in the explicit CheckGiftCycle() call
    // below, which moves the reached level 2 to its own key.
    clock.Set(DateTime{2026, 12, 24, 0, 0, 5});
    tasks->CheckGiftCycle();
    EXPECT_EQ(Int(Keys::kWillGotGiftLevelKey), 2);
    EXPECT_TRUE(tasks->CanGotGift());
    // While it waits play counts nothing.
    EnumEventSystem::SendEvent(TaskEvent::TaskDone, EventPayload{102});
    EXPECT_EQ(Int(Keys::kTaskDataKey), 0);

    // Opening the gift draws at random; a fixed seed gives the same draws on every run.
    random.Seed(7);
    // Read before OpenGift(), which pays the goods itself as well as listing them.
    const int diamonds = data.Diamond();
    const int hints = data.PropHint();
    TaskManager::GiftOpening gift = tasks->OpenGift();
    EXPECT_TRUE(gift.isNewDay);
    EXPECT_EQ(gift.level, 2);
    // Level 2: 30..59 diamonds, an extra time (a delete-answer prop here) and a hint.
    ASSERT_EQ(gift.GoodsMap.size(), 3u);
    EXPECT_EQ(gift.GoodsMap[0].GoodsId, 2001);
    EXPECT_GE(gift.GoodsMap[0].GoodsNum, 30);
    EXPECT_LT(gift.GoodsMap[0].GoodsNum, 60);
    EXPECT_EQ(data.Diamond(), diamonds + gift.GoodsMap[0].GoodsNum);
    EXPECT_EQ(data.PropHint(), hints + 1);
    // The new cycle starts at task 101 today.
    EXPECT_EQ(Text(Keys::kGiftCycleKey), "2026-12-24 00:00:00");
    EXPECT_EQ(Int(Keys::kTaskIdKey), 101);
    EXPECT_EQ(Int(Keys::kGiftLevelKey), 0);
    EXPECT_EQ(Int(Keys::kWillGotGiftLevelKey), 0);
    EXPECT_FALSE(tasks->CanGotGift());

    // Without a reached gift the next day resets at once.
    clock.Set(DateTime{2026, 12, 25, 8, 0, 0});
    // The gift was opened and the level is 0 again, so nothing is left to carry over and the cycle
    // moves to the new date.
    tasks->CheckGiftCycle();
    EXPECT_EQ(Text(Keys::kGiftCycleKey), "2026-12-25 00:00:00");
    EXPECT_EQ(Int(Keys::kWillGotGiftLevelKey), 0);
}

TEST_F(TaskWorld, RandomAmountsAndCountTexts) {
    MakeTasks();
    // Goods id, lowest amount and an upper bound that is not drawn itself: 5 to 9 can come out,
    // though the text reads "5-10".
    TaskRewardItem item{2001, 5, 10, false};
    for (int i = 0; i < 200; ++i) {
        int n = tasks->DrawAmount(item);
        ASSERT_GE(n, 5);
        ASSERT_LT(n, 10);
    }
    EXPECT_EQ(item.GetCountString(), "5-10");
    // An upper bound below the lowest amount gives the lowest amount, and with a bound of 0 the
    // text shows a single number.
    EXPECT_EQ(tasks->DrawAmount({2001, 5, 3, false}), 5);
    EXPECT_EQ((TaskRewardItem{1002, 2, 0, true}).GetCountString(), "2");
    Task t;
    t.ID = 202;
    t.Cost = 60;
    EXPECT_EQ(t.GetTextId(), 64);
    EXPECT_EQ(t.GetDesc(), "Spend 60 diamonds");
}

TEST(TaskDialogTime, CountdownTexts) {
    // 3725 = 1 * 3600 + 2 * 60 + 5. Below an hour the hours part is left out.
    EXPECT_EQ(TaskDialog::FormatToTime(3725), "01:02:05");
    EXPECT_EQ(TaskDialog::FormatToTime(65), "01:05");
    EXPECT_EQ(TaskDialog::FormatToTime(5), "00:05");
    // Hours run on past 23 instead of wrapping to a new day.
    EXPECT_EQ(TaskDialog::FormatToTime(86401), "24:00:01");
}

TEST_F(TaskWorld, SecondsToMidnightCountTheLastOne) {
    MakeTasks();
    clock.Set(DateTime{2026, 12, 23, 23, 59, 50});
    // Ten seconds lie between 23:59:50 and midnight; the result is one more.
    EXPECT_EQ(tasks->GetTodayTime(), 11);
}

TEST_F(TaskWorld, DamagedStoredTextsRebuildTheChainKeepingClaims) {
    LogCapture log;
    MakeTasks();
    store.SetInt(Keys::kTaskIdKey, 101);
    // 16 is past the costs 6 and 15 and short of 30. The rebuilt states follow from this number,
    // not from the damaged text.
    store.SetInt(Keys::kTaskDataKey, 16);
    store.SetInt(Keys::kStarKey, 2);
    // The second entry has a state that is not a number and the third has no fields at all.
    store.SetString(Keys::kTaskStatusKey, "101_6_2;101_15_x;garbage");
    store.SetString(Keys::kTaskDataContentKey, ";1_1_1;1_1_2");
    MakeTasks();
    // Reached stages count as claimed, the rest is counted again; stars stay.
    EXPECT_EQ(Text(Keys::kTaskStatusKey), "101_6_2;101_15_2;101_30_0;");
    EXPECT_EQ(Text(Keys::kTaskDataContentKey), "");
    EXPECT_EQ(Int(Keys::kStarKey), 2);
    EXPECT_TRUE(log.Count("[TaskManager:LoadData]") > 0);
}

TEST_F(TaskWorld, AnUnusableConfigurationTurnsTheTasksOff) {
    LogCapture log;
    std::vector<std::string> errors;
    // The task list is empty and the second text is not valid JSON.
    TaskConfig config = TaskConfig::Parse(R"({"taskInfoList": []})", "{", &errors);
    EXPECT_FALSE(config.Usable());
    EXPECT_FALSE(errors.empty());
    // The fixture's own tasks stays null in this test, so no other manager of it can answer the
    // event below.
    TaskManager off(store, clock, random, &sdk, config);
    EXPECT_FALSE(off.Enabled());
    EnumEventSystem::SendEvent(TaskEvent::TaskDone, EventPayload{101, 1, 1, 1});
    // A working manager writes this key at its first start, so its absence shows that no cycle
    // began.
    EXPECT_FALSE(store.HasKey(Keys::kGiftCycleKey));
    EXPECT_TRUE(log.Count("daily tasks are off") > 0);
}

class OnlineWorld : public gametest::GameWorld {
protected:
    // Two steps, at 300 and 600 seconds of online time.
    OnlineManager online{store, clock, OnlineConfig::Parse(R"({"OnlineRewards": [
        {"OnlineTime": 300, "RewardGoods": [{"GoodsId": 2001, "GoodsNum": 20}]},
        {"OnlineTime": 600, "RewardGoods": [{"GoodsId": 1002, "GoodsNum": 1}]}]})")};
    // Declared after online and therefore destroyed before it, so the scope ends while the manager
    // still exists.
    ActionScope screen;
};

TEST_F(OnlineWorld, TimePausesAtAReachedStepUntilItIsCollected) {
    online.StartAddOnlineTime(screen);
    Run(250);
    EXPECT_EQ(store.GetInt(OnlineStore::kCountKey, -1), 250);
    // The screen is left at 250 and opened again the same day.
    screen.Reset();
    // No screen is open during these 20 seconds, so the count is still 250 afterwards.
    Run(20);
    ActionScope again;
    online.StartAddOnlineTime(again);
    EXPECT_EQ(online.OnlineTime, 250);
    // 250 + 100 would be 350, but the count stops at the uncollected step of 300.
    Run(100);
    EXPECT_EQ(online.OnlineTime, 300);
    EXPECT_TRUE(online.CurrentCanReward);
    Run(60);
    EXPECT_EQ(online.OnlineTime, 300);

    const int diamonds = data.Diamond();
    // Collecting marks the step and hands back its goods; AddDrop() then adds them. The total of
    // 20 shows they were paid once.
    std::vector<GoodsInfo> goods = online.SetOnlineRewardCollected(0);
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_TRUE(OnlineManager::AddDrop(goods[0]));
    EXPECT_EQ(data.Diamond(), diamonds + 20);
    EXPECT_EQ(store.GetInt(OnlineStore::CollectKey(0), -1), 1);
    Run(300);
    EXPECT_EQ(online.OnlineTime, 600);
    online.SetOnlineRewardCollected(1);
    Run(30);
    EXPECT_EQ(online.OnlineTime, 600);  // past the last step nothing counts

    // A later day starts from 0 with nothing collected.
    clock.Set(DateTime{2026, 12, 24, 9, 0, 0});
    ActionScope tomorrow;
    // No time runs between setting the clock and the checks below, so this call itself must clear
    // the old day.
    online.StartAddOnlineTime(tomorrow);
    EXPECT_EQ(online.OnlineTime, 0);
    EXPECT_EQ(online.currentLevel, 0);
    EXPECT_EQ(store.GetInt(OnlineStore::CollectKey(0), -1), 0);
}

}  // namespace
}  // namespace manna

namespace manna {
namespace {

class TaskIconWorld : public TaskWorld {
protected:
    TaskIcon& PlaceIcon() {
        // The layout is built from registered components, and the scene must be loaded before a
        // node can be added to it.
        TasksFeature::RegisterLayoutComponents();
        Load("Plain");
        LayoutLoader::Result built = LayoutLoader::instance->Instantiate(TaskIcon::kLayout);
        // EXPECT and not ASSERT, which needs a function returning void.
        EXPECT_TRUE(built) << built.error;
        Node& added = Scene().AddChild(std::move(built.root));
        return *added.Get<TaskIcon>();
    }
};

TEST_F(TaskIconWorld, TheBadgeCountsClaimableStagesAndADoneExtraTask) {
    MakeTasks();
    TaskIcon& icon = PlaceIcon();
    EXPECT_FALSE(icon.CountImageGO->IsActiveSelf());
    // Six right answers and nine more: two stages of 101 are Done.
    for (int o = 1; o <= 15; ++o) {
        // Fifteen different questions: o = 3 gives level 2 question 1. They reach the costs 6 and
        // 15 but not 30.
        Send({101, 1, 1 + o / 3, 1 + o % 3});
    }
    EnumEventSystem::SendEvent(TaskEvent::TaskIconInit, EventPayload{1});
    EXPECT_TRUE(tasks->InGame);
    ASSERT_TRUE(icon.CountImageGO->IsActiveSelf());
    EXPECT_EQ(icon.CountText->text, "2");
    EXPECT_TRUE(icon.isShowTaskScale);
    // Gift level 3 with a Done extra task adds one.
    store.SetInt(TaskStore::kGiftLevelKey, 2);
    store.SetInt(TaskStore::kStarKey, 5);
    // 5 + 1 = 6 stars, just enough for level 3, which opens the extra task.
    tasks->AddStar(1);
    const int extra = store.GetInt(TaskStore::kExtraIdKey, 0);
    for (int i = 0; i < tasks->GetCurrentExtra()->Cost; ++i) {
        Send({extra, -1});
    }
    EXPECT_EQ(icon.CountText->text, "3");
    // Claimed, the badge goes and the pulsing stops.
    for (int cost : {6, 15}) {
        // Gives the own ids 101006 and 101015. Stage 30 is still at Begin and was not part of the
        // badge's count.
        Claim(101000 + cost);
    }
    Claim(TaskManager::kExtraOwnBase + tasks->GetCurrentExtra()->Cost);
    EXPECT_FALSE(icon.CountImageGO->IsActiveSelf());
    EXPECT_FALSE(icon.isShowTaskScale);
}

}  // namespace
}  // namespace manna
