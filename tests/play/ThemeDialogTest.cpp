// The theme picker over the chapter screen: what it shows chosen, what a choice stores and
// re-skins behind it, where the lists scroll to, and the countdown around it.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/PropButtons.h"
#include "game/play/QuestionBoard.h"
#include "game/play/ThemeDialog.h"
#include "game/play/TimeCount.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

class ThemeDialogTest : public PlayWorld {
protected:
    // Past the tutorial, whose overlay would take the taps on the screen.
    ThemeDialogTest() { data.SetGuideNormal(true); }

    // The chapter screen with its first question up and the dialog opened by its button.
    ThemeDialog& OpenFromScreen() {
        Load("Main");
        Run(1.5f);
        Tap(Part<PropButtons>()->BtTheme);
        ThemeDialog* dialog = Part<ThemeDialog>();
        if (!dialog) {
            ADD_FAILURE() << "the theme button opened no dialog";
            throw std::runtime_error("no theme dialog");
        }
        return *dialog;
    }

    // The indexes of the shown markers of one list.
    static std::vector<int> Chosen(const std::vector<Node*>& markers) {
        std::vector<int> shown;
        for (size_t i = 0; i < markers.size(); ++i) {
            if (markers[i]->IsActiveSelf()) {
                shown.push_back(static_cast<int>(i));
            }
        }
        return shown;
    }
};

TEST_F(ThemeDialogTest, TheScreenButtonOpensItOnAFreshPlayersChoices) {
    ThemeDialog& dialog = OpenFromScreen();
    Run(1.0f);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.TitleText->text, "Themes");
    EXPECT_EQ(dialog.FontText->text, "Text color");
    EXPECT_EQ(Chosen(dialog.BackChooseObjects), std::vector<int>{0});
    EXPECT_EQ(Chosen(dialog.ButtonChooseObjects), std::vector<int>{0});
    EXPECT_EQ(Chosen(dialog.FontChooseObjects), std::vector<int>{1});
    // The previews are the packaged themes, option i being theme id i.
    const DataManagerTemplate& t = data.Settings();
    EXPECT_EQ(dialog.Back_1_Image->sprite, t.BackSpr[0]);
    EXPECT_EQ(dialog.Frame_1_Image->sprite, t.BackFrameSpr[0]);
    EXPECT_EQ(dialog.BackImages[4]->sprite, t.BackSpr[4]);
    EXPECT_EQ(dialog.ButtonImages[5]->sprite, t.NormalSprites[5]);
    EXPECT_EQ(dialog.FontSamples[3]->color, t.ThemeFontTextColor[3]);
}

TEST_F(ThemeDialogTest, TheFirstBackgroundPreviewFollowsTheBoardsSpecialArtwork) {
    ThemeDialog& dialog = OpenFromScreen();
    dialog.OnCloseButtonClick();
    Part<QuestionBoard>()->isQuarnGame = true;
    Part<QuestionBoard>()->Quarn_0_BackSpr = "shape:panel_dark";
    Part<QuestionBoard>()->Quarn_0_BackFrameSpr = "shape:panel";
    dialog.InitThemeDialogShow();
    EXPECT_EQ(dialog.Back_1_Image->sprite, "shape:panel_dark");
    EXPECT_EQ(dialog.Frame_1_Image->sprite, "shape:panel");

    dialog.Quarn_1_Sprites = "shape:card";
    dialog.InitThemeDialogShow();
    EXPECT_EQ(dialog.Back_1_Image->sprite, "shape:card");

    Part<QuestionBoard>()->isQuarnGame = false;
    dialog.InitThemeDialogShow();
    EXPECT_EQ(dialog.Back_1_Image->sprite, data.Settings().BackSpr[0]);
}

TEST_F(ThemeDialogTest, AChoiceStoresItsIdAndMovesOnlyItsOwnMarker) {
    struct Case {
        const char* list;
        int index;
        bool valid;
    };
    for (const Case& c :
         {Case{"back", 4, true}, Case{"font", 3, true}, Case{"button", 5, true},
          Case{"back", 6, false}, Case{"font", -1, false}, Case{"button", 6, false}}) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.index));
        data.SetThemeBackId(1);
        data.SetThemeFontId(2);
        data.SetThemeButtonId(1);
        ThemeDialog& dialog = OpenFromScreen();
        std::string list = c.list;
        if (list == "back") {
            dialog.OnBackThemeButtonClick(c.index);
        } else if (list == "font") {
            dialog.OnFontThemeButtonClick(c.index);
        } else {
            dialog.OnButtonThemeButtonClick(c.index);
        }
        DataManager::GameThemeType theme = data.GetGameThemeType();
        int back = list == "back" && c.valid ? c.index : 1;
        int font = list == "font" && c.valid ? c.index : 2;
        int button = list == "button" && c.valid ? c.index : 1;
        EXPECT_EQ(theme.backId, back);
        EXPECT_EQ(theme.fontId, font);
        EXPECT_EQ(theme.buttonId, button);
        EXPECT_EQ(Chosen(dialog.BackChooseObjects), std::vector<int>{back});
        EXPECT_EQ(Chosen(dialog.FontChooseObjects), std::vector<int>{font});
        EXPECT_EQ(Chosen(dialog.ButtonChooseObjects), std::vector<int>{button});
    }
}

