/*
 * Fills and shows the social-login dialog and passes its login button on to SocialGift. Bind has
 * to run before Start and Show, which use the bound pointers unchecked; Show then picks one of two
 * modes, and either button hides the dialog again.
 */
#include "game/online/LinkoraDialog.h"

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "game/core/GameUi.h"
#include "game/online/SocialGift.h"

namespace manna {

namespace {

constexpr int kTitleId = 42;      // "Connect your account"
constexpr int kGiftId = 43;       // "Log in to keep your progress safe and get 500 diamonds!"
constexpr int kLoginId = 44;      // "Log in"
constexpr int kOverwriteId = 45;  // "Share with friends"

}  // namespace

void LinkoraDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, FirstLogin);
    MANNA_BIND(binder, Overwrite);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, GiftText);
    MANNA_BIND(binder, OverwriteText);
    MANNA_BIND(binder, LoginText);
    MANNA_BIND(binder, BtLogin);
    MANNA_BIND(binder, BtClose);
}

void LinkoraDialog::Start() {
    BtLogin->onClick = [this] { OnClickBtLogin(); };
    BtClose->onClick = [this] { OnClickBtClose(); };
}

// Texts of both modes are set each time; the flag only decides which of the two nodes is active,
// so exactly one of them is.
void LinkoraDialog::Show(bool bFirst) {
    TitleText->text = GameUi::TextById(kTitleId);
    GiftText->text = GameUi::TextById(kGiftId);
    OverwriteText->text = GameUi::TextById(kOverwriteId);
    LoginText->text = GameUi::TextById(kLoginId);
    FirstLogin->SetActive(bFirst);
    Overwrite->SetActive(!bFirst);
    ShowPanelEvent();
}

void LinkoraDialog::OnClickBtLogin() {
    GameUi::PlayClick();
    Hide();
    // The login needs a node to work on: the dialog's parent, or the current scene when it has
    // none. With neither, or without a SocialGift, the tap just closes the dialog.
    Node* root = GetNode()->Parent();
    if (!root && SceneManager::instance) {
        root = SceneManager::instance->Current();
    }
    if (SocialGift::instance && root) {
        SocialGift::instance->Login(*root, SocialGift::kReceivedTipKey);
    }
}

void LinkoraDialog::OnClickBtClose() {
    GameUi::PlayClick();
    Hide();
}

}  // namespace manna
