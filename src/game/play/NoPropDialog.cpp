#include "game/play/NoPropDialog.h"

namespace manna {
void NoPropDialog::Show(int type, std::function<void()> VideoEvent) {
    (void)type;
    (void)VideoEvent;
    ShowPanelEvent();
}
}  // namespace manna
