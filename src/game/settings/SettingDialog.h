#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "game/core/DialogBase.h"
#include "game/settings/SettingPlace.h"

namespace manna {

class Button;
class Image;
class Text;

// The pause menu of every screen: music and sound switches; on the home screen rating,
// feedback and quitting the game, on the play screens Resume, Home and (chapter play) the
// themes. While it is open the play screen's countdown is stopped.
class SettingDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "SettingDialog";
    // Back taps BtClose; Enter taps BtResume on the play screens (hidden at home).
    Button* BackButton() const override { return BtClose; }
    Button* DefaultButton() const override { return BtResume; }
    // Title text ids: the home screen's settings and the play screens' pause.
    static constexpr int kHomeTitleId = 6;
    static constexpr int kPlayTitleId = 11;
    static constexpr const char* kHomeScene = "Start";
    static constexpr const char* kInterstitialPlace = "chaping";
    // The social button's caption: "LOG IN", "LOG OUT".
    static constexpr const char* kLogInKey = "linkora_6";
    static constexpr const char* kLogOutKey = "linkora_7";

    // The chapter screen's theme dialog; empty = the theme button is hidden.
    std::function<void()> openTheme;
    // The home screen's quit prompt; empty = the QuitDialog beside this dialog.
    std::function<void()> openQuit;

    Text* TextTitle = nullptr;
    // State images of the switches; the "on" images are optional.
    Node* MusicOn = nullptr;
    Node* MusicOff = nullptr;
    Node* SoundOn = nullptr;
    Node* SoundOff = nullptr;
    Button* BtRate = nullptr;
    Button* BtFeedback = nullptr;
    Button* BtQuit = nullptr;  // quit to home (play screens)
    Button* BtResume = nullptr;
    Button* BtTheme = nullptr;
    Button* BtQuitGame = nullptr;
    Button* BtClose = nullptr;
    Button* BtMusic = nullptr;
    Button* BtSound = nullptr;
    Button* BtLinkora = nullptr;  // the social button
    Text* TextLinkora = nullptr;
    Node* ImgCoin = nullptr;  // gift badge of the social button

    void Bind(LayoutBinder& binder);
    void Start();

    void Show(SettingPlace place);
    SettingPlace Place() const { return m_place; }

    void OnClickBtClose();
    void OnClickBtMusic();
    void OnClickBtSound();
    void OnClickBtRate();
    void OnClickBtFeedback();
    void OnClickBtQuit();
    void OnClickBtTheme();
    void OnClickBtResume();
    void OnClickBtQuitGame();
    void OnClickBtLinkora();
    // Also lets the play screen count on.
    void Hide() override;

private:
    // Shows the switch images for the stored music and sound settings.
    void RefreshAudio();
    // The social button: shown with social login; its caption and gift badge.
    void RefreshLinkora();
    // Stacks the shown action buttons from the first designed row down and fits the body to
    // them: fewer buttons than rows make the body shorter, its other parts keep their place
    // from the top.
    void ArrangeActions();

    SettingPlace m_place = SettingPlace::Home;
    // The action buttons in stacking order and the designed row positions.
    std::vector<Button*> m_actions;
    std::vector<float> m_rowY;
    // The body's designed height and the designed heights of its other parts.
    float m_fBodyHeight = 0;
    std::vector<std::pair<Node*, float>> m_bodyParts;
};

}  // namespace manna
