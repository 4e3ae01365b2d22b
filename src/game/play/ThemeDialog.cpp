/*
 * Lets the player pick the background, font colour and button themes and applies each pick at
 * once. Bind fills parallel lists in which index i stands for theme id i, and Start gives them
 * sprites, colours and click handlers from the DataManager settings. InitThemeDialogShow marks the
 * stored choices and pauses play until Hide resumes it. A pick is stored, then marked, then passed
 * to the screen by RefreshScreens; a background pick also filters the font colours by contrast,
 * which can replace the stored font.
 */
#include "game/play/ThemeDialog.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/play/BoardHost.h"
#include "game/play/QuestionBoard.h"
#include "platform/Log.h"

namespace manna {

namespace {

// Binds name0 .. name{count-1} into list; first, when given, replaces the name of entry 0.
template <class T>
void BindList(LayoutBinder& binder, std::vector<T*>& list, const std::string& name, int count,
              const char* first = nullptr) {
    // Sized before the loop, because each entry is handed to Bind by its place in the list.
    list.assign(static_cast<size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
        std::string nodeName = (i == 0 && first) ? std::string(first) : name + std::to_string(i);
        binder.Bind(list[static_cast<size_t>(i)], nodeName);
    }
}

bool InRange(int id, size_t size) {
    return id >= 0 && static_cast<size_t>(id) < size;
}

// WCAG relative luminance, 0 (black) to 1 (white).
float Luminance(Color c) {
    // Undoes the sRGB curve of one channel. 255 gives 1, while 10 is about 0.039, falls on the
    // straight part below 0.04045 and gives about 0.003.
    auto linear = [](uint8_t channel) {
        float v = static_cast<float>(channel) / 255.0f;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    // The three weights add up to 1, so white comes out as 1.
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Options without a theme in the packaged tables are hidden.
void ShowOptions(const std::vector<Button*>& buttons, size_t themes) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->GetNode()->SetActive(i < themes);
    }
}

}  // namespace

void ThemeDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, FontText);
    MANNA_BIND(binder, BackContent);
    MANNA_BIND(binder, ButtonContent);
    MANNA_BIND(binder, BtClose);
    BindList(binder, BackChooseObjects, "BackChoose", kBackOptions);
    BindList(binder, FontChooseObjects, "FontChoose", kFontOptions);
    BindList(binder, ButtonChooseObjects, "ButtonChoose", kButtonOptions);
    BindList(binder, BackButtons, "BtBack", kBackOptions);
    BindList(binder, FontButtons, "BtFont", kFontOptions);
    BindList(binder, ButtonButtons, "BtButton", kButtonOptions);
    BindList(binder, BackImages, "ImgBack", kBackOptions, "Back_1_Image");
    BindList(binder, FrameImages, "ImgBackFrame", kBackOptions, "Frame_1_Image");
    BindList(binder, FontBoards, "ImgFontBoard", kFontOptions);
    BindList(binder, FontSamples, "TextFont", kFontOptions);
    BindList(binder, ButtonImages, "ImgButton", kButtonOptions);
    // These point at the entry 0 images of the lists, so a sprite set through them also changes
    // the swatch that RefreshFontBoards copies.
    Back_1_Image = BackImages[0];
    Frame_1_Image = FrameImages[0];
}

