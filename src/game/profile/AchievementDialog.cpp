/*
 * Fills the achievement screen and links it to the detail and profile panels through events. Show
 * closes a detail panel left open, writes the texts, refreshes the manager and hands each row its
 * first id, then subscribes to two events that share one handler. A tapped item sends its id as an
 * event, so items need no pointer to this dialog. The subscriptions last from Show to Hide.
 */
#include "game/profile/AchievementDialog.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/CoreDialogs.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventKeys.h"
#include "game/core/GameUi.h"
#include "game/play/GameHead.h"
#include "game/profile/AchievementLine.h"
#include "game/profile/AchievementManager.h"
#include "game/profile/AchievementPanel.h"
#include "game/profile/GamePlayerPanel.h"

namespace manna {

void AchievementDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, AchievementText);
    MANNA_BIND(binder, NameText);
    MANNA_BIND(binder, HeadIcon);
    MANNA_BIND(binder, LevelText);
    MANNA_BIND(binder, BtModify);
    MANNA_BIND(binder, BtClose);
    for (size_t k = 0; k < Lines.size(); ++k) {
        binder.Bind(Lines[k], "AchievementLine" + std::to_string(k));
    }
}

void AchievementDialog::Start() {
    BtClose->onClick = [this] { OnClickClose(); };
    BtModify->onClick = [this] { OnClickModify(); };
    // The name is the player's own text: shown as typed, never read as tags.
    NameText->richText = false;
}

// The panel is created under the dialog's parent, as a sibling of the dialog, so a dialog without
// a parent gets null.
AchievementPanel* AchievementDialog::Panel() {
    Node* parent = GetNode()->Parent();
    return parent ? CoreDialogs::FindOrCreate<AchievementPanel>(*parent) : nullptr;
}

void AchievementDialog::Show() {
    if (Node* parent = GetNode()->Parent()) {
        // Looks up the panel without creating it: there is no need to build one just to hide it.
        if (Node* panel = parent->Find(AchievementPanel::kLayout)) {
            if (AchievementPanel* shown = panel->Get<AchievementPanel>();
                shown && shown->IsShown()) {
                shown->Hide();
            }
        }
    }
    TitleText->text = GameUi::TextById(kTitleTextId);
    AchievementText->text = GameUi::TextById(kAchievementTextId);
    ShowPlayer();
    // Without content for the current position the label keeps its text.
    if (std::optional<std::string> level = GameHead::CurrentLevelText()) {
        LevelText->text = *level;
    }
    AchievementManager& manager = *AchievementManager::Instance;
    // Comes before the rows are filled, because their items read their progress from this same
    // manager.
    manager.RefreshCurrent();
    for (size_t k = 0; k < Lines.size(); ++k) {
        // Ids start at 1 and run on from row to row: with three items a row, the rows begin at 1,
        // 4 and 7.
        Lines[k]->InitWithData(static_cast<int>(k) * AchievementLine::kItems + 1);
    }
    // Shown again while open: the bus refuses a listener it holds already, so end it first.
    m_itemSub.Cancel();
    m_playerSub.Cancel();
    OwnerRef owner = scope.Ref();
    m_itemSub = EnumEventSystem::Subscribe(
        EnumEvent::Achievement,
        EventListener::Bind(this, &AchievementDialog::OnClickAchievementItem).OwnedBy(owner));
    m_playerSub = EnumEventSystem::Subscribe(
        EnumEvent::AchievementPlayer,
        EventListener::Bind(this, &AchievementDialog::OnClickAchievementItem).OwnedBy(owner));
    ShowPanelEvent();
}

void AchievementDialog::ShowPlayer() {
    const AchievementManager& manager = *AchievementManager::Instance;
    NameText->text = manager.CurrentNickName();
    HeadIcon->sprite = manager.AvatarSprite(manager.CurrentAvatorID());
}

void AchievementDialog::Hide() {
    // Both subscriptions end before the base class hides the dialog, so a later tap or profile
    // event no longer reaches it. Show subscribes again.
    m_itemSub.Cancel();
    m_playerSub.Cancel();
    DialogBase::Hide();
}

void AchievementDialog::OnClickClose() {
    GameUi::PlayClick();
    Hide();
}

void AchievementDialog::OnClickModify() {
    GameUi::PlayClick();
    Node* parent = GetNode()->Parent();
    if (GamePlayerPanel* panel =
            parent ? CoreDialogs::FindOrCreate<GamePlayerPanel>(*parent) : nullptr) {
        panel->Show();
    }
}

void AchievementDialog::OnClickAchievementItem(int key, EventPayload* param) {
    // A profile change is handled first and returns, since its payload is not read as an
    // achievement id.
    if (key == static_cast<int>(EnumEvent::AchievementPlayer)) {
        ShowPlayer();
        return;
    }
    int id = PayloadValue<int>(param, 0, 0);
    // An id the manager has no achievement for opens nothing, and no panel is created for it.
    if (!AchievementManager::Instance->Get(id)) {
        return;
    }
    if (AchievementPanel* panel = Panel()) {
        panel->InitWithData(id);
    }
}

}  // namespace manna
