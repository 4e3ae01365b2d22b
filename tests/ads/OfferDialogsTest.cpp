// The three video offer dialogs on a headless engine, with the ad service replaced by a fake
// whose videos the test pays or refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/NullAudio.h"
#include "engine/SceneManager.h"
#include "engine/ScreenContext.h"
#include "engine/Text.h"
#include "game/ads/AdsFeature.h"
#include "game/ads/FreeDiamondDialog.h"
#include "game/ads/NoAdsDialog.h"
#include "game/ads/RewardVideoDialog.h"
#include "game/core/AdGateway.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/CoreFeature.h"
#include "game/core/DataManager.h"
#include "game/core/DialogOpeners.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/HeaderView.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"
#include "game/core/TipsFloatDialog.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Random.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "support/GameWorld.h"
#include "support/HeadlessSteps.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Joined at compile time from the test data directory; the engine, the texts and the audio
// configuration are all read from below it.
const char* const kAssets = MANNA_TEST_DATA_DIR "/../../assets";

// The shared fake ad service (videos held until the test ends them) with the no-ads count
// of the real service: every fifth video adds a day.
class FakeAds : public gametest::FakeAds {
public:
    // The no-ads time starts as ending now. IsNoAds asks for an end strictly later than now, so a
    // fresh fake is not in no-ads time.
    explicit FakeAds(const Clock& clock) : clock_(clock), noAdsTime(clock.Now()) {}

    bool IsNoAds() const override { return noAdsTime > clock_.Now(); }
    int GetAdsWatchCount() const override { return watchCount; }
    bool AddAdsWatchCount() override {
        // With a limit of 5, the fifth video takes the count from 4 to 5 and back to 0.
        if (++watchCount >= DataManager::WatchVideoCount) {
            watchCount -= DataManager::WatchVideoCount;
            // Time still running is extended, while time that has run out starts again from now;
            // without the max, a day added to an old end could already be over.
            noAdsTime = std::max(noAdsTime, clock_.Now()).AddDays(1);
        }
        return true;
    }
    DateTime GetNoAdsTime() const override { return noAdsTime; }

    int watchCount = 0;

private:
    const Clock& clock_;

public:
    DateTime noAdsTime;  // after clock_: initialised from it
};

// Counts refreshes so that a test can tell when a dialog has had the balance redrawn.
class FakeHeader : public HeaderView {
public:
    void Refresh() override { ++refreshes; }
    void SetParticleState(bool) override {}
    int refreshes = 0;
};

// Collects the values sent with the pause event: 1 when a dialog stops play, 0 when it lets it go
// on. A missing payload is recorded as -1, so it cannot pass for either.
struct PauseRecorder {
    void OnPause(int, EventPayload* payload) {
        values.push_back(PayloadValue<int>(payload, 0, -1));
    }
    std::vector<int> values;
};

// The headless engine stepped frame by frame, a scene "Start" to open the dialogs in, the
// player store with the fake ads, analytics into a journal, silent audio and the packaged
// English texts.
class OfferDialogsTest : public ::testing::Test {
protected:
    // Sets the world up in the order the dialogs need it: engine, layout components, texts, ad
    // service, then a scene with a header. The component types have to be registered before the
    // first dialog is built.
    OfferDialogsTest() {
        Log::SetStderr(false);
        std::string error;
        EXPECT_TRUE(engine.Init(error)) << error;
        CoreFeature::RegisterLayoutComponents();
        LanguageManager::RegisterLayoutComponents();
        language.Start({});
        data.ads = &ads;
        EnumEventSystem::RegisterEvent(EnumEvent::PlayPause,
                                       EventListener::Bind(&pauses, &PauseRecorder::OnPause));
        engine.Scenes().Register("Start", [](std::string&) {
            auto root = std::make_unique<Node>("Start");
            // The scene needs its own context, because the header is provided through it below.
            root->Add<ScreenContext>();
            return root;
        });
        engine.Scenes().Load("Start");
        // The scene change is applied here and not left to a later frame, since the next lines
        // already use the current scene.
        engine.Scenes().ApplyPending();
        ScreenContext::Of(*engine.Scenes().Current())
            ->Provide<HeaderView>(header, *engine.Scenes().Current());
    }
    // The scene goes first, while the store, the ads and the header its dialogs use are still
    // alive, and the collection frees the nodes that were destroyed. The bus is cleared because
    // the pause recorder is a member, and logging is switched back on for the tests that follow.
    ~OfferDialogsTest() override {
        engine.Scenes().Unload();
        Node::CollectGarbage();
        EnumEventSystem::Instance().Clear();
        Log::SetStderr(true);
    }