void ThemeDialog::Start() {
    BtClose->onClick = [this] { OnCloseButtonClick(); };
    for (int i = 0; i < kBackOptions; ++i) {
        // The index is captured by value, so each button keeps its own theme id after the loop.
        BackButtons[static_cast<size_t>(i)]->onClick = [this, i] { OnBackThemeButtonClick(i); };
    }
    for (int i = 0; i < kFontOptions; ++i) {
        FontButtons[static_cast<size_t>(i)]->onClick = [this, i] { OnFontThemeButtonClick(i); };
    }
    for (int i = 0; i < kButtonOptions; ++i) {
        ButtonButtons[static_cast<size_t>(i)]->onClick = [this, i] { OnButtonThemeButtonClick(i); };
    }
    const DataManagerTemplate& t = DataManager::instance->Settings();
    // The settings lists may be shorter than the number of options; an option without an entry
    // keeps what the layout gave it.
    for (size_t i = 0; i < BackImages.size(); ++i) {
        if (i < t.BackSpr.size()) {
            BackImages[i]->sprite = t.BackSpr[i];
        }
        if (i < t.BackFrameSpr.size()) {
            FrameImages[i]->sprite = t.BackFrameSpr[i];
        }
    }
    // Saved after the loop above has assigned the theme sprites, so that InitThemeDialogShow can
    // put them back once a board with isQuarnGame has replaced them.
    NoQuarn_1_Sprites = Back_1_Image->sprite;
    NoQuarn_1_Frame = Frame_1_Image->sprite;
    for (size_t i = 0; i < FontSamples.size(); ++i) {
        if (i < t.ThemeFontTextColor.size()) {
            FontSamples[i]->color = t.ThemeFontTextColor[i];
        }
        if (i < t.ThemeFontOutLineColor.size()) {
            FontSamples[i]->outlineColor = t.ThemeFontOutLineColor[i];
        }
    }
    for (size_t i = 0; i < ButtonImages.size(); ++i) {
        if (i < t.NormalSprites.size()) {
            ButtonImages[i]->sprite = t.NormalSprites[i];
        }
    }
    ShowOptions(BackButtons, t.BackSpr.size());
    ShowOptions(FontButtons, t.ThemeFontTextColor.size());
    for (Button* option : FontButtons) {
        // Recorded before RefreshFontOptions moves the buttons; read later, the positions would
        // already be shifted.
        m_fontX.push_back(option->GetNode()->position.x);
    }
    if (!m_fontX.empty()) {
        m_fontCentreX = (m_fontX.front() + m_fontX.back()) / 2;
    }
    ShowOptions(ButtonButtons, t.NormalSprites.size());
}

bool ThemeDialog::Open(Node& sceneRoot) {
    ThemeDialog* dialog = CoreDialogs::FindOrCreate<ThemeDialog>(sceneRoot);
    if (!dialog) {
        return false;
    }
    dialog->InitThemeDialogShow();
    return true;
}

