// The fail dialog, the recovery offer and the no-prop video offer, over an empty scene (no
// chapter screen).
#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "engine/Image.h"
#include "engine/Text.h"
#include "game/core/BreathObject.h"
#include "game/play/FailDialog.h"
#include "game/play/NoPropDialog.h"
#include "game/play/RecoveryDialog.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test opens a dialog through Dialog, moves the clock with Run, presses buttons with Tap, and
// settles a requested video with ads.Pay, ads.Fail or ads.Close. What the dialog did is then read
// from the player data, the scene manager, the list of requested ads and the pause events kept by
// the recorder.
class FailureDialogsTest : public PlayWorld {
protected:
    // The home test lets its scene change go through, so "Start" needs a builder here, and a bare
    // node is enough. The recorder is bound before any dialog opens, so the first pause of a test
    // is already in the list.
    FailureDialogsTest() {
        engine.Scenes().Register("Start",
                                 [](std::string&) { return std::make_unique<Node>("Start"); });
        Load("Plain");
        EnumEventSystem::RegisterEvent(EnumEvent::PlayPause,
                                       EventListener::Bind(&pauses, &BusRecorder::On));
    }

    // Shown by the dialog (the body may still be popping in).
    static bool Visible(Button* button) { return button->GetNode()->IsActiveSelf(); }

    // Reads the first value of each recorded pause event, in order of arrival. The fallback of -1
    // differs from the 1 and 0 the tests expect, so a payload without a number fails a comparison
    // instead of passing as a resume.
    std::vector<int> PauseValues() const {
        std::vector<int> values;
        for (const EventPayload& p : pauses.payloads) {
            values.push_back(PayloadValue<int>(&p, 0, -1));
        }
        return values;
    }

    BusRecorder pauses;
};

// The same dialog goes through form 1, form 2 and form 1 again. The third round catches a skip
// button or a breathing animation that form 2 left switched on.
TEST_F(FailureDialogsTest, FormsOfferRetryOrRetryAndSkipAndHoldBackHome) {
    struct Case {
        int form;
        bool skip;
        float quitDelay;
    };
    for (Case c : {Case{1, false, 1.65f}, Case{2, true, 1.75f}, Case{1, false, 1.65f}}) {
        SCOPED_TRACE(c.form);
        FailDialog& dialog = Dialog<FailDialog>();
        dialog.Show(c.form);
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_EQ(Visible(dialog.BtSkip), c.skip);
        EXPECT_FALSE(Visible(dialog.BtQuit));
        // The home button is sampled 0.05 s before and 0.05 s after its delay. For form 1 that is
        // 1.60 s (hidden) and 1.70 s (shown), for form 2 it is 1.70 s and 1.80 s.
        Run(c.quitDelay - 0.05f);
        EXPECT_FALSE(Visible(dialog.BtQuit));
        EXPECT_TRUE(Visible(dialog.BtRetry));
        EXPECT_EQ(dialog.SkipBreath->IsBreathing(), c.skip);
        Run(0.1f);
        EXPECT_TRUE(Visible(dialog.BtQuit));
        // By now the pop-in of the retry button must have ended at exactly full size.
        EXPECT_EQ(dialog.BtRetry->GetNode()->scale.x, 1.0f);
        dialog.Hide();
    }
    EXPECT_THAT(ads.interstitials, IsEmpty());  // no chapter screen to count failures
}

// The second Show comes while the dialog is still open and still counts as an opening, so two
// calls give two requests.
TEST_F(FailureDialogsTest, AlternativeAdFlowAsksForAnInterstitialAtEveryOpening) {
    data.IsZDK = true;
    FailDialog& dialog = Dialog<FailDialog>();
    dialog.Show(1);
    dialog.Show(2);
    EXPECT_THAT(ads.interstitials, ElementsAre("chaping", "chaping"));
}

