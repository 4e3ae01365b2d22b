// The home screen: a later visit, the level label, Play, the side buttons features register
// and the return from the background.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/KeyEvent.h"
#include "engine/Text.h"
#include "game/ads/AdsFeature.h"
#include "game/ads/NoAdsDialog.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventKeys.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/core/QuitDialog.h"
#include "game/home/HomeFeature.h"
#include "game/home/NoLevelDialog.h"
#include "game/home/StartManager.h"
#include "game/play/GameHead.h"
#include "game/play/PlayFeature.h"
#include "game/rewards/LuckyWheelConfig.h"
#include "game/rewards/LuckyWheelDialog.h"
#include "game/rewards/LuckyWheelManager.h"
#include "game/rewards/RewardsFeature.h"
#include "game/settings/SettingDialog.h"
#include "support/GameWorld.h"

namespace manna::gametest {
namespace {

class StartScreenTest : public GameWorld {
protected:
    StartScreenTest() {
        PlayFeature::RegisterLayoutComponents();
        PlayFeature::RegisterScenes(engine.Scenes());
        HomeFeature::RegisterScenes(engine.Scenes());
        // Not the first visit of the process: no loading view; today's reward is claimed.
        data.MainToStart = true;
        data.SetGuideNormal(true);
        data.SetDialyRewarded(1);
        data.SetDialyRewardedTime("2026-12-23 00:00:00");
    }
    ~StartScreenTest() override { HomeEntries::Clear(); }
    StartManager& Home() { return *Part<StartManager>(); }
    Node& Named(const char* name) { return *Scene().Find(name); }
    Button* ButtonNamed(const char* name) { return Named(name).Get<Button>(); }
    // After the wheel that opens by itself (today's reward is claimed) is closed.
    void LoadHome() {
        Load("Start");
        Run(0.1f);
        Dialog<LuckyWheelDialog>().Hide();
    }

    // The wheel the home screen offers every day.
    LuckyWheelManager wheel{
        store, clock,
        LuckyWheelConfig::Load(std::string(kAssets) + "/config/LuckyWheelConfig.json")};
};

// Every side button of the home layout, none of them the screen's own.
const char* const kSideButtons[] = {
    "BtLuckyWheel",   "BtNoAds", "BtChallenge", "BtInfiniteMode", "BtCollect",  "BtAchievemet",
    "BtOnlineReward", "BtFaith", "BtTask",      "BtLinkora",      "BtMoreGames"};

TEST_F(StartScreenTest, ALaterVisitShowsTheHomeAtOnceAndFollowsTheLevelContent) {
    Load("Start");
    EXPECT_TRUE(Home().HomePart->IsVisible());
    EXPECT_FALSE(Home().LoadingPart->IsVisible());
    EXPECT_EQ(Home().TextLevel->text, "Level 1");
    std::vector<std::string> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "login:open"), 0);
    // No feature registered a side button: each is hidden, even those the layout shows.
    for (const char* name : kSideButtons) {
        EXPECT_FALSE(Named(name).IsVisible()) << name;
    }
    EXPECT_FALSE(Home().TestButton->GetNode()->IsVisible());
    EXPECT_TRUE(Home().BtPlay->GetNode()->IsVisible());
    EXPECT_TRUE(Home().BtAvatar->GetNode()->IsVisible());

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

TEST_F(StartScreenTest, RegisteredSideButtonsShowRefreshAndOpenWhatTheirFeaturesSay) {
    RewardsFeature::RegisterHomeEntries(wheel);
    AdsFeature::RegisterHomeEntries();
    // A feature still to come, whose button shows only while it says so.
    bool challengeOpen = true;
    int challengeRefreshes = 0;
    std::vector<Node*> challengeTaps;
    HomeEntries::Register(
        {"BtChallenge", [&] { return challengeOpen; }, [&](Node&) { ++challengeRefreshes; },
         [&](const HomeEntries::Screen& screen) { challengeTaps.push_back(&screen.root); }});
    LoadHome();
    for (const char* name : kSideButtons) {
        bool registered = HomeEntries::Find(name) != nullptr;
        EXPECT_EQ(Named(name).IsVisible(), registered) << name;
    }
    EXPECT_EQ(challengeRefreshes, 1);
    EXPECT_EQ(Named("TextNoAds").Get<Text>()->text, GameUi::TextByKey(NoAdsDialog::kTitleTextKey));
    EXPECT_EQ(Named("TextWheel").Get<Text>()->text, GameUi::TextByKey("wheel_2"));
    EXPECT_EQ(Named("WheelFreeText").Get<Text>()->text, GameUi::TextByKey("wheel_1"));
    // A new player's first spin is free.
    EXPECT_TRUE(Named("WheelFreeObject").IsVisible());
    EXPECT_FALSE(Named("WheelVideoObject").IsVisible());

    Tap(ButtonNamed("BtChallenge"));
    EXPECT_EQ(challengeTaps, std::vector<Node*>{&Scene()});

    journal.Clear();
    Tap(ButtonNamed("BtNoAds"));
    EXPECT_EQ(Events(), std::vector<std::string>{"login:click:noads"});
    EXPECT_TRUE(Dialog<NoAdsDialog>().IsShown());
    Dialog<NoAdsDialog>().Hide();

    // The wheel opens without a sound or an event, not as the automatic one; once its offer
    // changes it redraws the badges.
    journal.Clear();
    Tap(ButtonNamed("BtLuckyWheel"));
    LuckyWheelDialog& dialog = Dialog<LuckyWheelDialog>();
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_FALSE(dialog.m_bAuto);
    EXPECT_TRUE(Events().empty());
    wheel.SetWheelState(WheelState::Free);
    ASSERT_TRUE(dialog.refreshHomeButton);
    dialog.refreshHomeButton();
    EXPECT_FALSE(Named("WheelFreeObject").IsVisible());
    EXPECT_TRUE(Named("WheelVideoObject").IsVisible());
    EXPECT_EQ(challengeRefreshes, 2);

    // A feature that says its button is off hides it at the next visit.
    challengeOpen = false;
    LoadHome();
    EXPECT_FALSE(Named("BtChallenge").IsVisible());
    EXPECT_TRUE(Named("BtLuckyWheel").IsVisible());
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

    // Over an open dialog Back is that dialog's close, not the quit prompt; Enter presses
    // its default, and with none (Go would leave the game) nothing, not Play behind it.
    NoLevelDialog& none = Dialog<NoLevelDialog>();
    none.Show();
    Run(1.0f);
    engine.Key(KeyEvent{Key::Enter, false, false, false});
    engine.Scenes().ApplyPending();
    EXPECT_TRUE(none.IsShown());
    EXPECT_EQ(engine.Scenes().CurrentName(), "Start");
    EXPECT_TRUE(OpenedUrls().empty());
    back();
    EXPECT_FALSE(none.IsShown());
    EXPECT_FALSE(quit->IsShown());

    // The settings of the head bar close with Back like any other dialog.
    Tap(Part<GameHead>()->BtSetting);
    SettingDialog* settings = Part<SettingDialog>();
    ASSERT_TRUE(settings && settings->IsShown());
    Run(1.0f);
    back();
    EXPECT_FALSE(settings->IsShown());
    EXPECT_FALSE(quit->IsShown());
}

}  // namespace
}  // namespace manna::gametest
