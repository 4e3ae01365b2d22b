/*
 * Sells diamonds for a watched video. Show fills in the offer and pauses play, a tap on BtWatch
 * asks DataManager for the video, and the paid callback credits the diamonds, flies them to the
 * balance and hides the dialog when the flight ends. Closing by button and by payment both go
 * through Hide, which resumes play and then runs the close event.
 */
#include "game/ads/RewardVideoDialog.h"

#include <string>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/HeaderView.h"

namespace manna {

void RewardVideoDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, BtWatch);
    MANNA_BIND(binder, BtWatchText);
    MANNA_BIND(binder, TextExplain);
    MANNA_BIND(binder, m_goldFly);
    MANNA_BIND(binder, ImgDiamond);
    MANNA_BIND(binder, BtClose);
}

void RewardVideoDialog::Start() {
    BtWatch->onClick = [this] { OnClickBtWatch(); };
    BtClose->onClick = [this] { OnClickBtClose(); };
}

void RewardVideoDialog::Show(VideoType type, int nCount, bool bDouble,
                             std::function<void()> closeEvent) {
    (void)bDouble;
    BtWatch->interactable = true;
    m_typeVideo = type;
    m_nCount = nCount;
    m_closeEvent = std::move(closeEvent);
    m_goldFly->GetNode()->SetActive(false);
    ShowPanelEvent();
    SetPlayPaused(true);
    // The text carries the number 25 as its placeholder: with nCount 50, "25" in it becomes "50".
    TextExplain->text = GameUi::ReplaceAll(GameUi::TextByKey(kExplainTextKey), kExplainCount,
                                           std::to_string(nCount));
    BtWatchText->text = GameUi::TextByKey(kWatchTextKey);
}

void RewardVideoDialog::OnClickBtWatch() {
    GameUi::LogEvent("shop:click:video");
    // The answer comes from the ad service, possibly after this dialog is gone.
    OwnerRef alive = scope.Ref();
    DataManager::instance->ShowRewardVideo(m_typeVideo, [this, alive] {
        if (alive.Alive()) {
            OnVideoPaid();
        }
    });
}

void RewardVideoDialog::OnVideoPaid() {
    // One payment per opening: the flight is not to be overtaken by another video.
    BtWatch->interactable = false;
    // Credited before the flight starts, so the payment does not depend on the animation reaching
    // its end.
    DataManager::instance->AddDiamond(m_nCount);
    m_goldFly->InitFlyGoldShow(ImgDiamond->WorldPosition(), BalanceTarget(), [this] { Hide(); });
}

void RewardVideoDialog::OnClickBtClose() {
    Hide();
}

void RewardVideoDialog::Hide() {
    // Read before the base class hides the dialog; a Hide on a closed dialog then leaves the close
    // event alone.
    bool wasShown = IsShown();
    DialogBase::Hide();
    SetPlayPaused(false);
    RefreshHeader();
    if (wasShown && m_closeEvent) {
        // Taken out first: the event may open this dialog again with a new one.
        std::function<void()> closeEvent = std::move(m_closeEvent);
        m_closeEvent = nullptr;
        closeEvent();
    }
}

}  // namespace manna
