#include "game/play/ChapterRewardDialog.h"

namespace manna {
void ChapterRewardDialog::Show() {
    ShowPanelEvent();
}
}  // namespace manna
