/*
 * Drives the shared dialogs, the flying gold, the breathing effect and the stack of open dialogs
 * through game time that moves only when a test steps it. A dialog is built from its layout under
 * `scene`, shown, stepped with Run and tapped through its buttons. Results are read from node
 * state, the player store, the journal and two recorders, one for the header and one for pause
 * events. Engine systems are reached through static instance pointers, so the fixture sets them
 * before a layout loads and resets them after the scene is gone. The last tests cover which dialog
 * gets Back, Escape and Enter, and when the header's counter is drawn above a dialog.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/KeyEvent.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/NullAudio.h"
#include "engine/Scheduler.h"
#include "engine/ScreenContext.h"
#include "engine/Text.h"
#include "engine/TweenSystem.h"
#include "game/core/AudioManager.h"
#include "game/core/BreathObject.h"
#include "game/core/CoreDialogs.h"
#include "game/core/CoreFeature.h"
#include "game/core/DataManager.h"
#include "game/core/DialogOpeners.h"
#include "game/core/DialogStack.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/ExtraTime.h"
#include "game/core/GoldFly.h"
#include "game/core/HeaderView.h"
#include "game/core/HomeEntries.h"
#include "game/core/LanguageManager.h"
#include "game/core/LoadingDialog.h"
#include "game/core/QuitDialog.h"
#include "game/core/RewardDialog.h"
#include "game/core/SdkManager.h"
#include "game/core/TipsDialog.h"
#include "game/core/TipsFloatDialog.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Random.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "support/GameWorld.h"

namespace manna {
namespace {

using ::testing::ElementsAre;

constexpr float kFrame = 1.0f / 60.0f;
const char* const kAssets = MANNA_TEST_DATA_DIR "/../../assets";

// Stands in for the head bar and records what dialogs ask of it. A `raisedTo` of 0 means the
// counter sits in its usual place. `target` stays null unless a test sets it, and a diamond reward
// still has to finish its fly then.
class FakeHeader : public HeaderView {
public:
    void Refresh() override { ++refreshes; }
    void SetParticleState(bool on) override { particle.push_back(on); }
    Node* DiamondTarget() const override { return target; }
    void RaiseBalance(int drawOrder) override { raisedTo = drawOrder; }
    int refreshes = 0;
    int raisedTo = 0;
    Node* target = nullptr;
    std::vector<bool> particle;
};

struct PauseRecorder {
    void OnPause(int key, EventPayload* payload) {
        (void)key;
        // The fallback of -1 keeps a missing payload apart from the real values, 1 for paused and
        // 0 for resumed.
        values.push_back(PayloadValue<int>(payload, 0, -1));
    }
    std::vector<int> values;
};

// The real layouts on a bare engine: a tween system and scheduler stepped by hand, the
// player store, analytics into a journal, silent audio and the packaged English content.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        // The instance pointers and component names must be in place before the first Create,
        // since building a layout looks both up.
        TweenSystem::instance = &tweens;
        Scheduler::instance = &scheduler;
        LayoutLoader::instance = &loader;
        CoreFeature::RegisterLayoutComponents();
        LanguageManager::RegisterLayoutComponents();
        // The empty callback leaves the level data uninitialised; the dialogs need the language
        // only for their texts.
        language.Start({});
        // Dialogs find the header through the scene's context, so the fake has to be provided
        // before one is shown.
        scene->Add<ScreenContext>().Provide<HeaderView>(header, *scene);
        EnumEventSystem::RegisterEvent(EnumEvent::PlayPause,
                                       EventListener::Bind(&pauses, &PauseRecorder::OnPause));
    }
    ~DialogTest() override {
        // The nodes go first, while the systems are still set, so whatever a component does on
        // destruction still finds them. CollectGarbage then frees nodes destroyed earlier. The
        // listeners are cleared before `pauses` dies, and the pointers are reset last so that none
        // is left dangling.
        scene.reset();
        Node::CollectGarbage();
        EnumEventSystem::Instance().Clear();
        TweenSystem::instance = nullptr;
        Scheduler::instance = nullptr;
        LayoutLoader::instance = nullptr;
    }

    // Advances game time in frames of 1/60 s.
    void Run(float seconds) {
        // Rounds because the quotient of two floats may fall just below a whole number: 0.1 s must
        // give 6 frames, and truncation could give 5.
        long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) {
            // Steps the scheduler and the tweens, not the Update of components on nodes. The
            // breathing and loading tests therefore call Update themselves.
            scheduler.Update(kFrame, kFrame);
            tweens.Update(kFrame, kFrame);
        }
    }

    template <class T>
    T& Create() {
        std::string error;
        T* dialog = DialogBase::Create<T>(*scene, error);
        if (!dialog) {
            // The gtest ASSERT macros work only in functions returning void, so a failed build is
            // thrown to end the test.
            throw std::runtime_error(error);  // reported by the test runner
        }
        return *dialog;
    }

    // The "asset:add" parameters logged, in order.
    std::vector<nlohmann::json> AssetAdds() const {
        std::vector<nlohmann::json> adds;
        for (const auto& e : journal.Entries()) {
            if (e.name == "asset:add") {
                adds.push_back(e.params);
            }
        }
        return adds;
    }

    TweenSystem tweens;
    Scheduler scheduler;
    LayoutLoader loader{std::string(kAssets) + "/layouts"};
    MemoryKeyValueStore store;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    SimulatedAnalyticsSdk analytics{journal, clock};
    SdkManager sdk{{nullptr, &analytics, nullptr, nullptr}};
    DataManager data{store, clock, sdk, DataManagerTemplate{}};
    LanguageManager language{store, std::string(kAssets) + "/content"};
    NullAudio audioBackend;
    Random random;
    AudioManager audio{store, audioBackend, random,
                       AudioConfig::Load(std::string(kAssets) + "/config/AudioManager.json")};
    FakeHeader header;
    PauseRecorder pauses;
    std::unique_ptr<Node> scene = std::make_unique<Node>("Scene");
};

TEST_F(DialogTest, EveryDialogBuildsHiddenUnderTheSceneWithItsNodesBound) {
    TipsDialog& tips = Create<TipsDialog>();
    TipsFloatDialog& floating = Create<TipsFloatDialog>();
    LoadingDialog& loading = Create<LoadingDialog>();
    QuitDialog& quit = Create<QuitDialog>();
    RewardDialog& reward = Create<RewardDialog>();
    for (DialogBase* dialog :
         std::initializer_list<DialogBase*>{&tips, &floating, &loading, &quit, &reward}) {
        SCOPED_TRACE(dialog->GetNode()->Name());
        EXPECT_EQ(dialog->GetNode()->Parent(), scene.get());
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_GT(dialog->GetNode()->drawOrder, 0);
    }
    EXPECT_TRUE(tips.PanelImage && tips.BackImage);
    // The floating tip has neither: both are optional.
    EXPECT_FALSE(floating.PanelImage || floating.BackImage);
    // A floating tip must stay readable over an ordinary dialog.
    EXPECT_GT(floating.GetNode()->drawOrder, tips.GetNode()->drawOrder);
    ASSERT_TRUE(reward.CoinFly);
    for (Node* gold : reward.CoinFly->Golds) {
        ASSERT_TRUE(gold);
        EXPECT_FALSE(gold->IsActiveSelf());
    }
    // Texts with a text id come from the current language.
    Node* title = quit.GetNode()->Find("TextTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Get<Text>()->text, language.GetTextById(7));
}

TEST_F(DialogTest, TheEntranceFadesTheBackgroundPopsTheBodyAndThenRunsShowEventOnce) {
    TipsDialog& tips = Create<TipsDialog>();
    int shown = 0;
    // The steps end at 0.12, 0.36, 0.51 and 0.63 s. The checkpoints at 0.10, 0.25, 0.45 and 0.70 s
    // fall well between them, so being a frame off does not change the result.
    tips.ShowPanelEvent([&] { ++shown; });
    EXPECT_TRUE(tips.IsShown());
    EXPECT_FLOAT_EQ(tips.PanelImage->alpha, 0.2f);
    EXPECT_FALSE(tips.BackImage->IsActiveSelf());

    Run(0.1f);  // the body shrinks to 0 while hidden
    EXPECT_FALSE(tips.BackImage->IsActiveSelf());
    Run(0.15f);  // 0.25 s: shown and growing, the background at full opacity
    EXPECT_TRUE(tips.BackImage->IsActiveSelf());
    EXPECT_FLOAT_EQ(tips.PanelImage->alpha, 1.0f);
    Run(0.2f);  // 0.45 s: near the overshoot of 1.01
    EXPECT_GT(tips.BackImage->scale.x, 0.95f);
    EXPECT_EQ(shown, 0);
    Run(0.25f);  // 0.70 s: past 0.12 + 0.24 + 0.15 + 0.12 = 0.63 s
    EXPECT_FLOAT_EQ(tips.BackImage->scale.x, 1.0f);
    EXPECT_FLOAT_EQ(tips.BackImage->scale.y, 1.0f);
    EXPECT_EQ(shown, 1);
    Run(1.0f);
    EXPECT_EQ(shown, 1);

    // Closed during the entrance: the show event never runs on the closed dialog, and the
    // body is left whole for the next opening.
    tips.ShowPanelEvent([&] { ++shown; });
    Run(0.3f);
    tips.Hide();
    Run(1.0f);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(tips.IsShown());
    EXPECT_FLOAT_EQ(tips.BackImage->scale.x, 1.0f);

    // Without a body there is nothing to wait for.
    TipsFloatDialog& floating = Create<TipsFloatDialog>();
    floating.ShowPanelEvent([&] { ++shown; });
    // No time is stepped in between: the event has already run when ShowPanelEvent returns.
    EXPECT_EQ(shown, 2);
}

// A dialog that pops its items in the way the recaps and offers do.
class PoppingDialog : public QuitDialog {
public:
    using DialogBase::ScaleItem;
};

// Closing a dialog while its items still pop in stops them: what they would start at their
// end (a breathing button) never starts on the closed dialog. Shown, a modal dialog keeps the
// dimmed screen under it as it was.
TEST_F(DialogTest, HidingStopsItemPopInsAndTheirEndsAndAModalDialogFreezesWhatIsUnder) {
    PoppingDialog& dialog = Create<PoppingDialog>();
    int ended = 0;
    dialog.ShowPanelEvent();
    EXPECT_TRUE(dialog.GetNode()->freezesBelow);
    dialog.ScaleItem(dialog.BackImage, 0.2f, [&] { ++ended; });
    // Stops partway, with both the dialog's own entrance and the item's pop-in still running.
    Run(0.3f);
    dialog.Hide();
    Run(1.0f);
    EXPECT_EQ(ended, 0);
    // Zero covers the entrance as well as the item, so nothing goes on moving a hidden dialog.
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // Opens the same dialog again, to show that the earlier cancelling does not keep a later
    // pop-in from reaching its end.
    dialog.ShowPanelEvent();
    dialog.ScaleItem(dialog.BackImage, 0.2f, [&] { ++ended; });
    Run(1.5f);
    EXPECT_EQ(ended, 1) << "left to end, it ends once";
}

// A dialog that asks for videos the way every video offer does.
class VideoAskingDialog : public QuitDialog {
public:
    using DialogBase::IsVideoPending;
    using DialogBase::RequestVideo;
};

TEST_F(DialogTest, EachVideoEndingEndsTheRequestAndRunsItsOwnHandlerOnlyWhileTheDialogLives) {
    gametest::FakeAds ads;
    // `data` outlives the local `ads`, so the pointer is set back to null at the end of the test.
    data.ads = &ads;
    using Ending = void (gametest::FakeAds::*)();
    struct Case {
        const char* name;
        Ending end;
    };
    // The names double as the expected entry in `ran`, so they must match the strings pushed by
    // the handlers below.
    const Case cases[] = {{"paid", &gametest::FakeAds::Pay},
                          {"failed", &gametest::FakeAds::Fail},
                          {"cancelled", &gametest::FakeAds::Close}};
    auto& dialog = Create<VideoAskingDialog>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ran;
        // The handlers come in the order paid, failed, cancelled. The result tells whether a video
        // was really started.
        ASSERT_TRUE(dialog.RequestVideo(
            VideoType::Shop, [&] { ran.push_back("paid"); }, [&] { ran.push_back("failed"); },
            [&] { ran.push_back("cancelled"); }));
        EXPECT_TRUE(dialog.IsVideoPending());
        EXPECT_FALSE(dialog.RequestVideo(VideoType::Shop, nullptr)) << "one request at a time";
        (ads.*c.end)();
        EXPECT_FALSE(dialog.IsVideoPending());
        EXPECT_THAT(ran, ElementsAre(c.name));
    }
    // Six requests were made but only three videos started: those refused while one was pending
    // did not reach the gateway.
    EXPECT_EQ(ads.videos.size(), 3u);

    // Gone before its video ends: nothing runs, whichever the ending.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("gone, ") + c.name);
        auto& gone = Create<VideoAskingDialog>();
        int ran = 0;
        // One counter serves as all three handlers, so a call to the wrong one would show up as
        // well.
        auto count = [&ran] { ++ran; };
        ASSERT_TRUE(gone.RequestVideo(VideoType::Shop, count, count, count));
        // Destroy alone does not free the node; collecting does. The video's ending then arrives
        // when the dialog no longer exists, so the request must notice that before touching it.
        gone.GetNode()->Destroy();
        Node::CollectGarbage();
        (ads.*c.end)();
        EXPECT_EQ(ran, 0);
    }

    // Refused at once (no video ready, or no ad gateway): it ends as failed, exactly once,
    // and the next tap may ask again.
    ads.ready = false;
    // The cast gives both list elements the same pointer type; a bare nullptr would keep the
    // loop's list type from being deduced.
    for (gametest::FakeAds* gateway : {&ads, static_cast<gametest::FakeAds*>(nullptr)}) {
        SCOPED_TRACE(gateway ? "no video ready" : "no ad gateway");
        data.ads = gateway;
        int failed = 0;
        // The failed handler has already run when false comes back, so a caller must not treat the
        // false result as a second failure.
        EXPECT_FALSE(dialog.RequestVideo(VideoType::Shop, nullptr, [&failed] { ++failed; }));
        EXPECT_EQ(failed, 1);
        EXPECT_FALSE(dialog.IsVideoPending());
    }
    data.ads = nullptr;
}

TEST_F(DialogTest, TipsDialogShowsTheMessageAndItsCloseButtonHidesIt) {
    TipsDialog& tips = Create<TipsDialog>();
    tips.ShowTips("Saved.");
    EXPECT_EQ(tips.TextTips->text, "Saved.");
    // Lets the 0.63 s entrance finish, so the button is shown when it is clicked.
    Run(1.0f);
    tips.BtClose->Click();
    EXPECT_FALSE(tips.IsShown());
}

TEST_F(DialogTest, AFloatingTipRisesAndGoesAndASecondOneMeanwhileIsDropped) {
    TipsFloatDialog& floating = Create<TipsFloatDialog>();
    const Vec2 designed = floating.TipImagePos;
    EXPECT_EQ(designed, floating.TipImage->position);

    floating.FloatTip("First");
    EXPECT_TRUE(floating.isFloating);
    EXPECT_TRUE(floating.TipImage->IsActiveInHierarchy());
    Run(0.25f);
    EXPECT_EQ(floating.TipImage->position, designed);  // stands still for 0.3 s
    // Arrives while the first is still up. It is dropped, not queued: the text stays, and nothing
    // follows when the first tip goes.
    floating.FloatTip("Second");
    EXPECT_EQ(floating.TipText->text, "First");
    Run(0.3f);  // 0.55 s: halfway up
    // After standing for 0.3 s it has risen for 0.25 s and is 40 up. That is half the way, so the
    // rise covers 80 in 0.5 s and ends at 0.8 s, just before the next check.
    EXPECT_NEAR(floating.TipImage->position.y, designed.y + 40.0f, 3.0f);
    Run(0.3f);  // 0.85 s: gone and back in place
    EXPECT_FALSE(floating.isFloating);
    EXPECT_FALSE(floating.TipImage->IsActiveInHierarchy());
    // Back at the designed place, or the next tip would start from where this one ended.
    EXPECT_EQ(floating.TipImage->position, designed);

    floating.FloatTip("Third");
    EXPECT_EQ(floating.TipText->text, "Third");
    EXPECT_TRUE(floating.TipImage->IsActiveInHierarchy());
}

TEST_F(DialogTest, RewardWithDiamondsAndAHintGrantsShowsBothAndClosesAfterTheFlyOnce) {
    RewardDialog& reward = Create<RewardDialog>();
    Node& balance = scene->AddChild(std::make_unique<Node>("Balance"));
    balance.position = {250, 590};
    // Gives the flying diamonds a place to land, as the head bar's counter would.
    header.target = &balance;
    int closed = 0;
    reward.Show("test", {{2001, 50}, {1002, 1}}, false, [&] { ++closed; });

    // The head bar's counter is the dialog's: drawn above it, still showing the balance
    // before the grant.
    EXPECT_GT(header.raisedTo, reward.GetNode()->drawOrder);
    // The grant is made on showing, 500 + 50 and 1 + 1, but the header is not refreshed until the
    // diamonds land, so the player sees the balance grow then.
    EXPECT_EQ(header.refreshes, 0);
    EXPECT_EQ(data.Diamond(), 550);
    EXPECT_EQ(data.PropHint(), 2);
    EXPECT_TRUE(reward.DiamondObject->IsActiveSelf());
    EXPECT_TRUE(reward.HintObject->IsActiveSelf());
    EXPECT_FALSE(reward.AddTimeObject->IsActiveSelf());
    EXPECT_FALSE(reward.DeleteObject->IsActiveSelf());
    EXPECT_EQ(reward.TextDiamondCount->text, "x50");
    EXPECT_EQ(reward.HintText->text, "x1");
    EXPECT_THAT(AssetAdds(),
                ElementsAre(nlohmann::json{{"2001", "50"}}, nlohmann::json{{"1002", "1"}}));
    // The shown rows sit side by side, in list order.
    EXPECT_LT(reward.DiamondObject->position.x, reward.HintObject->position.x);
    // Opposite positions mean that the two shown rows are centred as a pair, with no gaps for the
    // hidden ones.
    EXPECT_FLOAT_EQ(reward.DiamondObject->position.x, -reward.HintObject->position.x);

    Run(1.0f);
    reward.BtOK->Click();
    EXPECT_FALSE(reward.BtOK->interactable);
    EXPECT_THAT(pauses.values, ElementsAre(1)) << "play stays paused until the diamonds land";
    reward.BtOK->Click();  // disabled: a second tap does nothing
    // 0.8 s after the tap the diamonds are still in flight, so the dialog has to stay open: its
    // close action waits for their arrival.
    Run(0.8f);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(reward.IsShown());
    EXPECT_TRUE(reward.CoinFly->Golds[0]->IsActiveSelf());
    Run(0.1f);  // the diamonds arrive at 0.85 s
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(reward.IsShown());
    EXPECT_THAT(pauses.values, ElementsAre(1, 0));
    EXPECT_EQ(header.raisedTo, 0) << "back in the header once the dialog is gone";
    EXPECT_GE(header.refreshes, 1);
    // The header's particles go on at take-off and off at landing.
    EXPECT_THAT(header.particle, ElementsAre(true, false));
    // Steps well past the end, to show that neither the close action, the grant nor the pause
    // event comes a second time.
    Run(2.0f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(data.Diamond(), 550);
    EXPECT_THAT(pauses.values, ElementsAre(1, 0));
}

TEST_F(DialogTest, RewardAlreadyPaidShowsTheDiamondsWithoutAddingThem) {
    RewardDialog& reward = Create<RewardDialog>();
    int closed = 0;
    // The third argument says that the goods were added beforehand: the row is shown, but the
    // balance is not raised and no asset entry is logged.
    reward.Show("test", {{2001, 20}}, true, [&] { ++closed; });
    EXPECT_TRUE(reward.DiamondObject->IsActiveSelf());
    EXPECT_EQ(reward.TextDiamondCount->text, "x20");
    EXPECT_EQ(data.Diamond(), 500);
    EXPECT_TRUE(AssetAdds().empty());
    // Still a diamond reward: the fly runs before the close action.
    reward.OnClickBtClose();
    EXPECT_EQ(closed, 0);
    Run(1.0f);
    EXPECT_EQ(closed, 1);
}

// Extra time is paid as such only if the language has the Infinite mode and a mode using it has
// registered its home button. If either is missing, the same number of deletes is paid instead.
TEST_F(DialogTest, RewardPropsAreGrantedByKindAndExtraTimeOnlyWhereItCanBeUsed) {
    struct Case {
        const char* name;
        bool infinite;    // the language has the Infinite mode
        bool modeInGame;  // a mode that uses extra time registered its home button
        std::vector<GoodsInfo> goods;
        int time, hint, remove;
        std::vector<Node * RewardDialog::*> shown;
        const char* deleteText;  // the delete row's count; null: not checked
    };
    // Each prop starts at 1. Three extra times give 1 + 3 = 4, as time or as deletes. Two deletes
    // plus three converted ones give 1 + 2 + 3 = 6, in a single row reading x5. Ids 1003 and 4001
    // pay nothing and show no row.
    const std::vector<Case> cases = {
        {"extra time where a mode uses it",
         true,
         true,
         {{1001, 3}},
         4,
         1,
         1,
         {&RewardDialog::AddTimeObject},
         nullptr},
        {"extra time before its modes are in the game pays deletes",
         true,
         false,
         {{1001, 3}},
         1,
         1,
         4,
         {&RewardDialog::DeleteObject},
         "x3"},
        {"extra time without the infinite mode pays deletes",
         false,
         true,
         {{1001, 3}},
         1,
         1,
         4,
         {&RewardDialog::DeleteObject},
         "x3"},
        {"deletes and extra time paid as deletes show in one row",
         false,
         false,
         {{1004, 2}, {1001, 3}},
         1,
         1,
         6,
         {&RewardDialog::DeleteObject},
         "x5"},
        {"delete and an unknown id",
         true,
         true,
         {{1004, 2}, {1003, 9}, {4001, 5}},
         1,
         1,
         3,
         {&RewardDialog::DeleteObject},
         "x2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the keys gone, the counts fall back to their default of 1, so a case does not build
        // on the one before.
        store.DeleteKey(DataManager::kPropTimeKey);
        store.DeleteKey(DataManager::kPropHintKey);
        store.DeleteKey(DataManager::kPropDeleteAnswerKey);
        language.CountryList[0].InfiniteEnabled = c.infinite;
        // The flag is edited in place, which has an effect only if this entry is the current
        // country.
        ASSERT_EQ(language.GetCountryData(), &language.CountryList[0]);
        HomeEntries::Clear();
        if (c.modeInGame) {
            // Registering this button is what counts as having the mode in the game; its other
            // fields can stay empty.
            HomeEntries::Register({ExtraTime::kInfiniteButton, {}, {}, {}});
        }
        journal.Clear();
        pauses.values.clear();

        RewardDialog& reward = Create<RewardDialog>();
        int closed = 0;
        reward.Show("test", c.goods, false, [&] { ++closed; });
        EXPECT_EQ(data.PropTime(), c.time);
        EXPECT_EQ(data.PropHint(), c.hint);
        EXPECT_EQ(data.PropDeleteAnswer(), c.remove);
        for (Node* RewardDialog::*row : {&RewardDialog::DiamondObject, &RewardDialog::AddTimeObject,
                                         &RewardDialog::HintObject, &RewardDialog::DeleteObject}) {
            // All four rows are compared, so a row shown by mistake fails the case just like a
            // missing one.
            bool expected = std::find(c.shown.begin(), c.shown.end(), row) != c.shown.end();
            EXPECT_EQ((reward.*row)->IsActiveSelf(), expected) << (reward.*row)->Name();
        }
        if (c.deleteText) {
            EXPECT_EQ(reward.DeleteText->text, c.deleteText);
        }
        // Logged as what was won, whatever it paid.
        const GoodsInfo& first = c.goods.front();
        std::vector<nlohmann::json> adds = AssetAdds();
        ASSERT_FALSE(adds.empty());
        // For converted extra time the log still says 1001 with 3, although deletes were paid.
        EXPECT_EQ(
            adds.front(),
            (nlohmann::json{{std::to_string(first.GoodsId), std::to_string(first.GoodsNum)}}));
        // Nothing to fly: it closes at once.
        reward.OnClickBtClose();
        // Without diamonds the close action runs inside the click handler, with no time stepped.
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(reward.IsShown());
        EXPECT_THAT(pauses.values, ElementsAre(1, 0));
    }
    // The registry is static, so entries left here would be seen by later tests.
    HomeEntries::Clear();
}

TEST_F(DialogTest, TheRewardCloseActionMayReopenTheDialog) {
    RewardDialog& reward = Create<RewardDialog>();
    int second = 0;
    // The action calls Show on the dialog that is running it. The second Show must therefore find
    // the first closing finished: if the dialog hid itself or dropped its action afterwards, it
    // would undo the new opening.
    reward.Show("first", {{1002, 1}}, false, [&] {
        reward.Show("second", {{1002, 1}}, false, [&] { ++second; });
    });
    reward.OnClickBtClose();
    EXPECT_TRUE(reward.IsShown());
    EXPECT_EQ(second, 0);
    reward.OnClickBtClose();
    EXPECT_EQ(second, 1);
    // 1 + 1 + 1: both openings granted their hint.
    EXPECT_EQ(data.PropHint(), 3);
}

TEST_F(DialogTest, GoldFlyArrivesAtTheEndAtItsTimesAndResetsAfterwards) {
    LayoutLoader::Result built = loader.Load("GoldFly");
    ASSERT_TRUE(built) << built.error;
    Node& flyNode = scene->AddChild(std::move(built.root));
    GoldFly* fly = flyNode.Get<GoldFly>();
    ASSERT_TRUE(fly);

    const Vec2 start{-1.0f, -2.0f};
    const Vec2 end{2.0f, 4.0f};
    // The rows that bend away from the straight line.
    auto expectBend = [&](int k, Vec2 expected) {
        Vec2 bend = GoldFly::BendPoint(k, start, end);
        EXPECT_NEAR(bend.x, expected.x, 1e-5f) << "row " << k;
        EXPECT_NEAR(bend.y, expected.y, 1e-5f) << "row " << k;
    };
    // The span from start to end is (3, 6). The numbers fit start plus a share of the span on each
    // axis: row 0 has 0.4 of both, -1 + 1.2 = 0.2 and -2 + 2.4 = 0.4. Row 2 has -0.25 and 0.3, -1
    // - 0.75 = -1.75 and -2 + 1.8 = -0.2.
    expectBend(0, {0.2f, 0.4f});
    expectBend(2, {-1.75f, -0.2f});
    expectBend(8, {-0.25f, -0.5f});
    expectBend(9, {-1.15f, 0.4f});

    int arrived = 0;
    fly->InitFlyGoldShow(start, end, [&] { ++arrived; });
    for (Node* gold : fly->Golds) {
        EXPECT_TRUE(gold->IsActiveInHierarchy());
        EXPECT_NEAR(gold->WorldPosition().x, start.x, 1e-4f);
        EXPECT_NEAR(gold->WorldPosition().y, start.y, 1e-4f);
    }
    Run(0.4f);
    EXPECT_NEAR(fly->Golds[0]->WorldPosition().x, end.x, 1e-3f);
    EXPECT_NEAR(fly->Golds[0]->WorldPosition().y, end.y, 1e-3f);
    EXPECT_FLOAT_EQ(fly->Golds[0]->scale.x, 1.0f);
    // The golds do not land together: at 0.4 s the first is at the end while the last is still on
    // its way.
    EXPECT_GT(std::abs(fly->Golds[9]->WorldPosition().y - end.y), 0.1f);
    EXPECT_THAT(header.particle, ElementsAre(true));
    Run(0.4f);  // 0.80 s
    EXPECT_EQ(arrived, 0);
    Run(0.05f);  // 0.85 s
    EXPECT_EQ(arrived, 1);
    EXPECT_THAT(header.particle, ElementsAre(true, false));
    for (Node* gold : fly->Golds) {
        EXPECT_NEAR(gold->WorldPosition().x, end.x, 1e-3f);
        EXPECT_NEAR(gold->WorldPosition().y, end.y, 1e-3f);
        // Arrival does not hide the golds; they stay at the end point until the reset that is
        // checked at 0.95 s.
        EXPECT_TRUE(gold->IsActiveSelf());
    }
    Run(0.1f);  // 0.95 s
    for (Node* gold : fly->Golds) {
        EXPECT_FALSE(gold->IsActiveSelf());
        EXPECT_EQ(gold->position, (Vec2{0, 0}));
    }
    Run(1.0f);
    EXPECT_EQ(arrived, 1);

    // Flown again before the last one ended: the earlier fly still arrives, once.
    int again = 0;
    fly->InitFlyGoldShow(start, end, [&] { ++arrived; });
    Run(0.2f);
    fly->InitFlyGoldShow(end, start, [&] { ++again; });
    // The earlier action runs at once, inside the second call. It must not be lost, because a
    // caller may depend on it, as the reward dialog does to close.
    EXPECT_EQ(arrived, 2);
    Run(1.0f);
    EXPECT_EQ(again, 1);
    EXPECT_EQ(arrived, 2);
}

TEST_F(DialogTest, BreathingGrowsHoldsAndShrinksForeverWithoutStacking) {
    Node& button = scene->CreateChild("Button");
    BreathObject& breath = button.Add<BreathObject>();
    breath.Update(kFrame, kFrame);  // starts at its first update
    size_t running = tweens.ActiveCount();
    breath.StartBreath();
    breath.Update(kFrame, kFrame);
    // Neither a second StartBreath nor another update adds a tween. Two running at once would
    // fight over the same scale.
    EXPECT_EQ(tweens.ActiveCount(), running);
    EXPECT_TRUE(breath.IsBreathing());

    Run(0.5f);
    EXPECT_NEAR(button.scale.x, 1.1f, 1e-3f);
    EXPECT_NEAR(button.scale.y, 1.1f, 1e-3f);
    Run(0.5f);  // held
    EXPECT_NEAR(button.scale.x, 1.1f, 1e-3f);
    Run(0.75f);  // held 0.5 s more on the way back, then a quarter into shrinking
    EXPECT_LT(button.scale.x, 1.1f);
    EXPECT_GT(button.scale.x, 1.0f);
    // One round is 0.5 s growing, 0.5 s held, another 0.5 s held at the turn and 0.5 s shrinking.
    Run(0.25f);  // 2 s: one whole round trip
    EXPECT_NEAR(button.scale.x, 1.0f, 1e-3f);
    Run(10.0f);  // forever, never beyond its bounds
    EXPECT_GE(button.scale.x, 1.0f - 1e-3f);
    EXPECT_LE(button.scale.x, 1.1f + 1e-3f);

    // Restarting from another scale: stop, set, start.
    breath.StopBreath();
    EXPECT_FALSE(breath.IsBreathing());
    EXPECT_NEAR(button.scale.x, 1.0f, 1e-3f);
    button.scale = {0.9f, 0.9f};
    breath.StartBreath();
    Run(0.5f);
    // Growth is a fixed step of 0.1 from the starting scale, not a factor: 0.9 + 0.1 = 1.0,
    // whereas 0.9 x 1.1 = 0.99 would miss the tolerance.
    EXPECT_NEAR(button.scale.x, 1.0f, 1e-3f);
}

TEST_F(DialogTest, LayoutsAttachBreathingByNameAndRefuseArguments) {
    LayoutLoader::Result ok = loader.LoadFromString(
        "BreathTest", R"({"name": "BreathTest", "components": {"BreathObject": {}}})");
    ASSERT_TRUE(ok) << ok.error;
    EXPECT_TRUE(ok.root->Get<BreathObject>());

    LayoutLoader::Result bad = loader.LoadFromString(
        "BreathBad", R"({"name": "BreathBad", "components": {"BreathObject": {"speed": 2}}})");
    // An unexpected argument fails the whole layout instead of being ignored, so a mistake in the
    // file shows up when it loads.
    EXPECT_FALSE(bad);
    EXPECT_THAT(bad.error, ::testing::HasSubstr("BreathObject takes no arguments"));

    LayoutLoader::Result noGolds =
        loader.LoadFromString("FlyBad", R"({"name": "FlyBad", "components": {"GoldFly": {}}})");
    // GoldFly looks up its golds by name while the layout is built, so a missing one is reported
    // then and not at the first fly.
    EXPECT_FALSE(noGolds);
    EXPECT_THAT(noGolds.error, ::testing::HasSubstr("missing node 'Gold0'"));
}

TEST_F(DialogTest, LoadingSpinsWhileShown) {
    LoadingDialog& loading = Create<LoadingDialog>();
    loading.Show();
    EXPECT_TRUE(loading.IsShown());
    for (int i = 0; i < 60; ++i) {
        loading.Update(kFrame, kFrame);
    }
    // 60 updates make one second, so it turns 150 degrees a second, or 2.5 a frame, in the
    // negative direction.
    EXPECT_NEAR(loading.ImgLoad->rotation, -150.0f, 0.01f);
    loading.Hide();
    EXPECT_FALSE(loading.IsShown());
}

TEST_F(DialogTest, QuitNoHidesThePrompt) {
    QuitDialog& quit = Create<QuitDialog>();
    quit.Show();
    Run(1.0f);
    quit.BtNo->Click();
    EXPECT_FALSE(quit.IsShown());
}

TEST_F(DialogTest, OpenersReuseTheDialogInTheSceneAndExplainBadArguments) {
    CoreFeature::RegisterOpeners();
    // An opener returns the reason it could not open; an empty string means success.
    EXPECT_EQ(DialogOpeners::Open("TipsDialog", *scene, {"Hello", "there"}), "");
    EXPECT_EQ(DialogOpeners::Open("TipsDialog", *scene, {"Again"}), "");
    std::vector<Node*> found;
    scene->FindAll("TipsDialog", found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Get<TipsDialog>()->TextTips->text, "Again");

    EXPECT_EQ(DialogOpeners::Open("RewardDialog", *scene, {"2001:50", "1002:1"}), "");
    EXPECT_EQ(data.Diamond(), 550);
    // The word "added" marks the goods as already paid, so the balance stays at the 550 reached by
    // the opening before.
    EXPECT_EQ(DialogOpeners::Open("RewardDialog", *scene, {"2001:50", "added"}), "");
    EXPECT_EQ(data.Diamond(), 550);

    // Goods are written as id:count, both whole numbers. The four cases lack the colon, have no
    // numeric id, have something after the count, or are empty on both sides.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"2001"}, {"x:1"}, {"2001:5x"}, {":"}}) {
        std::string reason = DialogOpeners::Open("RewardDialog", *scene, args);
        EXPECT_THAT(reason, ::testing::HasSubstr("bad goods '" + args[0] + "'"));
    }
    EXPECT_NE(DialogOpeners::Open("LoadingDialog", *scene, {"now"}), "");
}

}  // namespace
}  // namespace manna

namespace manna {
namespace {

TEST_F(DialogTest, TheDialogStackGivesBackToTheTopDialogAndClosesWhatCanBeClosed) {
    TipsDialog& tips = Create<TipsDialog>();
    QuitDialog& quit = Create<QuitDialog>();
    LoadingDialog& loading = Create<LoadingDialog>();
    TipsFloatDialog& floating = Create<TipsFloatDialog>();
    DialogStack& stack = DialogStack::Of(*scene);
    EXPECT_FALSE(stack.Back()) << "nothing open: the screen's own Back applies";

    quit.Show();
    tips.ShowTips("Hello");
    floating.FloatTip("A tip takes no input");
    Run(1.0f);
    // The quit prompt was created after the tips but opened before them, so this tells opening
    // order from sibling order.
    EXPECT_EQ(stack.Top(), &tips) << "the last opened is on top, whatever the sibling order";
    // The floating tip is showing too but is not counted, so Back cannot be spent on it.
    EXPECT_EQ(stack.Count(), 2u);
    EXPECT_GT(tips.GetNode()->drawOrder, quit.GetNode()->drawOrder);
    EXPECT_TRUE(DialogBase::AnyShown(*scene));

    EXPECT_TRUE(stack.Back());  // taps the tips' close
    EXPECT_FALSE(tips.IsShown());
    EXPECT_TRUE(quit.IsShown());
    EXPECT_EQ(stack.Top(), &quit);
    EXPECT_TRUE(stack.Back());  // No on the quit prompt
    EXPECT_FALSE(quit.IsShown());
    EXPECT_FALSE(DialogBase::AnyShown(*scene)) << "the floating tip does not count";

    // The busy spinner cannot be closed: Back is taken and it stays.
    loading.Show();
    // True although nothing closes: if Back were passed on, the screen below would act on it while
    // the game is busy.
    EXPECT_TRUE(stack.Back());
    EXPECT_TRUE(loading.IsShown());
    // A dialog hidden another way leaves the stack too.
    loading.GetNode()->SetActive(false);
    EXPECT_EQ(stack.Top(), nullptr);
}

TEST_F(DialogTest, EscAndEnterGoToTheTopDialogAndEnterPressesOnlyADefault) {
    TipsDialog& tips = Create<TipsDialog>();
    QuitDialog& quit = Create<QuitDialog>();
    DialogStack& stack = DialogStack::Of(*scene);
    EXPECT_FALSE(stack.Enter()) << "nothing open: the screen's own Enter applies";
    const KeyEvent enter{Key::Enter, false, false, false};
    const KeyEvent esc{Key::Escape, false, false, false};
    // Differs from `enter` only in the second field, which marks a key that is still held down.
    const KeyEvent held{Key::Enter, true, false, false};
    const KeyEvent other{Key::A, false, false, false};

    tips.ShowTips("One");
    quit.Show();
    Run(1.0f);
    // Keys reach every open dialog, top first; only the top one takes Esc and Enter.
    EXPECT_FALSE(tips.OnKey(enter));
    EXPECT_FALSE(tips.OnKey(esc));
    EXPECT_TRUE(tips.IsShown());
    // The quit prompt has no default: Enter is taken and presses nothing (not Yes).
    EXPECT_TRUE(quit.OnKey(enter));
    EXPECT_TRUE(quit.IsShown());
    EXPECT_FALSE(quit.OnKey(other));
    EXPECT_TRUE(quit.OnKey(esc));  // No
    EXPECT_FALSE(quit.IsShown());
    // The tips are on top now, so the refusal comes from the held key: the press that closed one
    // dialog must not close the next as well.
    EXPECT_FALSE(tips.OnKey(held)) << "a held key presses nothing again";
    EXPECT_TRUE(tips.IsShown());
    EXPECT_TRUE(tips.OnKey(enter));  // OK
    EXPECT_FALSE(tips.IsShown());

    // A default that is not shown yet (the body pops in) is not pressed.
    tips.ShowTips("Two");
    // Enter is taken although the button is still hidden, so an early press neither closes the
    // dialog nor falls through to the screen.
    EXPECT_TRUE(stack.Enter());
    EXPECT_TRUE(tips.IsShown());
    Run(1.0f);
    EXPECT_TRUE(stack.Enter());
    EXPECT_FALSE(tips.IsShown());
}

TEST_F(DialogTest, TheHeaderCounterShowsOverTheTopDialogOnlyWhileThatDialogPays) {
    RewardDialog& reward = Create<RewardDialog>();
    TipsDialog& tips = Create<TipsDialog>();
    reward.Show("test", {{2001, 5}}, false, {});
    // One above the reward dialog's own order, so that the balance is readable over the dimmed
    // screen.
    EXPECT_EQ(header.raisedTo, reward.GetNode()->drawOrder + 1);
    tips.ShowTips("Over it");
    EXPECT_EQ(header.raisedTo, 0) << "a dialog over the reward covers the counter too";
    tips.Hide();
    // Hiding the upper dialog raises the counter again without a call on the reward: the place is
    // worked out anew whenever the top dialog changes.
    EXPECT_EQ(header.raisedTo, reward.GetNode()->drawOrder + 1);
    reward.Hide();
    EXPECT_EQ(header.raisedTo, 0);
}

}  // namespace
}  // namespace manna
