/*
 * Runs the dialog that Play opens when the player's chapter lies past the last one. Start wires
 * the buttons and reads the link, and each Show looks its texts up again before opening the panel.
 */
#include "game/home/NoLevelDialog.h"

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/AppLinks.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"

namespace manna {

void NoLevelDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, TipsText);
    MANNA_BIND(binder, GoText);
    MANNA_BIND(binder, BtGo);
    MANNA_BIND(binder, BtClose);
}

void NoLevelDialog::Start() {
    BtGo->onClick = [this] { OnBtClickGo(); };
    BtClose->onClick = [this] { OnBtClickClose(); };
    // Read once, so a later change of the setting does not reach this dialog.
    gameurl = DataManager::instance->Settings().MoreGamesUrl;
}

void NoLevelDialog::Show() {
    TitleText->text = GameUi::TextByKey(kTitleKey);
    TipsText->text = GameUi::TextByKey(kTipsKey);
    GoText->text = GameUi::TextByKey(kGoKey);
    ShowPanelEvent();
}

void NoLevelDialog::OnBtClickGo() {
    GameUi::PlayClick();
    // The dialog is not hidden here, so it stays open behind the link.
    AppLinks::Open(gameurl);
}

void NoLevelDialog::OnBtClickClose() {
    GameUi::PlayClick();
    Hide();
}

}  // namespace manna
