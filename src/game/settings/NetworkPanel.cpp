/*
 * Holds play paused while the network is missing and keeps one pending action to run on a
 * successful retry. InitNetworkPanel stores the action and refills the retry count; the Retry
 * handler then either uses up a try or hides the panel and runs the action.
 */
#include "game/settings/NetworkPanel.h"

#include <utility>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/GameUi.h"
#include "game/core/SdkManager.h"

namespace manna {

void NetworkPanel::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, TipsText);
    MANNA_BIND(binder, QuitText);
    MANNA_BIND(binder, RetryText);
    MANNA_BIND(binder, RetryButton);
    MANNA_BIND(binder, QuitButton);
}

void NetworkPanel::Start() {
    // Remembers the designed position before PlaceQuit can overwrite it.
    m_fQuitX = QuitButton->GetNode()->position.x;
    RetryButton->onClick = [this] { OnRetryButtonClick(); };
    QuitButton->onClick = [this] { OnQuitButtonCLick(); };
}

void NetworkPanel::InitNetworkPanel(std::function<void()> action) {
    CloseAction = std::move(action);
    clickCount = kRetries;
    TitleText->text = GameUi::TextByKey("con_err");
    TipsText->text = GameUi::TextByKey("network_1");
    QuitText->text = GameUi::TextByKey("pause_3");
    RetryText->text = GameUi::TextByKey("retry");
    // An earlier showing may have hidden Retry, and PlaceQuit reads its active state, so it is
    // switched on first.
    RetryButton->GetNode()->SetActive(true);
    PlaceQuit();
    ShowPanelEvent();
    SetPlayPaused(true);
}

void NetworkPanel::OnRetryButtonClick() {
    GameUi::PlayClick();
    if (!SdkManager::instance->NetworkAvailable()) {
        // From 3, offline taps leave 2, 1 and 0; the third hides Retry.
        if (--clickCount <= 0) {
            RetryButton->GetNode()->SetActive(false);
            PlaceQuit();
        }
        return;
    }
    Hide();
    if (CloseAction) {
        // The action may open this panel again (the load fails once more): take it first.
        std::function<void()> action = std::move(CloseAction);
        // A moved-from function has an unspecified state, and clearing it after the call would
        // wipe an action stored by a reopened panel.
        CloseAction = nullptr;
        action();
    }
    // If the action reopened the panel, play must stay paused.
    if (!IsShown()) {
        SetPlayPaused(false);
    }
}

void NetworkPanel::OnQuitButtonCLick() {
    GameUi::PlayClick();
    Engine::instance->Quit();
}

void NetworkPanel::PlaceQuit() {
    QuitButton->GetNode()->position.x = RetryButton->GetNode()->IsActiveSelf() ? m_fQuitX : 0.0f;
}

}  // namespace manna
