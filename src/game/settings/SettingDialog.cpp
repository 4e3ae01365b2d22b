/*
 * Drives one menu whose buttons depend on the screen it is opened from. Start wires the clicks and
 * records the designed layout; each Show then picks the visible buttons, restacks them from that
 * record and pauses play. The click handlers act through the shared audio, data, social and scene
 * singletons, and m_place decides which events they log. Closing goes through Hide, which lifts
 * the pause again.
 */
#include "game/settings/SettingDialog.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "game/core/AppLinks.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/core/QuitDialog.h"
#include "game/core/SocialGateway.h"
#include "platform/Log.h"

namespace manna {

void SettingDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND_OPTIONAL(binder, MusicOn);
    MANNA_BIND(binder, MusicOff);
    MANNA_BIND_OPTIONAL(binder, SoundOn);
    MANNA_BIND(binder, SoundOff);
    MANNA_BIND(binder, BtRate);
    MANNA_BIND(binder, BtFeedback);
    MANNA_BIND(binder, BtQuit);
    MANNA_BIND(binder, BtResume);
    MANNA_BIND(binder, BtTheme);
    MANNA_BIND(binder, BtQuitGame);
    MANNA_BIND(binder, BtClose);
    MANNA_BIND(binder, BtMusic);
    MANNA_BIND(binder, BtSound);
    MANNA_BIND(binder, BtLinkora);
    MANNA_BIND(binder, TextLinkora);
    MANNA_BIND(binder, ImgCoin);
}

void SettingDialog::Start() {
    BtClose->onClick = [this] { OnClickBtClose(); };
    BtMusic->onClick = [this] { OnClickBtMusic(); };
    BtSound->onClick = [this] { OnClickBtSound(); };
    BtRate->onClick = [this] { OnClickBtRate(); };
    BtFeedback->onClick = [this] { OnClickBtFeedback(); };
    BtQuit->onClick = [this] { OnClickBtQuit(); };
    BtTheme->onClick = [this] { OnClickBtTheme(); };
    BtResume->onClick = [this] { OnClickBtResume(); };
    BtQuitGame->onClick = [this] { OnClickBtQuitGame(); };
    BtLinkora->onClick = [this] { OnClickBtLinkora(); };

    // Play screens stack Resume, Home, Themes; the home screen Rate, Feedback, Quit game.
    m_actions = {BtResume, BtQuit, BtTheme, BtRate, BtFeedback, BtQuitGame, BtLinkora};
    // Collects the distinct designed heights. The comparison is exact, so buttons meant to share a
    // row must have an identical y in the layout, or they count as two rows.
    for (Button* button : m_actions) {
        float y = button->GetNode()->position.y;
        if (std::find(m_rowY.begin(), m_rowY.end(), y) == m_rowY.end()) {
            m_rowY.push_back(y);
        }
    }
    // Highest row first: ArrangeActions takes the front as the top row and the first two entries
    // for the spacing.
    std::sort(m_rowY.begin(), m_rowY.end(), std::greater<float>());
    if (BackImage) {
        m_fBodyHeight = BackImage->size.y;
        // Remembers every direct child of the body that is not an action button, with its designed
        // height. ArrangeActions always offsets from these values, so repeated showings do not add
        // up.
        for (const auto& child : BackImage->Children()) {
            Button* button = child->Get<Button>();
            if (std::find(m_actions.begin(), m_actions.end(), button) == m_actions.end()) {
                m_bodyParts.emplace_back(child.get(), child->position.y);
            }
        }
    }
}

// Opens the menu for one screen. Every button's visibility has to be settled before
// ArrangeActions, which counts the active ones; that includes the social button, set by
// RefreshLinkora.
void SettingDialog::Show(SettingPlace place) {
    m_place = place;
    RefreshLinkora();
    ShowPanelEvent();

    bool home = place == SettingPlace::Home;
    TextTitle->text = GameUi::TextById(home ? kHomeTitleId : kPlayTitleId);
    BtRate->GetNode()->SetActive(home);
    BtFeedback->GetNode()->SetActive(home);
    BtQuitGame->GetNode()->SetActive(home);
    // On a play screen Home and Resume are the only ways back: they stay.
    BtQuit->GetNode()->SetActive(!home);
    BtResume->GetNode()->SetActive(!home);
    // Needs both a play screen and a theme hook, so a play screen that sets no openTheme shows no
    // theme button.
    BtTheme->GetNode()->SetActive(!home && openTheme);
    ArrangeActions();
    RefreshAudio();
    SetPlayPaused(true);
}

// Overridden so that every way of closing that ends in Hide, such as Close, Resume or the social
// login, also releases the pause.
void SettingDialog::Hide() {
    DialogBase::Hide();
    SetPlayPaused(false);
}

// Works only from the designed values recorded in Start, so it can run on each showing. With rows
// at 100, 0 and -100 and two buttons shown, the spacing is 100 and the cut is 100 * (3 - 2) = 100.
// The body becomes 100 shorter, its other parts move down by 50, and the buttons land at 50 and
// -50.
void SettingDialog::ArrangeActions() {
    if (m_rowY.empty()) {
        return;
    }
    // The gap between the top two rows stands for all of them, so the designed rows need even
    // spacing. A single row has no gap, and then nothing shrinks or moves apart.
    float spacing = m_rowY.size() > 1 ? m_rowY[0] - m_rowY[1] : 0.0f;
    int shown = static_cast<int>(std::count_if(m_actions.begin(), m_actions.end(), [](Button* b) {
        return b->GetNode()->IsActiveSelf();
    }));
    // How much shorter the body gets; the parts move down by half of it to keep their
    // distance from the top edge.
    float cut = spacing * static_cast<float>(static_cast<int>(m_rowY.size()) - shown);
    if (BackImage) {
        BackImage->size.y = m_fBodyHeight - cut;
        for (const auto& [part, y] : m_bodyParts) {
            part->position.y = y - cut / 2;
        }
    }
    // The row number advances only for active buttons, so hidden ones leave no hole; m_actions
    // fixes the order from top to bottom.
    int row = 0;
    for (Button* button : m_actions) {
        if (button->GetNode()->IsActiveSelf()) {
            button->GetNode()->position.y =
                m_rowY.front() - cut / 2 - spacing * static_cast<float>(row++);
        }
    }
}

