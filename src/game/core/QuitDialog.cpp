/*
 * Wires up the quit prompt: Bind has to set BtYes and BtNo before Start attaches their handlers,
 * after which Yes quits the engine and No only hides the dialog.
 */
#include "game/core/QuitDialog.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/LayoutBinder.h"

namespace manna {

void QuitDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, BtYes);
    MANNA_BIND(binder, BtNo);
}

void QuitDialog::Start() {
    BtYes->onClick = [this] { OnClickBtYes(); };
    BtNo->onClick = [this] { OnClickBtNo(); };
}

void QuitDialog::Show() {
    ShowPanelEvent();
}

void QuitDialog::OnClickBtYes() {
    Engine::instance->Quit();
}

void QuitDialog::OnClickBtNo() {
    Hide();
}

}  // namespace manna
