#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Image;
class ScrollView;
class Text;

// The theme picker of the chapter screen: a background theme for the question board, a
// colour for the texts and a face for the answer buttons. A choice is stored at once and
// re-skins the boards behind the dialog. Option i of each list is theme id i; the previews
// come from the packaged theme tables. Only text colours that read on the chosen board are
// offered. The countdown stays stopped while the dialog is shown.
class ThemeDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "ThemeDialog";
    // Back taps BtClose.
    Button* BackButton() const override { return BtClose; }
    static constexpr int kTitleTextId = 84;
    static constexpr int kFontTextId = 85;
    // Option nodes of the layout: BtBack0.., BtFont0.., BtButton0..
    static constexpr int kBackOptions = 6;
    static constexpr int kFontOptions = 4;
    static constexpr int kButtonOptions = 6;
    // The contrast a text colour needs on its board to be offered (WCAG, normal text).
    static constexpr float kMinContrast = 4.5f;

    // The dialog last created; cleared when it is destroyed.

    Text* TitleText = nullptr;
    Text* FontText = nullptr;
    ScrollView* BackContent = nullptr;
    ScrollView* ButtonContent = nullptr;
    std::vector<Node*> BackChooseObjects;
    std::vector<Node*> FontChooseObjects;
    std::vector<Node*> ButtonChooseObjects;
    // Preview of the first background option, which has its own artwork in some builds.
    Image* Back_1_Image = nullptr;
    Image* Frame_1_Image = nullptr;
    std::string Quarn_1_Sprites, Quarn_1_Frame;      // empty: the board's own special artwork
    std::string NoQuarn_1_Sprites, NoQuarn_1_Frame;  // the packaged first theme
    Button* BtClose = nullptr;

    // The option buttons and their previews, in theme id order.
    std::vector<Button*> BackButtons;
    std::vector<Button*> FontButtons;
    std::vector<Button*> ButtonButtons;
    std::vector<Image*> BackImages;    // board of each background option
    std::vector<Image*> FrameImages;   // frame of each background option
    std::vector<Image*> FontBoards;    // swatch behind each font sample: the chosen board
    std::vector<Text*> FontSamples;    // "Aa" in each font theme's colours
    std::vector<Image*> ButtonImages;  // normal face of each button option

    void Bind(LayoutBinder& binder);
    void Start();

    // Opens the dialog on the stored choices, the chosen options scrolled into view.
    void InitThemeDialogShow();
    // Opens the theme dialog of the screen whose root is sceneRoot (created there when
    // absent); false (logged) when its layout cannot be loaded.
    static bool Open(Node& sceneRoot);
    void OnBackThemeButtonClick(int backindex);
    void OnFontThemeButtonClick(int fontindex);
    void OnButtonThemeButtonClick(int btnindex);
    void OnCloseButtonClick();
    // Also resumes the countdown.
    void Hide() override;

    // The contrast ratio of two colours by their relative luminance (WCAG): 1 to 21.
    static float ContrastRatio(Color a, Color b);
    // The font theme ids offered on a board of the given colour, the most readable first:
    // those whose text colour reaches kMinContrast on it, or the one with the most contrast
    // when none does; all of them, in id order, when the board's colour is not known.
    static std::vector<int> ReadableFonts(const std::vector<Color>& textColors,
                                          std::optional<Color> board);

    // Content offsets that bring the chosen option's row into view (0 for other ids).
    static float BackScrollY(int backId);
    static float ButtonScrollY(int buttonId);

private:
    // Shows exactly the marker at index chosen.
    static void ShowChosen(const std::vector<Node*>& markers, int chosen);
    void ApplyScroll();
    void SetScrolling(bool on);
    // Font swatches show the chosen background's board.
    void RefreshFontBoards(int backId);
    // Offers the text colours that read on the board of backId; a chosen one that does not
    // is replaced by the most readable one.
    void RefreshFontOptions(int backId);
    // Re-skins the boards of the play screens that exist.
    void RefreshScreens();

    // Designed x of the font options and the middle of their row.
    std::vector<float> m_fontX;
    float m_fontCentreX = 0;
};

}  // namespace manna
