// The theme picker over the chapter screen: what it shows chosen, what a choice stores and
// re-skins behind it, where the lists scroll to, and the countdown around it.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ColorHex.h"
#include "engine/Image.h"
#include "engine/KeyEvent.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/core/DialogStack.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/PropButtons.h"
#include "game/play/QuestionBoard.h"
#include "game/play/ThemeDialog.h"
#include "game/play/TimeCount.h"
#include "game/settings/SettingDialog.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

// Opens the theme picker from the chapter screen and checks three things together: the stored
// theme ids, the markers in the dialog and the look of the boards behind it. A choice goes from an
// option's button into the player data, and from there to the question board, the answers and the
// dialog's own previews. The text colours depend on the chosen board, so a board choice can also
// change the stored font. Tests that need a certain starting theme store it before
// OpenFromScreen(), which loads the scene afresh.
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
            // The function returns a reference and so has no null to give back. The exception ends
            // the test here, after the failure above has named the reason.
            throw std::runtime_error("no theme dialog");
        }
        return *dialog;
    }

    // The indexes of the shown markers of one list.
    static std::vector<int> Chosen(const std::vector<Node*>& markers) {
        // Returns a list instead of one index, so a list with no marker or with two fails the
        // comparison as well.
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
    // A new player has board 0, button 0 and font 1. Font 1 is the white text, which reads on the
    // dark first board.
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

// The first preview has three sources. With the board's flag set, the dialog's own artwork goes
// before the board's; without the flag the packaged theme 0 is shown.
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

    // The dialog's own artwork is still set at this point, so going back to theme 0 shows that the
    // flag controls both special sources.
    Part<QuestionBoard>()->isQuarnGame = false;
    dialog.InitThemeDialogShow();
    EXPECT_EQ(dialog.Back_1_Image->sprite, data.Settings().BackSpr[0]);
}

// Ids run from 0 to 5 in the board and button lists. An index outside its list, such as 6 or -1,
// must change neither the stored ids nor the markers.
TEST_F(ThemeDialogTest, AChoiceStoresItsIdAndMovesOnlyItsOwnMarker) {
    struct Case {
        const char* list;
        int index;
        bool valid;
    };
    for (const Case& c :
         {Case{"back", 5, true}, Case{"font", 1, true}, Case{"button", 5, true},
          Case{"back", 6, false}, Case{"font", -1, false}, Case{"button", 6, false}}) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(c.index));
        // Cream text on the dark blue board, which reads on the purple one too.
        data.SetThemeBackId(0);
        data.SetThemeFontId(2);
        data.SetThemeButtonId(1);
        // The scene is loaded again for each case, so the dialog builds its markers from the ids
        // stored just above.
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
        // Only the list that was used may differ from the starting ids 0, 2 and 1, and only if the
        // index was valid. For "back 5" the expected result is 5, 2, 1.
        int back = list == "back" && c.valid ? c.index : 0;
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

// Follows a choice through to the sprites and colours behind the open dialog, without closing it
// or loading the next question.
TEST_F(ThemeDialogTest, TappingAnOptionReskinsTheScreenBehindAtOnce) {
    ThemeDialog& dialog = OpenFromScreen();
    Run(1.0f);
    QuestionBoard* board = Part<QuestionBoard>();
    // The picture's place under board 0 is the base for both offsets below.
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
    // The offset is measured from the starting place, not from where board 3 left the picture: +10
    // in all, not -8 and then +10.
    EXPECT_FLOAT_EQ(board->ImageTips->GetNode()->position.y, picture.y + 10);

    Tap(dialog.ButtonButtons[2]);
    EXPECT_EQ(data.GetGameThemeType().buttonId, 2);
    dialog.OnButtonThemeButtonClick(5);  // the brown face, further down the list
    Tap(dialog.FontButtons[2]);          // cream, which reads on the purple board
    EXPECT_EQ(data.GetGameThemeType().buttonId, 5);
    EXPECT_EQ(data.GetGameThemeType().fontId, 2);
    // Goes through all answer buttons, since the new face and text colour have to reach each of
    // them and not just those on show.
    for (AnswerItem* item : Part<AnswerBoard>()->AnswerList) {
        EXPECT_EQ(item->ImgSelf->sprite, t.NormalSprites[5]);
        EXPECT_EQ(item->TextAnswer->color.r, t.ThemeFontTextColor[2].r);
    }
    EXPECT_EQ(board->TextTips->color, t.ThemeFontTextColor[2]);
    EXPECT_EQ(board->TextTips->outlineColor, t.ThemeFontOutLineColor[2]);
    EXPECT_TRUE(dialog.IsShown()) << "choosing keeps the dialog open";
}