void SettingDialog::RefreshAudio() {
    const AudioManager& audio = *AudioManager::instance;
    bool music = audio.MusicStatus();
    bool sound = audio.SoundStatus();
    MusicOff->SetActive(!music);
    // The "on" image may be missing from the layout, unlike the "off" image, which is required.
    if (MusicOn) {
        MusicOn->SetActive(music);
    }
    SoundOff->SetActive(!sound);
    if (SoundOn) {
        SoundOn->SetActive(sound);
    }
}

void SettingDialog::OnClickBtClose() {
    GameUi::PlayClick();
    Hide();
}

void SettingDialog::OnClickBtMusic() {
    GameUi::LogEvent("setting:click:music");
    AudioManager& audio = *AudioManager::instance;
    audio.SetMusicStatus(!audio.MusicStatus());
    RefreshAudio();
    GameUi::PlayClick();
}

void SettingDialog::OnClickBtSound() {
    GameUi::LogEvent("setting:click:sound");
    AudioManager& audio = *AudioManager::instance;
    audio.SetSoundStatus(!audio.SoundStatus());
    RefreshAudio();
    // After the switch: turning sound on is heard, turning it off is not.
    GameUi::PlayClick();
}

void SettingDialog::OnClickBtRate() {
    GameUi::PlayClick();
    GameUi::LogEvent("setting:click:rate");
    AppLinks::OpenStorePage();
}

void SettingDialog::OnClickBtFeedback() {
    GameUi::PlayClick();
    GameUi::LogEvent("setting:click:feedback");
    AppLinks::OpenFeedbackMail();
}

void SettingDialog::OnClickBtQuit() {
    GameUi::PlayClick();
    DataManager& data = *DataManager::instance;
    // One in-play interstitial a minute: the cool-down clears levelCD after 60 s.
    if (!data.levelCD && data.ShowAdInterstitial(nullptr, nullptr, kInterstitialPlace)) {
        // Set only when ShowAdInterstitial returned true, so a refused ad does not start the
        // cool-down.
        data.levelCD = true;
    }
    if (m_place == SettingPlace::Chapter) {
        GameUi::LogEvent("level:click:back");
    } else if (m_place == SettingPlace::Infinite) {
        GameUi::LogEvent("limit:click:back");
    }
    // Does not wait on the ad: the home scene is loaded whether or not one was shown.
    SceneManager::instance->Load(kHomeScene);
}

void SettingDialog::OnClickBtTheme() {
    GameUi::PlayClick();
    // The themes open over this menu, which stays open below them: closing them comes back
    // here, and play stays paused meanwhile.
    if (openTheme) {
        openTheme();
    }
}

void SettingDialog::OnClickBtResume() {
    GameUi::PlayClick();
    if (m_place == SettingPlace::Chapter) {
        GameUi::LogEvent("level:click:resume");
    } else if (m_place == SettingPlace::Infinite) {
        GameUi::LogEvent("limit:click:resume");
    }
    Hide();
}

void SettingDialog::OnClickBtQuitGame() {
    // Hides before the place is checked, so on a play screen this merely closes the menu and lets
    // play go on.
    Hide();
    if (m_place != SettingPlace::Home) {
        return;
    }
    GameUi::LogEvent("setting:click:back");
    // A hook replaces the built-in prompt completely. Without one, the QuitDialog is found or
    // created under this dialog's own parent.
    if (openQuit) {
        openQuit();
        return;
    }
    Node* parent = GetNode()->Parent();
    if (!parent) {
        Log::Error("SettingDialog:OnClickBtQuitGame", "dialog not in a scene; no quit prompt");
        return;
    }
    if (QuitDialog* quit = CoreDialogs::FindOrCreate<QuitDialog>(*parent)) {
        quit->Show();
    }
}

void SettingDialog::RefreshLinkora() {
    SocialGateway* social = SocialGateway::instance;
    // Without a gateway the button is hidden and its caption and badge are left as they were.
    BtLinkora->GetNode()->SetActive(social != nullptr);
    if (!social) {
        return;
    }
    bool in = social->IsLoggedIn();
    TextLinkora->text = GameUi::TextByKey(in ? kLogOutKey : kLogInKey);
    // The badge shows only to a player who is logged out and has not yet received the gift.
    ImgCoin->SetActive(!in && !social->GiftReceived());
}

void SettingDialog::OnClickBtLinkora() {
    GameUi::LogEvent("setting:click:login");
    SocialGateway* social = SocialGateway::instance;
    if (!social) {
        return;
    }
    if (social->IsLoggedIn()) {
        social->Logout();
        // Logging out keeps the menu open, so the caption and badge must be updated here. The
        // button stays visible, so the rows need no new arrangement.
        RefreshLinkora();
        return;
    }
    // The menu closes before the login starts, and the login gets the parent node because this
    // dialog is now hidden.
    Hide();
    if (Node* root = GetNode()->Parent()) {
        social->LoginFromSettings(*root);
    }
}

}  // namespace manna
