// The end of a level and of a chapter: the picture pieces, the recap, the progress cursor,
// the chapter reward and the interstitials around them.
#include <algorithm>

#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/ads/FreeDiamondDialog.h"
#include "game/core/LevelItem.h"
#include "game/core/VerseRow.h"
#include "game/core/VideoType.h"
#include "game/play/ChapterRewardDialog.h"
#include "game/play/LevelCompleteDialog.h"
#include "game/play/TimeCount.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

// Opens the end-of-level and end-of-chapter dialogs on the "Plain" scene, without a game being
// played. The tests set the cursor, the piece count and the flags that the dialogs read, then step
// time with Run and look at the pieces, the diamonds and the fake ads.
class CompletionWorld : public PlayWorld {
protected:
    CompletionWorld() { Load("Plain"); }

    // The right answers of a level, in question order.
    std::vector<std::string> RightAnswers(int chapter, int level) {
        std::vector<std::string> answers;
        for (int order = 1; order <= 3; ++order) {
            const LevelItem* item = data.GetLevelData(chapter, level, order);
            EXPECT_TRUE(item) << chapter << "_" << level << "_" << order;
            // Takes the first answer as the right one. A missing question fails the check above
            // and adds an empty string, so the list keeps its three entries and no null is
            // followed.
            answers.push_back(item ? item->Answer.front() : "");
        }
        return answers;
    }
    static std::vector<std::string> Recap(const LevelCompleteDialog& dialog) {
        std::vector<std::string> texts;
        for (const Text* text : dialog.TextAnswers) {
            texts.push_back(text->text);
        }
        return texts;
    }
    // One flag for each piece in order, so a whole state can be compared at once and a piece too
    // many fails as well as one missing.
    static std::vector<bool> PiecesShown(const LevelCompleteDialog& dialog) {
        std::vector<bool> shown;
        for (const Node* piece : dialog.Pieces) {
            shown.push_back(piece->IsActiveSelf());
        }
        return shown;
    }
    bool HasEvent(const std::string& name) const {
        std::vector<std::string> names = Events();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(CompletionWorld, EachLevelAddsItsPieceAfterTheEarnedOnes) {
    auto& dialog = Dialog<LevelCompleteDialog>();
    // The piece is the level's, whatever the count of finished levels (a skipped level adds
    // none, so the count can be off by any amount).
    for (int pieces : {0, 1, 2, 7}) {
        for (int level = 1; level <= 4; ++level) {
            SCOPED_TRACE("level " + std::to_string(level) + ", PicPieces " +
                         std::to_string(pieces));
            // Levels count from 1 and pieces from 0. Level 3 gives index 2: pieces 0 and 1 show at
            // once, and piece 2 joins them after the delay.
            int index = level - 1;
            EXPECT_EQ(LevelCompleteDialog::PieceIndex(level), index);
            data.SetPicPieces(pieces);
            SetCursor(1, level);
            dialog.Show(false);

            std::vector<bool> before(4, false);
            std::fill(before.begin(), before.begin() + index, true);
            EXPECT_EQ(PiecesShown(dialog), before);
            // Next stays locked until the new piece is in place, so the player cannot leave in the
            // middle of the animation.
            EXPECT_FALSE(dialog.BtNext->interactable);
            Run(0.8f);
            EXPECT_EQ(PiecesShown(dialog), before) << "the new piece comes after 0.85 s";

            // Brings the total to 1.2 s, past the 0.85 s at which the piece appears and long
            // enough for it to settle at full scale.
            Run(0.4f);
            std::vector<bool> after = before;
            after[static_cast<size_t>(index)] = true;
            EXPECT_EQ(PiecesShown(dialog), after);
            EXPECT_FLOAT_EQ(dialog.Pieces[static_cast<size_t>(index)]->scale.x, 1.0f);
            // Without a share step the fourth piece ends like the others.
            EXPECT_TRUE(dialog.BtNext->GetNode()->IsActiveSelf());
            EXPECT_TRUE(dialog.BtNext->interactable);
            dialog.Hide();
        }
    }
}

TEST_F(CompletionWorld, ReopeningDropsThePieceOfTheEarlierOpening) {
    auto& dialog = Dialog<LevelCompleteDialog>();
    SetCursor(1, 3);
    dialog.Show(false);
    // Closed at 0.5 s, while the third piece is still due at 0.85 s. If Hide or the next Show left
    // that step pending, piece 3 would turn up in the opening for level 1.
    Run(0.5f);
    dialog.Hide();
    SetCursor(1, 1);
    dialog.Show(false);
    Run(1.2f);
    EXPECT_EQ(PiecesShown(dialog), (std::vector<bool>{true, false, false, false}));
}

TEST_F(CompletionWorld, TheRecapListKeepsRoomBelowItInTheCard) {
    auto& dialog = Dialog<LevelCompleteDialog>();
    const Node* card = dialog.ImgBoard;
    const Node* list = dialog.RecapScroll->GetNode();
    // The list must be a direct child of the card, or its position would not be in the card's
    // coordinates and the sums below would mean nothing.
    ASSERT_EQ(list->Parent(), card);
    // Positions are taken as centres with y upward. A list 800 high at y -50 ends at -450; in a
    // card 1000 high, whose edge is at -500, that leaves 50.
    float listBottom = list->position.y - list->size.y / 2;
    float cardBottom = -card->size.y / 2;
    EXPECT_GE(listBottom - cardBottom, 20.0f);
}

TEST_F(CompletionWorld, EachRecapRowShowsItsReferenceAndVerseAndTheListScrollsWhenLong) {
    auto& dialog = Dialog<LevelCompleteDialog>();
    SetCursor(1, 1);
    dialog.Show(false);
    float total = 0;
    for (int order = 1; order <= 3; ++order) {
        SCOPED_TRACE("question " + std::to_string(order));
        const LevelItem* item = data.GetLevelData(1, 1, order);
        ASSERT_TRUE(item);
        // Orders count from 1 and rows from 0, so question 1 is in row 0.
        const VerseRow& row = *dialog.Rows[static_cast<size_t>(order - 1)];
        EXPECT_EQ(row.TextAnswer->text, item->Answer.front());
        EXPECT_EQ(row.TextRef->text, item->Ref);
        EXPECT_FALSE(row.TextVerse->text.empty());
        EXPECT_EQ(row.TextVerse->text, language.GetVerses().Find(item->Ref));
        EXPECT_EQ(row.Question().id, item->ID);
        EXPECT_EQ(row.Question().bank, "levels_en.json");
        const Node* node = row.GetNode();
        total += node->size.y;
        if (order < 3) {
            // Stacked from the top, the next row starts where this one ends.
            const Node* next = dialog.Rows[static_cast<size_t>(order)]->GetNode();
            // The lower edge of one row must equal the upper edge of the next, so a verse of any
            // length pushes the following rows down without a gap or an overlap.
            EXPECT_FLOAT_EQ(node->position.y - node->size.y / 2,
                            next->position.y + next->size.y / 2);
        }
    }
    // Three answers with their verses outgrow the card: the list scrolls, from the top.
    const Node* view = dialog.RecapScroll->GetNode();
    // Without this overflow the scroll checks below would have nothing to measure.
    ASSERT_GT(total, view->size.y);
    EXPECT_TRUE(dialog.RecapScroll->scrolling);
    // The list scrolls just far enough to bring the last row to the lower edge: rows of 900 in a
    // view of 600 give 300.
    EXPECT_FLOAT_EQ(dialog.RecapScroll->MaxOffset().y, total - view->size.y);
    EXPECT_FLOAT_EQ(dialog.RecapScroll->contentOffset.y, 0);
}

TEST_F(CompletionWorld, RecapsTheFinishedLevelAndAdvancesOnlyWithNext) {
    auto& dialog = Dialog<LevelCompleteDialog>();
    SetCursor(2, 3);
    data.SetPicPieces(7);
    dialog.Show(true);
    // Show(true) moves the cursor on to 2-4 at once, yet the recap must still be that of 2-3, the
    // level just finished.
    EXPECT_EQ(Recap(dialog), RightAnswers(2, 3));
    EXPECT_EQ(dialog.ImgPic->sprite, data.GetShareBgById(2));
    EXPECT_EQ(data.CurrentChapter(), 2);
    EXPECT_EQ(data.CurrentLevel(), 4);
    EXPECT_TRUE(HasEvent("settlement:open"));
    dialog.Hide();

    // Opened by the chapter reward, which already moved into chapter 3.
    SetCursor(3, 1);
    // Tells the dialog that the cursor is already one level ahead. From 3-1 it has to step back to
    // 2-4 for the recap and to chapter 2 for the picture. Show clears the flag, or a later opening
    // would step back as well.
    data.WillEnterNext = true;
    data.SetPicPieces(8);
    dialog.Show(false);
    EXPECT_EQ(Recap(dialog), RightAnswers(2, 4));
    EXPECT_EQ(dialog.ImgPic->sprite, data.GetShareBgById(2));
    EXPECT_FALSE(data.WillEnterNext);
    EXPECT_EQ(data.CurrentChapter(), 3);
    EXPECT_EQ(data.CurrentLevel(), 1);
}

TEST_F(CompletionWorld, FourthPieceHandsOverToTheShareStepWhenThereIsOne) {
    auto& dialog = Dialog<LevelCompleteDialog>();
    int shared = 0;
    int faith = 0;
    // Setting this callback is what gives the dialog a share step; in the tests without it the
    // fourth piece ends with the Next button.
    dialog.openShare = [&] { ++shared; };
    dialog.countChapterForFaith = [&] { ++faith; };
    data.IsZDK = true;
    // No ad can show, so nothing delays the piece and the times below count from Show.
    ads.interstitialShown = false;
    SetCursor(1, 4);
    dialog.Show(false);
    EXPECT_FALSE(dialog.BtNext->GetNode()->IsActiveSelf());
    EXPECT_FALSE(dialog.BtVideo->GetNode()->IsActiveSelf());
    // The chapter is counted on opening, before any time has run, and not when the share step
    // begins.
    EXPECT_EQ(faith, 1);
    Run(1.4f);
    EXPECT_EQ(shared, 0);
    EXPECT_TRUE(dialog.IsShown());
    // The hand-over falls between 1.4 s and 1.6 s after opening, and the dialog closes itself as
    // it happens.
    Run(0.2f);
    EXPECT_EQ(shared, 1);
    EXPECT_FALSE(dialog.IsShown());

    // Other pieces neither share nor count a chapter.
    SetCursor(1, 1);
    dialog.Show(false);
    Run(2.0f);
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(faith, 1);
    EXPECT_TRUE(dialog.BtNext->GetNode()->IsActiveSelf());
}

TEST_F(CompletionWorld, LevelEndInterstitialOnlyAfterTheSecondLevelOutsideTheCoolDown) {
    struct Case {
        // The cursor is on this level when Show(true) is called. By the time Next is tapped it has
        // moved on, so level 2 means the second level has just been finished.
        int level;  // before the advance
        bool coolDown;
        bool zdk;
        bool wantAd;
    };
    for (Case c :
         {Case{2, false, false, true}, Case{1, false, false, false}, Case{3, false, false, false},
          Case{2, true, false, false}, Case{2, false, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.coolDown ? " cool-down" : "") +
                     (c.zdk ? " zdk" : ""));
        // A new scene for each case, because the tap on Next at the end of the previous one left a
        // change to "Main" pending.
        Load("Plain");
        auto& dialog = Dialog<LevelCompleteDialog>();
        ads.interstitialShown = true;
        // Dropped so that a callback kept from an earlier case is not mistaken for an ad of this
        // one.
        ads.interstitialClose = nullptr;
        data.IsZDK = c.zdk;
        data.levelCD = c.coolDown;
        data.SetPicPieces(c.level);
        SetCursor(1, c.level);
        dialog.Show(true);
        // Set only if an ad was asked for on opening. Unless it is closed, the piece does not come
        // and Next stays locked.
        if (ads.interstitialClose) {
            ads.interstitialClose();  // the alternative flow's ad before the piece
        }
        Run(1.2f);
        // Ads are counted from here, so one shown before the piece does not count as the ad that
        // Next may bring. In the zdk case the difference must be 0 whatever happened on opening.
        size_t before = ads.interstitials.size();
        Tap(dialog.BtNext);
        EXPECT_EQ(ads.interstitials.size() - before, c.wantAd ? 1u : 0u);
        // Showing the ad starts the cool-down, and a cool-down already running is left as it is.
        EXPECT_EQ(data.levelCD, c.coolDown || c.wantAd);
        EXPECT_TRUE(HasEvent("settlement:click:next"));
        EXPECT_EQ(engine.Scenes().PendingName(), "Main");
    }
}

TEST_F(CompletionWorld, AlternativeFlowShowsThePieceAfterTheInterstitial) {
    auto& dialog = Dialog<LevelCompleteDialog>();
    data.IsZDK = true;
    ads.interstitialShown = true;
    data.SetPicPieces(2);
    SetCursor(1, 2);
    dialog.Show(true);
    EXPECT_EQ(ads.interstitials, std::vector<std::string>{"chaping"});
    // Well past the usual 0.85 s: the piece waits for the ad to close and not for a time.
    Run(2.0f);
    EXPECT_FALSE(dialog.Pieces[1]->IsActiveSelf());
    EXPECT_FALSE(dialog.BtNext->interactable);
    ads.interstitialClose();
    Run(1.2f);
    EXPECT_TRUE(dialog.Pieces[1]->IsActiveSelf());
    EXPECT_TRUE(dialog.BtNext->interactable);
    EXPECT_TRUE(dialog.BtVideo->interactable);

    // From the chapter reward (no advance) there is no interstitial before the piece.
    dialog.Hide();
    SetCursor(1, 4);
    dialog.Show(false);
    // Still the one ad from the first opening, although the same flow is switched on.
    EXPECT_EQ(ads.interstitials.size(), 1u);
    Run(1.2f);
    EXPECT_TRUE(dialog.Pieces[3]->IsActiveSelf());
}

TEST_F(CompletionWorld, VideoOfTheAlternativeFlowPaysFiftyAndGoes) {
    auto& dialog = Dialog<LevelCompleteDialog>();
    data.IsZDK = true;
    data.SetDiamond(100);
    data.SetPicPieces(1);
    dialog.Show(false);
    Run(1.2f);
    Tap(dialog.BtVideo);
    ASSERT_EQ(ads.videos, std::vector<VideoType>{VideoType::Changzhu});
    EXPECT_TRUE(HasEvent("settlement:click:ZDKvideo"));
    // Closed early: nothing, and the button asks again.
    ads.Close();
    // An early close leaves the balance untouched and the button usable; the second tap below must
    // reach the ads again, making two requests.
    EXPECT_EQ(data.Diamond(), 100);
    Tap(dialog.BtVideo);
    ASSERT_EQ(ads.videos.size(), 2u);
    ads.Pay();
    // 100 + 50. The button locks at once and is gone a second later, so the video cannot be paid
    // for twice.
    EXPECT_EQ(data.Diamond(), 150);
    EXPECT_FALSE(dialog.BtVideo->interactable);
    Run(1.0f);
    EXPECT_FALSE(dialog.BtVideo->GetNode()->IsActiveSelf());
}

TEST_F(CompletionWorld, RewardTextNamesTheActualReward) {
    struct Case {
        const char* text;
        const char* want;
    };
    // The first number in the text is taken as the old reward, and each place where that same
    // number stands gets the new one. "20 or 10" therefore changes its 20 and keeps the 10, and a
    // text without a number comes back unchanged.
    for (Case c : {Case{"Take 20 now, 20 later", "Take 35 now, 35 later"},
                   Case{"Take 10 diamonds", "Take 35 diamonds"}, Case{"20 or 10", "35 or 10"},
                   Case{"No number", "No number"}}) {
        EXPECT_EQ(ChapterRewardDialog::RewardText(c.text, 35), c.want) << c.text;
    }
    auto& dialog = Dialog<ChapterRewardDialog>();
    dialog.Show();
    // The title says the chapter is complete; the body and the button say what is paid.
    EXPECT_EQ(dialog.TipsText->text, "Take 20 diamonds now, or watch a video for 80.");
    EXPECT_EQ(dialog.TextNo->text, "Take 20");
}

TEST_F(CompletionWorld, ChapterRewardTakesTwentyThenCompletesTheLastLevel) {
    auto& reward = Dialog<ChapterRewardDialog>();
    data.SetDiamond(100);
    SetCursor(1, 4);
    data.SetPicPieces(4);
    reward.Show();
    // The cursor moves from 1-4 to 2-1 as soon as the reward opens, before anything is chosen.
    // WillEnterNext records this for the recap that follows.
    EXPECT_EQ(data.CurrentChapter(), 2);
    EXPECT_EQ(data.CurrentLevel(), 1);
    EXPECT_TRUE(data.WillEnterNext);
    // The plain reward is held back at first and has appeared by 1.1 s, which is why the tests
    // wait before they tap it.
    EXPECT_FALSE(reward.BtNo->GetNode()->IsActiveSelf());
    Run(1.1f);
    ASSERT_TRUE(reward.BtNo->GetNode()->IsActiveSelf());

    Tap(reward.BtNo);
    EXPECT_EQ(data.Diamond(), 120) << "paid at once, before the fly";
    EXPECT_FALSE(reward.BtVideo->interactable);
    // Calls the handler directly, past the disabled button, so the dialog itself must refuse a
    // second choice once the reward is taken.
    reward.OnClickBtVideo();
    EXPECT_TRUE(ads.videos.empty());

    Run(1.2f);
    EXPECT_FALSE(reward.IsShown());
    auto& complete = Dialog<LevelCompleteDialog>();
    ASSERT_TRUE(complete.IsShown());
    // The cursor is at 2-1, but the recap has to show 1-4, the level that earned the reward.
    EXPECT_EQ(Recap(complete), RightAnswers(1, 4));
    EXPECT_FALSE(data.WillEnterNext);
    EXPECT_EQ(data.CurrentChapter(), 2);
    EXPECT_EQ(data.CurrentLevel(), 1);
    Run(1.2f);
    EXPECT_TRUE(complete.Pieces[3]->IsActiveSelf());
    // Opening the recap and adding its piece must not pay the reward again.
    EXPECT_EQ(data.Diamond(), 120);
}

TEST_F(CompletionWorld, ChapterRewardVideoPaysEightyInstead) {
    auto& reward = Dialog<ChapterRewardDialog>();
    data.SetDiamond(100);
    SetCursor(1, 4);
    reward.Show();
    Run(1.1f);
    Tap(reward.BtVideo);
    ASSERT_EQ(ads.videos, std::vector<VideoType>{VideoType::Level});
    EXPECT_FALSE(reward.BtNo->interactable);
    ads.Pay();
    // 100 + 80: the video's reward replaces the plain 20 and is not added to it.
    EXPECT_EQ(data.Diamond(), 180);
    // Called past the button once more: after a paid video the plain reward must not come on top,
    // which would make 200.
    reward.OnClickBtNoThanks();
    EXPECT_EQ(data.Diamond(), 180);
    Run(1.2f);
    EXPECT_TRUE(Dialog<LevelCompleteDialog>().IsShown());
    EXPECT_EQ(data.Diamond(), 180);
}

TEST_F(CompletionWorld, AChapterVideoNotPaidPaysNothingAndReenablesBoth) {
    // Pointers to member functions of the fake ads, so one body covers a video that fails and one
    // that is closed early.
    for (auto end : {&FakeAds::Fail, &FakeAds::Close}) {
        SCOPED_TRACE(end == &FakeAds::Fail ? "failed" : "closed early");
        auto& reward = Dialog<ChapterRewardDialog>();
        data.SetDiamond(100);
        ads.videos.clear();
        reward.Show();
        Run(1.1f);
        Tap(reward.BtVideo);
        EXPECT_FALSE(reward.BtVideo->interactable);
        EXPECT_FALSE(reward.BtNo->interactable);
        (ads.*end)();
        EXPECT_EQ(data.Diamond(), 100);
        EXPECT_TRUE(reward.BtVideo->interactable);
        EXPECT_TRUE(reward.BtNo->interactable);
        EXPECT_TRUE(reward.IsShown());
        // Another video may be asked for; the plain twenty still take the player on.
        Tap(reward.BtVideo);
        EXPECT_EQ(ads.videos.size(), 2u);
        ads.Close();
        // The refused videos must not use up the reward: the plain 20 is still paid and leads on
        // to the recap.
        Tap(reward.BtNo);
        EXPECT_EQ(data.Diamond(), 120);
        Run(1.2f);
        EXPECT_FALSE(reward.IsShown());
        EXPECT_TRUE(Dialog<LevelCompleteDialog>().IsShown());
        Dialog<LevelCompleteDialog>().Hide();
    }
}

TEST_F(CompletionWorld, AlternativeFlowShowsAnInterstitialAfterTheTwenty) {
    auto& reward = Dialog<ChapterRewardDialog>();
    data.IsZDK = true;
    ads.interstitialShown = true;
    reward.Show();
    Run(1.1f);
    Tap(reward.BtNo);
    Run(1.2f);
    EXPECT_EQ(ads.interstitials, std::vector<std::string>{"chaping"});
    // The fly has ended, but the dialog stays open and the recap follows only when the ad's close
    // callback is called.
    EXPECT_TRUE(reward.IsShown()) << "waits for the ad";
    ads.interstitialClose();
    EXPECT_FALSE(reward.IsShown());
    EXPECT_TRUE(Dialog<LevelCompleteDialog>().IsShown());
}

TEST_F(CompletionWorld, TheDialogsThatPayShowNoCounterOfTheirOwn) {
    // An unusual balance, so that finding these digits in a dialog can hardly be a coincidence
    // with a price or a reward.
    data.SetDiamond(4321);
    for (DialogBase* dialog : std::initializer_list<DialogBase*>{&Dialog<LevelCompleteDialog>(),
                                                                 &Dialog<ChapterRewardDialog>(),
                                                                 &Dialog<FreeDiamondDialog>()}) {
        SCOPED_TRACE(dialog->GetNode()->Name());
        // Show is not shared by these dialogs, and the recap's takes an argument, so the concrete
        // type has to be found first.
        if (auto* complete = dynamic_cast<LevelCompleteDialog*>(dialog)) {
            complete->Show(false);
        } else if (auto* reward = dynamic_cast<ChapterRewardDialog*>(dialog)) {
            reward->Show();
        } else {
            static_cast<FreeDiamondDialog*>(dialog)->Show();
        }
        Run(1.5f);
        // The head bar's counter is drawn over the dialog instead.
        EXPECT_TRUE(dialog->ShowsBalance());
        EXPECT_FALSE(teststeps::AnyTextReads(*dialog->GetNode(), "4321"));
        dialog->Hide();
    }
}

TEST_F(CompletionWorld, ADiamondChangeKeepsTheCountdownStoppedWhileShown) {
    Node holder("Timer");
    TimeCount& timer = holder.Add<TimeCount>();
    // The timer's node is not added to the scene; the dialogs can find the timer through the
    // screen context.
    ScreenContext::Of(Scene())->Provide(timer, holder);
    for (DialogBase* dialog : std::initializer_list<DialogBase*>{&Dialog<LevelCompleteDialog>(),
                                                                 &Dialog<ChapterRewardDialog>()}) {
        SCOPED_TRACE(dialog->GetNode()->Name());
        if (auto* complete = dynamic_cast<LevelCompleteDialog*>(dialog)) {
            complete->Show(false);
        } else {
            static_cast<ChapterRewardDialog*>(dialog)->Show();
        }
        // Set by hand after the dialog has opened, so only the dialog's answer to the Diamond
        // event can clear it again.
        timer.m_bRunning = true;
        EnumEventSystem::SendEvent(EnumEvent::Diamond);
        EXPECT_FALSE(timer.m_bRunning);
        dialog->Hide();
        timer.m_bRunning = true;
        EnumEventSystem::SendEvent(EnumEvent::Diamond);
        EXPECT_TRUE(timer.m_bRunning) << "hidden, it listens no more";
    }
}

}  // namespace
}  // namespace manna::playtest