TEST_F(ThemeDialogTest, TheListsScrollToTheChosenRowOnceTheEntranceEnds) {
    // The options stand in rows of two, so both ids of a row share an offset: 2 and 3 scroll the
    // boards to 70, 4 and 5 to 160. The arrays are indexed by theme id.
    const float back[] = {0, 0, 70, 70, 160, 160};
    const float button[] = {0, 0, 45, 45, 95, 95};
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE("theme id " + std::to_string(id));
        data.SetThemeBackId(id);
        // The two lists run in opposite directions, so mixing up their ids would show. With board
        // 0 the button is 5, and the offsets are 0 and 95.
        data.SetThemeButtonId(5 - id);
        ThemeDialog& dialog = OpenFromScreen();
        // No time has passed since the tap, so the entrance is still running and the lists must
        // not scroll yet.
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
        // The offsets alone could be right for a layout that has since changed, so the chosen
        // option is also checked to lie inside the visible part of its list.
        EXPECT_TRUE(dialog.BackContent->GetNode()->ContainsCanvasPoint(option->CanvasPosition()));
    }
}

// Two kinds of stop are kept apart. A pause set with SetPaused() is lifted when the dialog closes,
// while a stop set with SetTimeStatus(false) marks an answered question and has to survive the
// close.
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
    // Counting must really go on, so the time left has to fall below the value it was held at.
    EXPECT_LT(timer->LeftTime, left);

    timer->SetTimeStatus(false);  // answered: the close leaves it stopped
    dialog.InitThemeDialogShow();
    Run(1.0f);
    Tap(dialog.BtClose);
    EXPECT_FALSE(timer->IsCounting());
}