TEST_F(FailureDialogsTest, SkipAdvancesOnlyAfterAPaidVideo) {
    // Level 4 is where a skip has to cross into the next chapter: from 1_4 the paid video leads to
    // 2_1.
    SetCursor(1, 4);
    FailDialog& dialog = Dialog<FailDialog>();
    dialog.Show(2);
    // Two seconds outlast the longer home delay of 1.75 s, so the dialog has settled before the
    // first tap.
    Run(2.0f);

    Tap(dialog.BtSkip);
    EXPECT_THAT(Events(), Contains("level:click:skip"));
    ASSERT_THAT(ads.videos, ElementsAre(VideoType::PassLevel));
    Tap(dialog.BtSkip);  // a second tap while the video is requested asks for nothing more
    EXPECT_EQ(ads.videos.size(), 1u);
    // A failed request must leave the cursor, the dialog and the scene as they were, and must also
    // release the button for the next tap.
    ads.Fail();
    EXPECT_EQ(data.CurrentChapter(), 1);
    EXPECT_EQ(data.CurrentLevel(), 4);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_FALSE(engine.Scenes().HasPending());

    // No video at all changes nothing either, and the button still works afterwards.
    ads.ready = false;
    Tap(dialog.BtSkip);
    EXPECT_EQ(data.CurrentLevel(), 4);
    EXPECT_TRUE(dialog.IsShown());
    ads.ready = true;
    Tap(dialog.BtSkip);
    // Three requests are on record: the one that failed, the one made while no video was ready,
    // and this one. The double tap added none.
    ASSERT_EQ(ads.videos.size(), 3u);
    // Taken just before the payment, to show that a skipped level moves the cursor without handing
    // out diamonds or picture pieces.
    int diamonds = data.Diamond();
    int pieces = data.PicPieces();
    ads.Pay();
    EXPECT_EQ(data.CurrentChapter(), 2);
    EXPECT_EQ(data.CurrentLevel(), 1);
    EXPECT_TRUE(data.WillEnterNext);
    EXPECT_EQ(data.Diamond(), diamonds);
    EXPECT_EQ(data.PicPieces(), pieces);
    EXPECT_EQ(engine.Scenes().PendingName(), "Main");
}

TEST_F(FailureDialogsTest, HomeLoadsTheHomeScene) {
    FailDialog& dialog = Dialog<FailDialog>();
    dialog.Show(1);
    Run(2.0f);
    Tap(dialog.BtQuit);
    EXPECT_EQ(engine.Scenes().PendingName(), "Start");
    // The tap only queues the scene. One more frame makes it the current one.
    Run(kFrame);
    EXPECT_EQ(engine.Scenes().CurrentName(), "Start");
}

TEST_F(FailureDialogsTest, RecoveryCountsDownFromSixAndThenOpensTheSkipForm) {
    RecoveryDialog& recovery = Dialog<RecoveryDialog>();
    recovery.Show();
    EXPECT_FALSE(Visible(recovery.BtNo));
    // The list starts with the sprite set by Show itself, before any frame has run, because the
    // loop below only adds sprites that differ from the last one.
    std::vector<std::string> shown{recovery.ImgOne->sprite};
    float lastFill = recovery.ImgLoading->fill;
    EXPECT_EQ(lastFill, 1.0f);
    float elapsed = 0;
    // The limit of 8 s ends the loop if the dialog never closes by itself.
    while (recovery.IsShown() && elapsed < 8.0f) {
        Run(kFrame);
        elapsed += kFrame;
        // The frame nearest to one second is left out. Summed frame times carry rounding errors,
        // so elapsed may fall on either side of 1.0 there. On the other frames the button must be
        // hidden before that moment and visible after it.
        if (recovery.IsShown() && std::abs(elapsed - 1.0f) > kFrame / 2) {
            EXPECT_EQ(Visible(recovery.BtNo), elapsed > 1.0f) << elapsed;
        }
        // The ring may stand still between frames but must not fill up again.
        EXPECT_LE(recovery.ImgLoading->fill, lastFill);
        lastFill = recovery.ImgLoading->fill;
        if (recovery.ImgOne->sprite != shown.back()) {
            shown.push_back(recovery.ImgOne->sprite);
        }
    }
    EXPECT_THAT(shown, ElementsAre("digits/edge_6.svg", "digits/run_6.svg", "digits/run_5.svg",
                                   "digits/run_4.svg", "digits/run_3.svg", "digits/run_2.svg",
                                   "digits/run_1.svg", "digits/edge_0.svg"));
    // Two frames of tolerance cover the rounding of the sum and the frame in which the closing is
    // noticed.
    EXPECT_NEAR(elapsed, 6.0f, 2 * kFrame);
    EXPECT_FALSE(recovery.m_bRunning);
    EXPECT_EQ(lastFill, 0.0f);

    FailDialog& fail = Dialog<FailDialog>();
    EXPECT_TRUE(fail.IsShown());
    EXPECT_EQ(fail.Form(), 2);
    EXPECT_TRUE(Visible(fail.BtSkip));
}