    Node& Scene() { return *engine.Scenes().Current(); }

    template <class T>
    T& Dialog() {
        return teststeps::Dialog<T>(Scene());
    }
    void Run(float seconds) { teststeps::Run(engine, seconds); }
    // Frames and the clock are independent: Run steps the engine but leaves the fake clock still.
    // A countdown needs both, so they move on together one second at a time.
    void RunWithClock(int seconds) {
        for (int s = 0; s < seconds; ++s) {
            clock.Advance(1);
            Run(1.0f);
        }
    }
    void Tap(Button* button) { teststeps::Tap(engine, button); }
    std::vector<std::string> Events() const { return teststeps::EventNames(journal); }

    // The engine holds on to the queue, so the queue is declared first and destroyed last. The
    // same goes for the store, clock and journal ahead of the objects built on them.
    MainThreadQueue queue;
    Engine engine{EngineConfig{true, kAssets, {}, 450, 800, "Manna", false}, queue};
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
    FakeAds ads{clock};
    FakeHeader header;
    PauseRecorder pauses;
};

TEST_F(OfferDialogsTest, FreeDiamondStoresTheOptionAsTickedAtThePaidVideo) {
    struct Case {
        const char* name;
        int optionTaps;
        int stored;
    };
    // The option starts ticked and each tap flips it, so an odd number of taps stores 0 and an
    // even number stores 1.
    for (Case c :
         {Case{"ticked by default", 0, 1}, Case{"unticked", 1, 0}, Case{"ticked again", 2, 1}}) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture: recordings and the stored option are cleared, while diamonds
        // and refreshes are compared with their values at the start of the row.
        pauses.values.clear();
        ads.videos.clear();
        store.DeleteKey(DataManager::kIsShowVideoDialogKey);
        int diamonds = data.Diamond();
        int refreshes = header.refreshes;

        FreeDiamondDialog& dialog = Dialog<FreeDiamondDialog>();
        dialog.Show();
        EXPECT_EQ(dialog.NoShowTipsText->text, language.GetTextByKey("rewardvideo_6", "????"));
        EXPECT_EQ(dialog.WatchVideoText->text, language.GetTextByKey("rewardvideo_5", "????"));
        EXPECT_THAT(pauses.values, ElementsAre(1));
        Run(1.0f);
        for (int i = 0; i < c.optionTaps; ++i) {
            Tap(dialog.BtNoShow);
        }
        EXPECT_EQ(dialog.ChooseObject->IsActiveSelf(), c.stored == 1);

        Tap(dialog.BtVideo);
        ASSERT_THAT(ads.videos, ElementsAre(VideoType::Changzhu));
        ads.Pay();
        // The default of -1 keeps a value that was never written apart from a stored 0, which the
        // unticked row expects.
        EXPECT_EQ(store.GetInt(DataManager::kIsShowVideoDialogKey, -1), c.stored);
        // The diamonds are in the balance as soon as the video pays; the flight that follows is
        // only for show.
        EXPECT_EQ(data.Diamond(), diamonds + FreeDiamondDialog::kVideoDiamonds);
        EXPECT_TRUE(dialog.IsShown());  // until the diamonds land
        EXPECT_TRUE(dialog.DiamondFly->IsFlying());
        // Within this second the diamonds land, which hides the dialog, refreshes the header and
        // lets play go on.
        Run(1.0f);
        EXPECT_FALSE(dialog.IsShown());
        EXPECT_GT(header.refreshes, refreshes);
        EXPECT_THAT(pauses.values, ElementsAre(1, 0));
    }
}

TEST_F(OfferDialogsTest, FreeDiamondTwoQuickTapsRequestOneVideoAndAnUnpaidOneAllowsARetry) {
    FreeDiamondDialog& dialog = Dialog<FreeDiamondDialog>();
    dialog.Show();
    Run(1.0f);
    Tap(dialog.BtVideo);
    // The first tap sets isClick, and the second finds it set and asks for nothing.
    Tap(dialog.BtVideo);
    EXPECT_EQ(ads.videos.size(), 1u);
    // Still blocked after the payment, until shown again.
    ads.Pay();
    Tap(dialog.BtVideo);
    EXPECT_EQ(ads.videos.size(), 1u);
    Run(1.0f);

    // Showing the dialog again clears the block left by the paid video.
    dialog.Show();
    Run(1.0f);
    ads.ready = false;
    // The fake refuses this request, and the failure clears isClick at once so that the player can
    // try again.
    Tap(dialog.BtVideo);
    EXPECT_FALSE(dialog.isClick);
    EXPECT_TRUE(dialog.IsShown());
    ads.ready = true;
    Tap(dialog.BtVideo);
    // Three requests so far: the paid one, the refused one, which the fake records too, and this
    // one.
    EXPECT_EQ(ads.videos.size(), 3u);
    // Closed early: no diamonds, and the button takes the next tap.
    int diamonds = data.Diamond();
    ads.Close();
    EXPECT_FALSE(dialog.isClick);
    EXPECT_EQ(data.Diamond(), diamonds);
    Tap(dialog.BtVideo);
    EXPECT_EQ(ads.videos.size(), 4u);
    ads.Close();

    // Closing resumes play once.
    Tap(dialog.BtClose);
    EXPECT_FALSE(dialog.IsShown());
    // Two showings, each paused once and resumed once: the first by the payment, the second by the
    // close button.
    EXPECT_THAT(pauses.values, ElementsAre(1, 0, 1, 0));
}

