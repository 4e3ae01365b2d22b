/*
 * Shows a message in a dialog: the text is set before the panel opens, and a tap on the close
 * button, wired in Start, hides it again.
 */
#include "game/core/TipsDialog.h"

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"

namespace manna {

void TipsDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextTips);
    MANNA_BIND(binder, BtClose);
}

void TipsDialog::Start() {
    BtClose->onClick = [this] { OnClickBtClose(); };
}

void TipsDialog::ShowTips(const std::string& sTips) {
    TextTips->text = sTips;
    ShowPanelEvent();
}

void TipsDialog::OnClickBtClose() {
    Hide();
}

}  // namespace manna
