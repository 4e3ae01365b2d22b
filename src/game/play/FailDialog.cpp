#include "game/play/FailDialog.h"

namespace manna {
void FailDialog::Show(int nType) {
    (void)nType;
    ShowPanelEvent();
}
}  // namespace manna
