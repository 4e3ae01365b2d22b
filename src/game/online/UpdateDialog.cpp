/*
 * Presents one layout as either a forced or an optional prompt. Bind must come before Start, which
 * hooks up the bound buttons, and Show then sets the texts and the close button for its flag. The
 * flag is kept, so BackButton always names the close button that Show made active.
 */
#include "game/online/UpdateDialog.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/AppLinks.h"
#include "game/core/GameUi.h"
#include "game/core/SdkManager.h"
#include "game/online/RemoteConfig.h"

namespace manna {

void UpdateDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextTile);
    MANNA_BIND(binder, TextTips);
    MANNA_BIND(binder, TextGo);
    MANNA_BIND(binder, BtYes);
    MANNA_BIND(binder, BtNo);
    MANNA_BIND(binder, BtExit);
}

void UpdateDialog::Start() {
    BtYes->onClick = [this] { OnClickBtYes(); };
    BtNo->onClick = [this] { OnClickBtNo(); };
    BtExit->onClick = [this] { OnClickBtExit(); };
}

Button* UpdateDialog::BackButton() const {
    return m_bForce ? BtExit : BtNo;
}

void UpdateDialog::Show(bool bForce) {
    m_bForce = bForce;
    TextTile->text = bForce ? kForcedTitle : kTitle;
    TextTips->text = bForce ? kForcedTips : kTips;
    TextGo->text = bForce ? kForcedGo : kGo;
    BtNo->GetNode()->SetActive(!bForce);
    BtExit->GetNode()->SetActive(bForce);
    ShowPanelEvent();
}

void UpdateDialog::OnClickBtYes() {
    GameUi::PlayClick();
    // Read at the tap, not when the dialog opens; without an SdkManager an empty link is passed
    // on.
    std::string link =
        SdkManager::instance
            ? SdkManager::instance->GetRemoteConfigStringValue(RemoteConfig::kLinkDownload)
            : "";
    AppLinks::Open(link);
}

void UpdateDialog::OnClickBtNo() {
    GameUi::PlayClick();
    Hide();
}

void UpdateDialog::OnClickBtExit() {
    Engine::instance->Quit();
}

}  // namespace manna