TEST(ThemeContrastTest, TextColoursNeedFourAndAHalfToOneOnTheirBoard) {
    struct Ratio {
        const char* a;
        const char* b;
        float ratio;
    };
    // Black on white is the largest ratio, 21, and a colour on itself the smallest, 1. The two
    // greys lie on either side of the 4.5 limit: 4.54 passes and 4.48 does not.
    for (Ratio c : {Ratio{"#FFFFFF", "#000000", 21.0f}, Ratio{"#3A2A10", "#3A2A10", 1.0f},
                    Ratio{"#767676", "#FFFFFF", 4.54f}, Ratio{"#777777", "#FFFFFF", 4.48f}}) {
        SCOPED_TRACE(std::string(c.a) + " on " + c.b);
        float ratio = ThemeDialog::ContrastRatio(*ColorHex::Parse(c.a), *ColorHex::Parse(c.b));
        EXPECT_NEAR(ratio, c.ratio, 0.01f);
        // Swapping text and board must give the same ratio, since the lighter of the two is found
        // by the function and not by the caller.
        EXPECT_FLOAT_EQ(ThemeDialog::ContrastRatio(*ColorHex::Parse(c.b), *ColorHex::Parse(c.a)),
                        ratio);
    }

    // The packaged text colours: dark brown, white, cream, navy.
    std::vector<Color> fonts;
    for (const char* hex : {"#3A2A10", "#FFFFFF", "#F3E6C4", "#0E1830"}) {
        fonts.push_back(*ColorHex::Parse(hex));
    }
    struct Offer {
        const char* board;  // null: not known
        std::vector<int> offered;
    };
    // The results are font indexes with the most readable first, so the order matters in these
    // comparisons. On #808080 navy reaches about 4.46 and white about 3.95; both miss 4.5, so navy
    // is offered alone.
    for (const Offer& c :
         {Offer{"#27416F", {1, 2}},  // dark blue: the light ones
          Offer{"#FAF1DA", {3, 0}},  // cream: the dark ones, most readable first
          Offer{"#5A7447", {1}},     // green: cream reaches only 4.2
          Offer{"#CF8757", {3, 0}}, Offer{"#2C7585", {1}}, Offer{"#5C3C7C", {1, 2}},
          Offer{"#808080", {3}},  // none reaches it: the best alone
          Offer{nullptr, {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.board ? c.board : "no board colour");
        // An empty value stands for a board whose colour is not known. Nothing can be ruled out
        // then, and all four fonts are offered in their own order.
        std::optional<Color> board;
        if (c.board) {
            board = ColorHex::Parse(c.board);
        }
        EXPECT_EQ(ThemeDialog::ReadableFonts(fonts, board), c.offered);
    }
}

// The rule has two sides: a font that does not read on the new board is replaced by the most
// readable one, and a font that still reads is left as the player chose it.
TEST_F(ThemeDialogTest, ABoardOffersTheTextColoursThatReadOnItAndReplacesOneThatWouldNot) {
    // Collects the visible swatches by index, so the cream board gives 0, 3 here although
    // ReadableFonts() ranks 3 before 0.
    auto shownFonts = [](const ThemeDialog& dialog) {
        std::vector<int> shown;
        for (size_t i = 0; i < dialog.FontButtons.size(); ++i) {
            if (dialog.FontButtons[i]->GetNode()->IsActiveSelf()) {
                shown.push_back(static_cast<int>(i));
            }
        }
        return shown;
    };
    ThemeDialog& dialog = OpenFromScreen();
    Run(1.0f);
    EXPECT_EQ(shownFonts(dialog), (std::vector<int>{1, 2})) << "white text on the dark board";
    EXPECT_EQ(data.GetGameThemeType().fontId, 1);

    Tap(dialog.BackButtons[1]);  // the cream board: white would not read
    EXPECT_EQ(shownFonts(dialog), (std::vector<int>{0, 3}));
    // White is not offered on cream, so the first entry of the ranking, 3, is stored in its place.
    // The marker and the question text must follow it at once.
    EXPECT_EQ(data.GetGameThemeType().fontId, 3);
    EXPECT_EQ(Chosen(dialog.FontChooseObjects), std::vector<int>{3});
    EXPECT_EQ(Part<QuestionBoard>()->TextTips->color, data.Settings().ThemeFontTextColor[3]);

    Tap(dialog.FontButtons[0]);
    Tap(dialog.BackButtons[3]);  // orange: dark brown still reads, so it stays
    // The orange board ranks navy above dark brown, but being offered is enough to keep the
    // choice.
    EXPECT_EQ(data.GetGameThemeType().fontId, 0);
}

// The theme dialog lies on top of the pause menu, and each Escape or close takes away one layer.
// The countdown may run again only when the last of them is gone.
TEST_F(ThemeDialogTest, ThemesFromThePauseMenuGoBackToItAndEscClosesOneDialogAtATime) {
    Load("Main");
    Run(1.5f);
    auto press = [this](Key key) { engine.Key(KeyEvent{key, false, false, false}); };
    press(Key::Escape);  // the pause menu
    SettingDialog* menu = Part<SettingDialog>();
    ASSERT_NE(menu, nullptr);
    Run(1.0f);
    Tap(menu->BtTheme);
    ThemeDialog* themes = Part<ThemeDialog>();
    ASSERT_NE(themes, nullptr);
    Run(1.0f);
    EXPECT_TRUE(themes->IsShown());
    // The newest dialog has to be on top of the stack, as that is the one Escape closes first.
    EXPECT_EQ(DialogStack::Of(Scene()).Top(), themes);

    Tap(themes->BtClose);
    EXPECT_FALSE(themes->IsShown());
    EXPECT_TRUE(menu->IsShown()) << "closing the themes comes back to the pause menu";
    // The menu below is still open and goes on holding the timer, so closing the themes must not
    // resume it here.
    EXPECT_FALSE(Part<TimeCount>()->IsCounting());

    Tap(menu->BtTheme);
    Run(1.0f);
    press(Key::Escape);  // closes the themes only
    EXPECT_FALSE(themes->IsShown());
    EXPECT_TRUE(menu->IsShown());
    press(Key::Enter);  // the menu's default: Resume
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(Part<TimeCount>()->IsCounting());

    // A second round through the menu checks that closing it with Escape resumes the countdown
    // just as Enter did.
    press(Key::Escape);
    Run(1.0f);
    EXPECT_TRUE(menu->IsShown());
    press(Key::Escape);  // and Esc closes the menu itself
    EXPECT_FALSE(menu->IsShown());
    EXPECT_TRUE(Part<TimeCount>()->IsCounting());
}

}  // namespace
}  // namespace manna::playtest