TEST_F(ThemeDialogTest, TappingAnOptionReskinsTheScreenBehindAtOnce) {
    ThemeDialog& dialog = OpenFromScreen();
    Run(1.0f);
    QuestionBoard* board = Part<QuestionBoard>();
    Vec2 picture = board->ImageTips->GetNode()->position;
    const DataManagerTemplate& t = data.Settings();

    Tap(dialog.BackButtons[3]);
    EXPECT_EQ(data.GetGameThemeType().backId, 3);
    EXPECT_EQ(board->ImgBack->sprite, t.BackSpr[3]);
    EXPECT_EQ(board->ImageFrame->sprite, t.BackFrameSpr[3]);
    EXPECT_EQ(board->TipsImage->sprite, t.QuesSpr[3]);
    EXPECT_FLOAT_EQ(board->ImageTips->GetNode()->position.y, picture.y - 8);
    // The font swatches stand on the chosen board.
    EXPECT_EQ(dialog.FontBoards[0]->sprite, t.BackSpr[3]);

    dialog.OnBackThemeButtonClick(5);
    EXPECT_FLOAT_EQ(board->ImageTips->GetNode()->position.y, picture.y + 10);

    Tap(dialog.ButtonButtons[2]);
    Tap(dialog.FontButtons[3]);
    EXPECT_EQ(data.GetGameThemeType().buttonId, 2);
    EXPECT_EQ(data.GetGameThemeType().fontId, 3);
    for (AnswerItem* item : Part<AnswerBoard>()->AnswerList) {
        EXPECT_EQ(item->ImgSelf->sprite, t.NormalSprites[2]);
        EXPECT_EQ(item->TextAnswer->color.r, t.ThemeFontTextColor[3].r);
    }
    EXPECT_EQ(board->TextTips->color, t.ThemeFontTextColor[3]);
    EXPECT_EQ(board->TextTips->outlineColor, t.ThemeFontOutLineColor[3]);
    EXPECT_TRUE(dialog.IsShown()) << "choosing keeps the dialog open";
}

TEST_F(ThemeDialogTest, TheListsScrollToTheChosenRowOnceTheEntranceEnds) {
    const float back[] = {0, 0, 70, 70, 160, 160};
    const float button[] = {0, 0, 45, 45, 95, 95};
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE("theme id " + std::to_string(id));
        data.SetThemeBackId(id);
        data.SetThemeButtonId(5 - id);
        ThemeDialog& dialog = OpenFromScreen();
        EXPECT_FALSE(dialog.BackContent->scrolling);
        EXPECT_FALSE(dialog.ButtonContent->scrolling);
        // Whatever moved the lists during the entrance, its end puts them back.
        dialog.BackContent->SetOffset({0, 30});
        dialog.ButtonContent->SetOffset({0, 30});
        Run(1.0f);
        EXPECT_TRUE(dialog.BackContent->scrolling);
        EXPECT_TRUE(dialog.ButtonContent->scrolling);
        EXPECT_FLOAT_EQ(dialog.BackContent->contentOffset.y, back[id]);
        EXPECT_FLOAT_EQ(dialog.ButtonContent->contentOffset.y, button[5 - id]);
        // The chosen option lies inside its clipped list.
        Node* option = dialog.BackButtons[static_cast<size_t>(id)]->GetNode();
        EXPECT_TRUE(dialog.BackContent->GetNode()->ContainsCanvasPoint(option->CanvasPosition()));
    }
}

TEST_F(ThemeDialogTest, ClosingResumesTheCountdownButNeverReopensAnAnsweredQuestion) {
    ThemeDialog& dialog = OpenFromScreen();
    TimeCount* timer = Part<TimeCount>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->IsCounting()) << "the countdown stops while the dialog is open";
    float left = timer->LeftTime;
    Run(2.0f);
    EXPECT_FLOAT_EQ(timer->LeftTime, left);
    Tap(dialog.BtClose);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_TRUE(timer->IsCounting());

    timer->SetPaused(true);  // paused by something else: the close lifts it
    dialog.InitThemeDialogShow();
    Run(1.0f);
    Tap(dialog.BtClose);
    EXPECT_TRUE(timer->IsCounting());
    Run(1.0f);
    EXPECT_LT(timer->LeftTime, left);

    timer->SetTimeStatus(false);  // answered: the close leaves it stopped
    dialog.InitThemeDialogShow();
    Run(1.0f);
    Tap(dialog.BtClose);
    EXPECT_FALSE(timer->IsCounting());
}

}  // namespace
}  // namespace manna::playtest