TEST_F(OfferDialogsTest, FreeDiamondGoneBeforeItsVideoPaysIgnoresThePayment) {
    FreeDiamondDialog& dialog = Dialog<FreeDiamondDialog>();
    dialog.Show();
    // Called directly instead of by a tap, as only the pending request matters here.
    dialog.OnVideoButtonClick();
    int diamonds = data.Diamond();
    // Destroy and the collection free the dialog while the fake still holds its callbacks. The
    // payment below must notice this and not touch the dialog, so `dialog` may not be used after
    // this point either.
    dialog.GetNode()->Destroy();
    Node::CollectGarbage();
    ads.Pay();
    EXPECT_EQ(data.Diamond(), diamonds);
}

TEST_F(OfferDialogsTest, RewardVideoNamesItsDiamondsPaysThemAndFliesThemToTheBalance) {
    RewardVideoDialog& dialog = Dialog<RewardVideoDialog>();
    int diamonds = data.Diamond();
    int closed = 0;
    dialog.Show(VideoType::Shop, 50, false, [&] { ++closed; });
    const std::string offer = language.GetTextByKey("rewardvideo_3", "????");
    // The packaged text names 25 diamonds, and the dialog puts its own count in place of that
    // number. If the text stopped naming 25, the checks below would no longer prove the
    // replacement, so the test ends here.
    ASSERT_THAT(offer, HasSubstr("25"));
    EXPECT_THAT(dialog.TextExplain->text, HasSubstr("50"));
    EXPECT_THAT(dialog.TextExplain->text, Not(HasSubstr("25")));
    EXPECT_TRUE(dialog.ShowsBalance()) << "the head bar's counter, no second one";
    EXPECT_FALSE(teststeps::AnyTextReads(*dialog.GetNode(), std::to_string(diamonds)));
    EXPECT_EQ(dialog.BtWatchText->text, language.GetTextByKey("rewardvideo_5", "????"));
    EXPECT_THAT(pauses.values, ElementsAre(1));
    Run(1.0f);

    // No video: the offer stays open for another try.
    ads.ready = false;
    // Refused by the fake: the dialog stays and its button keeps working.
    Tap(dialog.BtWatch);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_TRUE(dialog.BtWatch->interactable);
    ads.ready = true;
    Tap(dialog.BtWatch);
    EXPECT_THAT(ads.videos, ElementsAre(VideoType::Shop, VideoType::Shop));
    // The click is logged for each tap, including the one that got no video.
    EXPECT_THAT(Events(), ElementsAre("shop:click:video", "shop:click:video"));

    ads.Pay();
    EXPECT_EQ(data.Diamond(), diamonds + 50);
    // The button is off while the diamonds fly, so a paid offer cannot ask for a second video
    // before it closes.
    EXPECT_FALSE(dialog.BtWatch->interactable);
    // The callback waits for the dialog to close; it has run only after the flight below.
    EXPECT_EQ(closed, 0);
    Run(1.0f);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_GE(header.refreshes, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_THAT(pauses.values, ElementsAre(1, 0));

    // Another reason and count; closed without a video.
    dialog.Show(VideoType::Wheel, 80);
    // Show turns the button on again after the last payment switched it off.
    EXPECT_TRUE(dialog.BtWatch->interactable);
    EXPECT_THAT(dialog.TextExplain->text, HasSubstr("80"));
    Run(1.0f);
    Tap(dialog.BtWatch);
    EXPECT_EQ(ads.videos.back(), VideoType::Wheel);
    Tap(dialog.BtClose);
    EXPECT_FALSE(dialog.IsShown());
    // This showing was given no callback, and the one from the showing before must not run a
    // second time.
    EXPECT_EQ(closed, 1);
}

TEST_F(OfferDialogsTest, NoAdsFifthVideoResetsTheCountAndShowsADayThatCountsDown) {
    // One video short of a day, so a single payment reaches the limit.
    ads.watchCount = 4;
    NoAdsDialog& dialog = Dialog<NoAdsDialog>();
    dialog.ShowAdsControlPanel();
    EXPECT_EQ(dialog.VideoCountText2->text, "4/5");
    EXPECT_EQ(dialog.TimeText->text, language.GetTextByKey(NoAdsDialog::kNoTimeTextKey, "????"))
        << "no time bought yet: said in words";
    EXPECT_EQ(dialog.TitleText->text, language.GetTextByKey("ads_control_1", "????"));
    EXPECT_EQ(dialog.TimeTitle->text, language.GetTextByKey("ads_control_5", "????"));
    const std::string needed = language.GetTextByKey("ads_control_6", "????");
    // Makes sure the text really has the placeholder; otherwise the comparison below would hold
    // even if nothing were replaced.
    ASSERT_THAT(needed, HasSubstr("X"));
    EXPECT_EQ(dialog.VideoCountText1->text,
              GameUi::ReplaceAll(needed, "X", std::to_string(DataManager::WatchVideoCount)));
    Run(1.0f);

    Tap(dialog.BtVideo);
    ASSERT_THAT(ads.videos, ElementsAre(VideoType::NoAds));
    ads.Pay();
    // The count goes from 4 to 5 and starts again at 0, and the day bought shows as 24 hours.
    EXPECT_EQ(dialog.VideoCountText2->text, "0/5");
    EXPECT_EQ(dialog.TimeText->text, "24H0M");
    // One second later 86399 seconds are left, which is 23 hours, 59 minutes and 59 seconds; only
    // the two largest units are shown.
    RunWithClock(1);
    EXPECT_EQ(dialog.TimeText->text, "23H59M");
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_THAT(Events(), ElementsAre("noads1:click:watchVideo"));
    EXPECT_THAT(pauses.values, IsEmpty());  // the home screen has no countdown

    // Closed: the display stops.
    Tap(dialog.BtClose);
    EXPECT_TRUE(dialog.isOver);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_THAT(Events(), ElementsAre("noads1:click:watchVideo", "noads1:click:adsClose"));
    clock.Advance(3600);
    // The refresh is called by hand an hour after closing. A display still running would now read
    // 22H59M; isOver keeps the old text.
    dialog.RefreshTimeShow();
    EXPECT_EQ(dialog.TimeText->text, "23H59M");
}

TEST_F(OfferDialogsTest, NoAdsWithoutAVideoFloatsTheTipAndStaysOpen) {
    NoAdsDialog& dialog = Dialog<NoAdsDialog>();
    dialog.ShowAdsControlPanel();
    Run(1.0f);
    ads.ready = false;
    Tap(dialog.BtVideo);
    // The tip is a dialog of the same scene, so it can be looked up by its type like the others.
    TipsFloatDialog& tip = Dialog<TipsFloatDialog>();
    EXPECT_TRUE(tip.isFloating);
    EXPECT_EQ(tip.TipText->text, language.GetTextByKey("ad_1", "????"));
    EXPECT_TRUE(dialog.IsShown());
    // A refused video does not count towards the day.
    EXPECT_EQ(dialog.VideoCountText2->text, "0/5");
}

TEST_F(OfferDialogsTest, AnOfferVideoClosedEarlyPaysNothingAndTheOfferAsksAgain) {
    // Both dialogs are fetched before the table is built, because its rows hold pointers to them
    // and to their buttons.
    RewardVideoDialog& offer = Dialog<RewardVideoDialog>();
    NoAdsDialog& noAds = Dialog<NoAdsDialog>();
    struct Case {
        const char* name;
        std::function<void()> open;
        DialogBase* dialog;
        Button* video;
        // The two offers pay in different ways, one in diamonds and the other in its video count,
        // so each row brings its own check.
        std::function<bool()> paid;
    };
    const int diamonds = data.Diamond();
    const Case cases[] = {
        {"video for diamonds", [&] { offer.Show(VideoType::Shop, 50); }, &offer, offer.BtWatch,
         [&] { return data.Diamond() != diamonds; }},
        {"no ads", [&] { noAds.ShowAdsControlPanel(); }, &noAds, noAds.BtVideo,
         [&] { return noAds.VideoCountText2->text != "0/5"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.videos.clear();
        c.open();
        Run(1.0f);
        Tap(c.video);
        ASSERT_EQ(ads.videos.size(), 1u);
        ads.Close();
        // Closing early leaves the offer open with its button on, so the second tap below makes a
        // new request and that one pays.
        EXPECT_FALSE(c.paid());
        EXPECT_TRUE(c.dialog->IsShown());
        EXPECT_TRUE(c.video->interactable);
        Tap(c.video);
        ASSERT_EQ(ads.videos.size(), 2u);
        ads.Pay();
        EXPECT_TRUE(c.paid());
        c.dialog->Hide();
    }
}

TEST(NoAdsTimeTest, ShowsTheTwoLargestUnitsLeftDownToTheLastSecond) {
    // Half an hour before the new year, so all but the shortest times also cross into another day,
    // month and year.
    const DateTime now{2026, 12, 31, 23, 30, 0};
    struct Case {
        int64_t left;  // seconds from now
        const char* shown;
    };
    // Time that is up shows nothing. Otherwise the largest unit and the one below it are shown:
    // 105 minutes give 1H45M, and 59 minutes 30 seconds give 59M30S. Hours are the largest unit,
    // so a day reads 24H0M and 34 hours do not become a day and ten hours.
    for (Case c : {Case{-90, ""}, Case{0, ""}, Case{1, "1S"}, Case{59, "59S"}, Case{60, "1M0S"},
                   Case{59 * 60 + 30, "59M30S"}, Case{3600, "1H0M"}, Case{105 * 60, "1H45M"},
                   Case{24 * 3600 - 1, "23H59M"}, Case{24 * 3600, "24H0M"},
                   Case{34 * 3600 + 5 * 60, "34H5M"}}) {
        EXPECT_EQ(NoAdsDialog::FormatNoAdsTime(now.AddSeconds(c.left), now), c.shown)
            << c.left << " s left";
    }
}

TEST(AdsDialogsTextTest, ReplaceAllReplacesEveryOccurrenceOnce) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    };
    // The last row has an empty search text, which would match at every position; the text has to
    // come back unchanged.
    for (Case c : {Case{"Watch a video to get 25 diamonds!", "25", "50",
                        "Watch a video to get 50 diamonds!"},
                   Case{"25 now, 25 later", "25", "7", "7 now, 7 later"},
                   Case{"Watch X videos", "X", "5", "Watch 5 videos"},
                   Case{"X", "X", "XX", "XX"},  // the replacement is not searched again
                   Case{"no number", "25", "50", "no number"}, Case{"abc", "", "z", "abc"}}) {
        EXPECT_EQ(GameUi::ReplaceAll(c.text, c.from, c.to), c.result) << c.text;
    }
}

TEST_F(OfferDialogsTest, OpenersShowTheDialogsAndExplainBadWords) {
    AdsFeature::RegisterOpeners();
    // Open answers with an empty text when the dialog was shown and with an explanation when it
    // was not.
    EXPECT_EQ(DialogOpeners::Open("FreeDiamondDialog", Scene(), {}), "");
    EXPECT_TRUE(Dialog<FreeDiamondDialog>().IsShown());
    EXPECT_EQ(DialogOpeners::Open("NoAdsDialog", Scene(), {}), "");
    EXPECT_TRUE(Dialog<NoAdsDialog>().IsShown());
    // This dialog takes no words, so one too many is refused.
    EXPECT_NE(DialogOpeners::Open("NoAdsDialog", Scene(), {"now"}), "");

    struct Case {
        std::vector<std::string> words;
        VideoType type;
        int count;
    };
    RewardVideoDialog& offer = Dialog<RewardVideoDialog>();
    // Without words the offer is Shop with 50 diamonds. A reason may be given by name or by
    // number, so "12" is NoAds, and a count left out stays at 50.
    for (const Case& c :
         {Case{{}, VideoType::Shop, 50}, Case{{"Wheel", "80"}, VideoType::Wheel, 80},
          Case{{"12"}, VideoType::NoAds, 50}}) {
        EXPECT_EQ(DialogOpeners::Open("RewardVideoDialog", Scene(), c.words), "");
        EXPECT_EQ(offer.m_typeVideo, c.type);
        EXPECT_EQ(offer.m_nCount, c.count);
    }
    // Refused in turn: an unknown name, a number past the last reason, a count that is no number,
    // a negative count and a word too many.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"Nope"}, {"13"}, {"Shop", "x"}, {"Shop", "-1"}, {"Shop", "50", "more"}}) {
        EXPECT_NE(DialogOpeners::Open("RewardVideoDialog", Scene(), words), "") << words[0];
    }
    std::vector<Node*> found;
    // After all these calls the scene holds one such dialog: opening it again reuses the one that
    // is there.
    Scene().FindAll(RewardVideoDialog::kLayout, found);
    EXPECT_EQ(found.size(), 1u);
}

}  // namespace
}  // namespace manna
