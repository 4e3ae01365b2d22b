/*
 * Plays the share screen through simulated touches: pieces are dragged onto their places, which
 * unlocks Share and Save, then saving goes through a video and sharing through the SDK's callback.
 * The fixture opens the dialog, and Solve brings it to the unlocked state the saving and sharing
 * tests need. The tests script the world around the dialog with the fake ads and the SDK hooks,
 * then read the result from the dialog's nodes, the disk and the recorded events.
 */
#include "game/online/ShareDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Button.h"
#include "game/core/EnumEventSystem.h"
#include "game/online/ShareAlbum.h"
#include "platform/FileSystem.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

namespace manna {
namespace {

// The share screen over an empty screen, its album in a temporary data directory.
class ShareDialogTest : public gametest::GameWorld {
protected:
    ShareDialogTest() {
        Load("Plain");
        SetCursor(2, 1);  // chapter 1's picture is complete
        dialog = &Dialog<ShareDialog>();
        dialog->Show();
        // Runs slightly longer than the opening takes, so that no test touches the dialog while it
        // is still opening.
        Run(ShareDialog::kOpenSeconds + 0.1f);
    }

    // A finger drags the piece from where it lies onto the node, through the engine's input.
    void Drag(int piece, Node* onto) {
        // Both ends are read before the finger goes down, because the piece moves during the drag
        // and its position could no longer serve as the start.
        Vec2 a = dialog->PuzzleObjects[static_cast<size_t>(piece)]->CanvasPosition();
        Vec2 b = onto->CanvasPosition();
        engine.PointerDown(a.x, a.y);
        // Five even steps: i = 1 covers a fifth of the way and i = 5 lands on b, so the finger
        // lifts where the last move ended.
        for (int i = 1; i <= 5; ++i) {
            float t = static_cast<float>(i) / 5;
            engine.PointerMove(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
        engine.PointerUp(b.x, b.y);
    }
    // Puts piece k on place k for each k. The function returns void because ASSERT_TRUE can only
    // be used in such functions.
    void Solve() {
        for (int k = 0; k < ShareDialog::kPieceCount; ++k) {
            Drag(k, dialog->Places[static_cast<size_t>(k)]);
        }
        ASSERT_TRUE(dialog->isClick);
    }

    TempDir dir;
    // Declared after dir because it takes the directory's path when it is built.
    ShareAlbum album{dir.Path(), true, "io.manna.test"};
    ShareDialog* dialog = nullptr;
};

TEST_F(ShareDialogTest, AWrongDropReturnsThePieceAndFourRightOnesOpenShareAndSave) {
    EXPECT_FLOAT_EQ(dialog->ShareButton->GetNode()->alpha, ShareDialog::kDimmedAlpha);
    // Every wrong quarter sends piece 0 back where it lay; a tap without a move is no drag.
    Vec2 home = dialog->PuzzleObjects[0]->CanvasPosition();
    // Starts at 1 because place 0 is the right one for piece 0.
    for (int wrong = 1; wrong < ShareDialog::kPieceCount; ++wrong) {
        SCOPED_TRACE(wrong);
        Drag(0, dialog->Places[static_cast<size_t>(wrong)]);
        EXPECT_TRUE(dialog->PuzzleObjects[0]->IsActiveSelf());
        EXPECT_NEAR(dialog->PuzzleObjects[0]->CanvasPosition().x, home.x, 0.01f);
        EXPECT_NEAR(dialog->PuzzleObjects[0]->CanvasPosition().y, home.y, 0.01f);
        // puzzleCount is the number of pieces still to be placed, so a wrong drop leaves it full.
        EXPECT_EQ(dialog->puzzleCount, ShareDialog::kPieceCount);
    }
    engine.PointerDown(home.x, home.y);
    engine.PointerUp(home.x, home.y);
    EXPECT_TRUE(dialog->PuzzleObjects[0]->IsActiveSelf());
    // Share and Save do nothing yet.
    Tap(dialog->ShareButton);
    Tap(dialog->DownloadButton);
    EXPECT_FALSE(dialog->PicPanel->IsActiveSelf());
    // The tap on the locked button must not be reported as a share click either.
    for (const std::string& name : Events()) {
        EXPECT_NE(name, "level:click:share");
    }

    for (int k = 0; k < ShareDialog::kPieceCount; ++k) {
        SCOPED_TRACE(k);
        // Checked before each drag, so the buttons must stay locked while even one piece is
        // missing.
        EXPECT_FALSE(dialog->isClick);
        Drag(k, dialog->Places[static_cast<size_t>(k)]);
        // A right drop hides the dragged piece and shows the matching image instead.
        EXPECT_FALSE(dialog->PuzzleObjects[static_cast<size_t>(k)]->IsActiveSelf());
        EXPECT_TRUE(dialog->PuzzleImages[static_cast<size_t>(k)]->IsActiveSelf());
        EXPECT_EQ(dialog->puzzleCount, ShareDialog::kPieceCount - 1 - k);
    }
    EXPECT_TRUE(dialog->isClick);
    EXPECT_FLOAT_EQ(dialog->ShareButton->GetNode()->alpha, 1.0f);
    EXPECT_FLOAT_EQ(dialog->DownloadButton->GetNode()->alpha, 1.0f);
    for (Node* cover : dialog->Covers) {
        EXPECT_FALSE(cover->IsActiveSelf());
    }
}

TEST_F(ShareDialogTest, SavingAnExistingPictureShowsOnlyTheTip) {
    Solve();
    ASSERT_FALSE(dialog->m_savePath.empty());
    EXPECT_EQ(std::filesystem::path(dialog->m_savePath),
              dir.Path() / ShareAlbum::kSandboxFolder / "io.manna.test_1.png");
    // The text is no picture, so finding it unchanged at the end proves that Save did not write
    // over the file.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dialog->m_savePath, "kept"));
    Tap(dialog->DownloadButton);
    EXPECT_TRUE(dialog->TipImage->IsActiveSelf());
    EXPECT_FALSE(dialog->PicPanel->IsActiveSelf());
    // With the picture already on disk no video is asked for.
    EXPECT_TRUE(ads.videos.empty());
    Run(ShareDialog::kTipSeconds + 0.1f);
    EXPECT_FALSE(dialog->TipImage->IsActiveSelf());
    EXPECT_EQ(FileSystem::ReadFile(dialog->m_savePath).value_or(""), "kept");
}

TEST_F(ShareDialogTest, TheVideoSavesThePictureOnlyWhenWatched) {
    Solve();
    struct Case {
        const char* ending;
        // A pointer to a member function lets each row choose how the video ends; it is called on
        // the fixture's ads object below.
        void (gametest::FakeAds::*end)();
        bool saved;
    };
    // "watched" has to stay last. It leaves the picture on disk, and another tap on Save would
    // then show only the tip and open no panel.
    const Case cases[] = {
        {"closed early", &gametest::FakeAds::Close, false},
        {"failed", &gametest::FakeAds::Fail, false},
        {"watched", &gametest::FakeAds::Pay, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        Tap(dialog->DownloadButton);
        ASSERT_TRUE(dialog->PicPanel->IsActiveSelf());
        Tap(dialog->BtWatch);
        ASSERT_FALSE(ads.videos.empty());
        EXPECT_EQ(ads.videos.back(), VideoType::DownPicture);
        (ads.*c.end)();
        EXPECT_EQ(FileSystem::Exists(dialog->m_savePath), c.saved);
        // Without the picture the panel stays to try again or close.
        EXPECT_EQ(dialog->PicPanel->IsActiveSelf(), !c.saved);
        EXPECT_EQ(dialog->TipImage->IsActiveSelf(), c.saved);
        if (!c.saved) {
            // Closing the panel brings the dialog back to where the next case can tap Save again.
            Tap(dialog->BtPanelClose);
            EXPECT_FALSE(dialog->PicPanel->IsActiveSelf());
        }
    }
    // A PNG, written whole.
    std::string png = FileSystem::ReadFile(dialog->m_savePath).value_or("");
    // A PNG starts with an eight-byte signature whose bytes 1 to 3 spell the format's name; byte 0
    // is not text and is skipped.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_FALSE(FileSystem::Exists(dialog->m_savePath + ".part"));
}

TEST_F(ShareDialogTest, ASharedLinkCountsForTheTasksAndACancelledOneDoesNot) {
    struct Case {
        const char* what;
        int code;
        size_t taskEvents;
    };
    for (const Case& c : {Case{"shared", 1, 1}, Case{"cancelled", 0, 0}}) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case keeps the counts apart. It is declared before the
        // subscription bound to it, so it is destroyed after it.
        gametest::BusRecorder tasks;
        Subscription sub = EnumEventSystem::Subscribe(
            TaskEvent::TaskDone, EventListener::Bind(&tasks, &gametest::BusRecorder::On));
        std::string sharedUrl = "none";
        sdk.webCfgUrl = "https://pages.example";
        // The hook reports the ending before it returns, so the outcome can be checked right after
        // the tap.
        sdk.socialShare = [&sharedUrl, code = c.code](const std::string& url,
                                                      std::function<void(int)> ended) {
            sharedUrl = url;
            ended(code);
        };
        Load("Plain");
        dialog = &Dialog<ShareDialog>();
        dialog->Show();
        Run(ShareDialog::kOpenSeconds + 0.1f);
        Solve();
        // The end of sharing leads to "Main", so that name needs a scene to build; an empty node
        // is enough.
        engine.Scenes().Register("Main",
                                 [](std::string&) { return std::make_unique<Node>("Main"); });
        Tap(dialog->ShareButton);
        EXPECT_EQ(sharedUrl, "https://pages.example/" + sdk.mDefaultShareLink);
        ASSERT_EQ(tasks.payloads.size(), c.taskEvents);
        if (c.taskEvents) {
            EXPECT_EQ(std::any_cast<int>(tasks.payloads[0].at(0)),
                      static_cast<int>(TaskKind::ExtraShareSocial));
        }
        // The scene change waits until it is applied here. A cancelled share leads to "Main" just
        // as a finished one does.
        engine.Scenes().ApplyPending();
        EXPECT_EQ(engine.Scenes().CurrentName(), "Main");
    }
}

}  // namespace
}  // namespace manna
