// The home screen: a later visit, the level label, Play and the return from the background.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/KeyEvent.h"
#include "engine/Text.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventKeys.h"
#include "game/core/QuitDialog.h"
#include "game/home/HomeScreens.h"
#include "game/home/NoLevelDialog.h"
#include "game/home/StartManager.h"
#include "game/play/PlayScreens.h"
#include "game/rewards/LuckyWheelDialog.h"
#include "game/rewards/RewardsScreens.h"
#include "support/GameWorld.h"

namespace manna::gametest {
namespace {

class StartScreenTest : public GameWorld {
protected:
    StartScreenTest() {
        PlayScreens::RegisterLayoutComponents();
        PlayScreens::RegisterScenes(engine.Scenes());
        RewardsScreens::RegisterLayoutComponents();
        HomeScreens::RegisterScenes(engine.Scenes());
        // Not the first visit of the process: no loading view; today's reward is claimed.
        data.MainToStart = true;
        data.SetGuideNormal(true);
        data.SetDialyRewarded(1);
        data.SetDialyRewardedTime("2026-12-23 00:00:00");
    }
    StartManager& Home() { return *Part<StartManager>(); }
};

TEST_F(StartScreenTest, ALaterVisitShowsTheHomeAtOnceAndFollowsTheLevelContent) {
    Load("Start");
    EXPECT_TRUE(Home().HomePart->IsVisible());
    EXPECT_FALSE(Home().LoadingPart->IsVisible());
    EXPECT_EQ(Home().TextLevel->text, "Level 1");
    std::vector<std::string> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "login:open"), 0);
    // Features still to come keep their buttons hidden.
    for (Button* button : {Home().BtChallenge, Home().BtInfiniteMode, Home().BtCollect,
                           Home().BtAchievemet, Home().BtLinkora, Home().TestButton}) {
        EXPECT_FALSE(button->GetNode()->IsVisible()) << button->GetNode()->Name();
    }

    // A level pack that finished loading refreshes the label; without content it stays.
    SetCursor(1, 3);
    EnumEventSystem::SendEvent(EnumEvent::LevelAsset);
    EXPECT_EQ(Home().TextLevel->text, "Level 3");
    SetCursor(999, 1);
    EnumEventSystem::SendEvent(EnumEvent::LevelAsset);
    EXPECT_EQ(Home().TextLevel->text, "Level 3");
}

TEST_F(StartScreenTest, PlayGoesToChapterPlayOnlyWhileThereIsALevelToPlay) {
    Load("Start");
    Run(0.5f);
    // The wheel opened by itself (today's reward is claimed); the player closes it.
    ASSERT_TRUE(Dialog<LuckyWheelDialog>().IsShown());
    Dialog<LuckyWheelDialog>().Hide();
    // Every chapter finished: the no-more-levels dialog, and the player stays home.
    SetCursor(data.MaxChapter() + 1, 1);
    Tap(Home().BtPlay);
    Run(1.0f);
    EXPECT_EQ(engine.Scenes().CurrentName(), "Start");
    EXPECT_TRUE(Dialog<NoLevelDialog>().IsShown());
    Dialog<NoLevelDialog>().Hide();

    // Without level content the tap does nothing more.
    SetCursor(1, 1);
    const LevelConfig* levels = data.LevelAsset;
    data.LevelAsset = nullptr;
    Tap(Home().BtPlay);
    Run(1.0f);
    EXPECT_EQ(engine.Scenes().CurrentName(), "Start");
    data.LevelAsset = levels;

    Tap(Home().BtPlay);
    EXPECT_FALSE(Home().BtPlay->interactable);
    Run(0.5f);
    EXPECT_EQ(engine.Scenes().CurrentName(), "Start");
    Run(0.2f);
    EXPECT_EQ(engine.Scenes().CurrentName(), "Main");
}

TEST_F(StartScreenTest, ReturningFromTheBackgroundResumesPlay) {
    BusRecorder pauses;
    EnumEventSystem::RegisterEvent(EnumEvent::PlayPause,
                                   EventListener::Bind(&pauses, &BusRecorder::On));
    StartManager::OnApplicationPause(false);
    EXPECT_TRUE(pauses.payloads.empty()) << "no home screen: nothing to resume";
    Load("Start");
    StartManager::OnApplicationPause(true);
    EXPECT_TRUE(pauses.payloads.empty());
    StartManager::OnApplicationPause(false);
    ASSERT_EQ(pauses.payloads.size(), 1u);
    EXPECT_TRUE(pauses.payloads[0].empty());
    EnumEventSystem::UnRegisterEvent(EnumEvent::PlayPause,
                                     EventListener::Bind(&pauses, &BusRecorder::On));
}

}  // namespace
}  // namespace manna::gametest

namespace manna::gametest {
namespace {

TEST_F(StartScreenTest, BackClosesTheTopDialogAndOtherwiseAsksToLeave) {
    Load("Start");
    Run(1.0f);
    auto back = [this] { engine.Key(KeyEvent{Key::Escape, false, false, false}); };
    // The lucky wheel opened by itself: Back is its close.
    ASSERT_TRUE(Part<LuckyWheelDialog>() && Part<LuckyWheelDialog>()->IsShown());
    back();
    EXPECT_FALSE(Part<LuckyWheelDialog>()->IsShown());
    back();
    QuitDialog* quit = Part<QuitDialog>();
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->IsShown());
    Run(1.0f);  // its buttons pop in
    back();     // No
    EXPECT_FALSE(quit->IsShown());

    // Over an open dialog Back is that dialog's close, not the quit prompt.
    NoLevelDialog& none = Dialog<NoLevelDialog>();
    none.Show();
    Run(1.0f);
    back();
    EXPECT_FALSE(none.IsShown());
    EXPECT_FALSE(quit->IsShown());
}

}  // namespace
}  // namespace manna::gametest
