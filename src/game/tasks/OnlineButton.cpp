/*
 * Shows the state of the current online reward, read from OnlineManager about once a second; it
 * changes nothing there except by calling ReadToday at the start.
 */
#include "game/tasks/OnlineButton.h"

#include <string>

#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/GameUi.h"
#include "game/tasks/OnlineManager.h"
#include "game/tasks/TaskDialog.h"

namespace manna {

void OnlineButton::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, TextOnline);
    MANNA_BIND(binder, TextOnlineTime);
    MANNA_BIND(binder, ReadyBadge);
}

void OnlineButton::Start() {
    TextOnline->text = GameUi::TextByKey("online_1");
    ReadyBadge->SetActive(false);
    if (OnlineManager::instance) {
        OnlineManager::instance->ReadToday();
    }
    Refresh();
}

void OnlineButton::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    // The counter starts at 1, so the first update refreshes at once.
    m_fSince += dt;
    if (m_fSince >= 1.0f) {
        m_fSince = 0;
        Refresh();
    }
}

void OnlineButton::Refresh() {
    const OnlineManager* online = OnlineManager::instance;
    if (!online) {
        return;
    }
    // A null step hides both the badge and the time.
    const OnlineInfo* step = online->GetOnlineRewardInfo(online->currentLevel);
    const bool ready = step && online->OnlineTime >= step->OnlineTime;
    ReadyBadge->SetActive(ready);
    TextOnlineTime->GetNode()->SetActive(step && !ready);
    if (step && !ready) {
        // A step at 300 with 180 counted formats 120; reaching 300 exactly shows the badge.
        TextOnlineTime->text = TaskDialog::FormatToTime(step->OnlineTime - online->OnlineTime);
    }
}

}  // namespace manna
