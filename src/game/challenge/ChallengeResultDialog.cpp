#include "game/challenge/ChallengeResultDialog.h"

#include <string>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/challenge/ChallengeManager.h"
#include "game/core/GameUi.h"

namespace manna {

namespace {

std::string Filled(const char* key, int value) {
    return GameUi::ReplaceAll(GameUi::TextByKey(key), "{0}", std::to_string(value));
}

}  // namespace

void ChallengeResultDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, TextScore);
    MANNA_BIND(binder, TextRank);
    MANNA_BIND(binder, TextRight);
    MANNA_BIND(binder, TextWrong);
    MANNA_BIND(binder, ConfirmText);
    MANNA_BIND(binder, BtConfirm);
}

void ChallengeResultDialog::Start() {
    BtConfirm->onClick = [this] { OnClickClose(); };
}

void ChallengeResultDialog::Show() {
    const ChallengeStore& keys = ChallengeManager::instance->Keys();
    TextScore->text = Filled("challenge_score", keys.CurrentScore());
    TextRight->text = Filled("challenge_right", keys.CurrentRight());
    TextWrong->text = Filled("challenge_wrong", keys.CurrentWrong());
    // The day's rank is shown here once the rankings exist.
    TextRank->GetNode()->SetActive(false);
    ShowPanelEvent();
}

void ChallengeResultDialog::OnClickClose() {
    GameUi::PlayClick();
    ChallengeManager::instance->BackToStart();
}

}  // namespace manna