// Ranges from 1 for equal colours to 21 for black and white, (1 + 0.05) / (0 + 0.05). The order of
// the arguments does not matter.
float ThemeDialog::ContrastRatio(Color a, Color b) {
    float la = Luminance(a);
    float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Lists the font ids to offer on a board, the most readable first: ratios of 5, 9 and 5 for ids 0,
// 1 and 2 rank as 1, 0, 2. Without a board colour each font scores exactly kMinContrast, so all of
// them pass in id order.
std::vector<int> ThemeDialog::ReadableFonts(const std::vector<Color>& textColors,
                                            std::optional<Color> board) {
    std::vector<std::pair<float, int>> ranked;  // contrast, id
    for (size_t i = 0; i < textColors.size(); ++i) {
        float ratio = board ? ContrastRatio(textColors[i], *board) : kMinContrast;
        ranked.emplace_back(ratio, static_cast<int>(i));
    }
    // Most readable first; equal ones in id order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> offered;
    for (const auto& [ratio, id] : ranked) {
        // The top-ranked font is let in whatever its ratio, so the result is empty only when the
        // colour table is.
        if (ratio >= kMinContrast || offered.empty()) {
            offered.push_back(id);
        }
    }
    return offered;
}

void ThemeDialog::InitThemeDialogShow() {
    TitleText->text = GameUi::TextById(kTitleTextId);
    FontText->text = GameUi::TextById(kFontTextId);
    DataManager::GameThemeType theme = DataManager::instance->GetGameThemeType();
    ShowChosen(BackChooseObjects, theme.backId);
    ShowChosen(FontChooseObjects, theme.fontId);
    ShowChosen(ButtonChooseObjects, theme.buttonId);

    QuestionBoard* board = ScreenPart<QuestionBoard>();
    // Only the swatch of background 0 differs for such a board. A sprite set on this dialog wins
    // over the board's own artwork.
    if (board && board->isQuarnGame) {
        Back_1_Image->sprite = Quarn_1_Sprites.empty() ? board->Quarn_0_BackSpr : Quarn_1_Sprites;
        Frame_1_Image->sprite = Quarn_1_Frame.empty() ? board->Quarn_0_BackFrameSpr : Quarn_1_Frame;
    } else {
        Back_1_Image->sprite = NoQuarn_1_Sprites;
        Frame_1_Image->sprite = NoQuarn_1_Frame;
    }
    // Comes after the swatch of background 0 is settled, because the font samples copy their
    // sprite from the background swatches.
    RefreshFontBoards(theme.backId);
    // May replace the stored font, and then also moves the mark set above.
    RefreshFontOptions(theme.backId);

    // No drags while the body pops in; once it stands, the lists scroll and the chosen rows
    // are brought into view again (the entrance may have been cut short and restarted).
    SetScrolling(false);
    ShowPanelEvent([this] {
        SetScrolling(true);
        ApplyScroll();
    });
    ApplyScroll();
    SetPlayPaused(true);
}

void ThemeDialog::OnBackThemeButtonClick(int backindex) {
    if (!InRange(backindex, BackChooseObjects.size())) {
        Log::Error("ThemeDialog:OnBackThemeButtonClick",
                   "no background theme " + std::to_string(backindex));
        return;
    }
    GameUi::PlayClick();
    // Stored before the refreshes below, because the screen is handed no id when it is told to
    // redraw.
    DataManager::instance->SetThemeBackId(backindex);
    ShowChosen(BackChooseObjects, backindex);
    RefreshFontBoards(backindex);
    RefreshFontOptions(backindex);
    RefreshScreens();
}

// Contrast is not tested again here, as RefreshFontOptions has already deactivated the buttons of
// fonts that are not offered.
void ThemeDialog::OnFontThemeButtonClick(int fontindex) {
    if (!InRange(fontindex, FontChooseObjects.size())) {
        Log::Error("ThemeDialog:OnFontThemeButtonClick",
                   "no font theme " + std::to_string(fontindex));
        return;
    }
    GameUi::PlayClick();
    DataManager::instance->SetThemeFontId(fontindex);
    ShowChosen(FontChooseObjects, fontindex);
    RefreshScreens();
}

void ThemeDialog::OnButtonThemeButtonClick(int btnindex) {
    if (!InRange(btnindex, ButtonChooseObjects.size())) {
        Log::Error("ThemeDialog:OnButtonThemeButtonClick",
                   "no button theme " + std::to_string(btnindex));
        return;
    }
    GameUi::PlayClick();
    DataManager::instance->SetThemeButtonId(btnindex);
    ShowChosen(ButtonChooseObjects, btnindex);
    RefreshScreens();
}

void ThemeDialog::OnCloseButtonClick() {
    GameUi::PlayClick();
    Hide();
}

void ThemeDialog::Hide() {
    DialogBase::Hide();
    // If the dialog closes before the entrance callback has run, the lists would otherwise stay
    // locked.
    SetScrolling(true);
    SetPlayPaused(false);
}

// Scroll offset for the chosen background. Ids share it in pairs, 2 and 3 at 70, 4 and 5 at 160;
// the others, unknown ids included, get 0.
float ThemeDialog::BackScrollY(int backId) {
    switch (backId) {
        case 2:
        case 3:
            return 70.0f;
        case 4:
        case 5:
            return 160.0f;
        default:
            return 0.0f;
    }
}

// Pairs the ids like BackScrollY, with the smaller steps of 45 and 95.
float ThemeDialog::ButtonScrollY(int buttonId) {
    switch (buttonId) {
        case 2:
        case 3:
            return 45.0f;
        case 4:
        case 5:
            return 95.0f;
        default:
            return 0.0f;
    }
}

// At most one marker is on; an id outside the list turns them all off.
void ThemeDialog::ShowChosen(const std::vector<Node*>& markers, int chosen) {
    for (size_t i = 0; i < markers.size(); ++i) {
        markers[i]->SetActive(static_cast<int>(i) == chosen);
    }
}

void ThemeDialog::ApplyScroll() {
    // Read afresh on each call, since the entrance callback runs some time after the dialog opened
    // and the choice may have changed by then.
    DataManager::GameThemeType theme = DataManager::instance->GetGameThemeType();
    BackContent->SetOffset({0, BackScrollY(theme.backId)});
    ButtonContent->SetOffset({0, ButtonScrollY(theme.buttonId)});
}

void ThemeDialog::SetScrolling(bool on) {
    BackContent->scrolling = on;
    ButtonContent->scrolling = on;
}

void ThemeDialog::RefreshFontBoards(int backId) {
    // An id outside the swatches falls back to background 0, so the samples still get a board.
    size_t id = InRange(backId, BackImages.size()) ? static_cast<size_t>(backId) : 0;
    for (Image* swatch : FontBoards) {
        swatch->sprite = BackImages[id]->sprite;
    }
}

void ThemeDialog::RefreshFontOptions(int backId) {
    DataManager& data = *DataManager::instance;
    const DataManagerTemplate& t = data.Settings();
    // Stays empty for a background without an entry in BackBoardColor, and ReadableFonts then
    // offers every font.
    std::optional<Color> board;
    if (InRange(backId, t.BackBoardColor.size())) {
        board = t.BackBoardColor[static_cast<size_t>(backId)];
    }
    std::vector<int> offered = ReadableFonts(t.ThemeFontTextColor, board);
    // The offered ones stand side by side in id order, centred on the row.
    std::vector<Node*> shown;
    // Walks the buttons by id and not in contrast order, so the row keeps its order. A button past
    // the end of the colour table is not in the offered list either and is hidden.
    for (size_t i = 0; i < FontButtons.size(); ++i) {
        Node* option = FontButtons[i]->GetNode();
        bool offer =
            std::find(offered.begin(), offered.end(), static_cast<int>(i)) != offered.end();
        option->SetActive(offer);
        if (offer) {
            shown.push_back(option);
        }
    }
    // Taken from the recorded layout positions, because the current ones may have been shifted by
    // an earlier call.
    float spacing = m_fontX.size() > 1 ? m_fontX[1] - m_fontX[0] : 0.0f;
    // With a spacing of 100 and three fonts shown, first is -150 + 50 = -100, so they stand at
    // -100, 0 and 100 from the centre. A single font gets 0 and stands on the centre itself.
    float first = -0.5f * spacing * static_cast<float>(shown.size()) + 0.5f * spacing;
    for (size_t k = 0; k < shown.size(); ++k) {
        shown[k]->position.x = m_fontCentreX + first + spacing * static_cast<float>(k);
    }
    int fontId = data.GetGameThemeType().fontId;
    // Nothing more is needed while the stored font is still offered. The test for an empty list
    // also keeps front() below from being called without an entry.
    if (offered.empty() || std::find(offered.begin(), offered.end(), fontId) != offered.end()) {
        return;
    }
    // The chosen colour would not read on this board: the most readable one takes its place.
    data.SetThemeFontId(offered.front());
    ShowChosen(FontChooseObjects, offered.front());
    RefreshScreens();
}

void ThemeDialog::RefreshScreens() {
    // On a screen without a BoardHost the choice stays stored and there is nothing to redraw.
    if (BoardHost* screen = ScreenPart<BoardHost>()) {
        screen->RefteshSceneThemeShow();
    }
}

}  // namespace manna
