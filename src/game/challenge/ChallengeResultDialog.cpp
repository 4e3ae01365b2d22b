/*
 * Shows the finished game's counters and its place in the ranking, and leaves through the manager
 * when confirmed. Bind has to run before Start, which dereferences BtConfirm. Show reads score,
 * right and wrong from the store at the moment it is called, so they must still hold the finished
 * game's values then.
 */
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
    // The place the day ranking gives the round; a place beyond the 31 is an estimate.
    ChallengeManager& manager = *ChallengeManager::instance;
    // RoundRank may compute and store a ranking during this call, so its result is taken once and
    // reused below; 0 hides the line.
    const int rank = manager.Ranking().RoundRank();
    TextRank->GetNode()->SetActive(rank > 0);
    if (rank > 0) {
        std::string place = std::to_string(rank);
        // Place 31 shows as "31", while a larger one gets a plus, such as "45+".
        if (rank > ChallengeRanking::kEntries) {
            place += "+";
        }
        TextRank->text = GameUi::ReplaceAll(GameUi::TextByKey("challenge_rank"), "{0}", place);
    }
    ShowPanelEvent();
}

void ChallengeResultDialog::OnClickClose() {
    GameUi::PlayClick();
    ChallengeManager::instance->BackToStart();
}

}  // namespace manna
