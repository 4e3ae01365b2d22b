/*
 * Locks the rules' scroll view until ShowPanelEvent calls back, and sends an event from the close
 * button so that the Challenge dialog flips its effects back.
 */
#include "game/challenge/ChallengeInfoDialog.h"

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"

namespace manna {

void ChallengeInfoDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, TextRank);
    MANNA_BIND(binder, ScrollView);
    MANNA_BIND(binder, BtClose);
}

void ChallengeInfoDialog::Start() {
    BtClose->onClick = [this] { OnClickClose(); };
}

void ChallengeInfoDialog::Show() {
    // Needed at each Show, because the callback of the previous one left it true.
    ScrollView->scrolling = false;
    ShowPanelEvent([this] { ScrollView->scrolling = true; });
}

void ChallengeInfoDialog::OnClickClose() {
    GameUi::PlayClick();
    Hide();
    EnumEventSystem::SendEvent(EnumEvent::ChallengeDailogEft);
}

}  // namespace manna