TEST_F(FailureDialogsTest, RecoveryNoThanksOpensTheSkipForm) {
    RecoveryDialog& recovery = Dialog<RecoveryDialog>();
    recovery.Show();
    // The refusal button appears after one second, so the tap waits slightly longer than that.
    Run(1.2f);
    Tap(recovery.BtNo);
    EXPECT_FALSE(recovery.IsShown());
    EXPECT_FALSE(recovery.m_bRunning);
    FailDialog& fail = Dialog<FailDialog>();
    EXPECT_TRUE(fail.IsShown());
    EXPECT_EQ(fail.Form(), 2);
    EXPECT_TRUE(ads.videos.empty());
}

TEST_F(FailureDialogsTest, RecoveryVideoKeepsCountingAndPaysWithTheQuestion) {
    RecoveryDialog& recovery = Dialog<RecoveryDialog>();
    recovery.Show();
    Run(1.0f);
    Tap(recovery.BtRecovery);
    ASSERT_THAT(ads.videos, ElementsAre(VideoType::Life));
    float left = recovery.LeftTime;
    // The countdown does not stop for a requested video: LeftTime has to drop while the request is
    // still open.
    Run(1.0f);
    EXPECT_LT(recovery.LeftTime, left);
    ads.Pay();
    EXPECT_FALSE(recovery.IsShown());
    EXPECT_FALSE(recovery.m_bRunning);
    // Six seconds is a whole countdown. If the paid offer were still counting, it would run out
    // here and open the fail dialog.
    Run(6.0f);
    EXPECT_FALSE(Dialog<FailDialog>().IsShown());

    // A video that pays after the offer ran out still gives the question back.
    recovery.Show();
    Run(1.0f);
    Tap(recovery.BtRecovery);
    // 1.0 s before the tap and 5.5 s after it make 6.5 s, past the six-second limit, so the fail
    // dialog is already open when the payment arrives and has to close again.
    Run(5.5f);
    FailDialog& fail = Dialog<FailDialog>();
    ASSERT_TRUE(fail.IsShown());
    ads.Pay();
    EXPECT_FALSE(fail.IsShown());
    EXPECT_FALSE(recovery.IsShown());
}

