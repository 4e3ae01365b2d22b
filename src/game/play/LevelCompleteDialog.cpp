#include "game/play/LevelCompleteDialog.h"

namespace manna {
void LevelCompleteDialog::Show(bool bNext) {
    (void)bNext;
    ShowPanelEvent();
}
}  // namespace manna
