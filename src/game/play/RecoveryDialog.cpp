#include "game/play/RecoveryDialog.h"

namespace manna {
void RecoveryDialog::Show() {
    ShowPanelEvent();
}
}  // namespace manna