TEST_F(FailureDialogsTest, AVideoClosedEarlyPaysNothingAndTheOfferAsksAgain) {
    SetCursor(1, 4);
    int actions = 0;
    NoPropDialog& noProp = Dialog<NoPropDialog>();
    RecoveryDialog& recovery = Dialog<RecoveryDialog>();
    FailDialog& fail = Dialog<FailDialog>();
    // One row for each offer that a video can pay for. The paid check looks for the effect of the
    // reward, and must be false after an early close and true after the payment.
    struct Case {
        const char* name;
        std::function<void()> open;
        DialogBase* dialog;
        Button* video;
        VideoType type;
        std::function<bool()> paid;
    };
    // The skip loads the next level when paid, so it comes last.
    const Case cases[] = {
        {"no-prop video", [&] { noProp.Show(1002, [&] { ++actions; }); }, &noProp, noProp.BtVideo,
         VideoType::NoDrop, [&] { return actions > 0; }},
        {"recovery", [&] { recovery.Show(); }, &recovery, recovery.BtRecovery, VideoType::Life,
         [&] { return !recovery.IsShown(); }},
        {"fail dialog skip", [&] { fail.Show(FailDialog::kFormSkip); }, &fail, fail.BtSkip,
         VideoType::PassLevel, [&] { return data.CurrentLevel() != 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests of the previous offer are dropped, so the counts below belong to this row
        // alone.
        ads.videos.clear();
        c.open();
        // Long enough for the buttons to come in, and well inside the six seconds of the recovery
        // offer.
        Run(2.0f);
        Tap(c.video);
        ASSERT_THAT(ads.videos, ElementsAre(c.type));
        ads.Close();
        EXPECT_FALSE(c.paid());
        EXPECT_TRUE(c.dialog->IsShown());
        Tap(c.video);
        ASSERT_EQ(ads.videos.size(), 2u) << "the closed video still blocks the button";
        ads.Pay();
        EXPECT_TRUE(c.paid());
    }
}

TEST_F(FailureDialogsTest, NoPropTextsFollowTheProp) {
    struct Case {
        int type;
        const char* key;
        const char* icon;
    };
    for (Case c :
         {Case{1002, "item_1", "icons/hint.svg"}, Case{1004, "item_2", "icons/delete.svg"}}) {
        SCOPED_TRACE(c.type);
        NoPropDialog& dialog = Dialog<NoPropDialog>();
        dialog.Show(c.type, nullptr);
        EXPECT_EQ(dialog.TipsText->text, language.GetTextByKey(c.key, "????"));
        EXPECT_EQ(dialog.FreeText->text, language.GetTextByKey("wheel_1", "????"));
        // Without this check a missing key would pass, since both sides of the comparison above
        // would then be the same fallback text.
        EXPECT_NE(dialog.TipsText->text, "????");
        EXPECT_EQ(dialog.ImgProp->sprite, c.icon);
        dialog.Hide();
    }
}

TEST_F(FailureDialogsTest, NoPropPausesOnceAndRunsItsActionOnlyAfterAPaidVideo) {
    int runs = 0;
    NoPropDialog& dialog = Dialog<NoPropDialog>();
    dialog.Show(1002, [&runs] { ++runs; });
    dialog.Show(1002, [&runs] { ++runs; });  // shown again while open: still one pause
    EXPECT_THAT(PauseValues(), ElementsAre(1));
    Run(1.0f);
    Tap(dialog.BtClose);
    EXPECT_FALSE(dialog.IsShown());
    // Hiding a dialog that is already closed must not send a second resume, which would show up as
    // an extra 0 in the list.
    dialog.Hide();
    EXPECT_THAT(PauseValues(), ElementsAre(1, 0));
    EXPECT_EQ(runs, 0);

    dialog.Show(1004, [&runs] { ++runs; });
    Run(1.0f);
    Tap(dialog.BtVideo);
    ASSERT_THAT(ads.videos, ElementsAre(VideoType::NoDrop));
    ads.Fail();
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(runs, 0);
    Tap(dialog.BtVideo);
    ads.Pay();
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(runs, 1);
    // Each opening adds a 1 and each closing a 0. The failed video adds nothing because the dialog
    // stayed open through it.
    EXPECT_THAT(PauseValues(), ElementsAre(1, 0, 1, 0));

    // Gone before the video pays: nothing runs.
    dialog.Show(1002, [&runs] { ++runs; });
    dialog.OnClickBtVideo();
    // The request is still open while the dialog is destroyed and collected, so the payment
    // arrives with nobody left to receive it. The count has to stay at 1 from the earlier paid
    // video.
    dialog.GetNode()->Destroy();
    Node::CollectGarbage();
    ads.Pay();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace manna::playtest
