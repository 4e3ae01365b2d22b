/*
 * Fills the detail view of one achievement and runs the share that pays for it. InitWithData sets
 * the view from the manager's progress, and a click on the share button hands a link to the SDK,
 * whose answer arrives in OnShareEnded. There the reward is paid first and the diamond flight only
 * displays it. m_bSharing spans closing and reopening, so one share is pending at a time, while
 * m_nOpening tells one opening from the next.
 */
#include "game/profile/AchievementPanel.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/SdkManager.h"
#include "game/profile/AchievementItem.h"
#include "game/profile/AchievementManager.h"

namespace manna {

void AchievementPanel::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, PanelTitleText);
    MANNA_BIND(binder, TipText);
    MANNA_BIND(binder, DoneImage);
    MANNA_BIND(binder, BadgeBackground);
    MANNA_BIND(binder, ImgBadgeGrey);
    MANNA_BIND(binder, BadgeForeground);
    MANNA_BIND(binder, ImgBadgeColor);
    MANNA_BIND(binder, PanelFillImage);
    MANNA_BIND(binder, PanelScoreText);
    MANNA_BIND(binder, BtShare);
    MANNA_BIND(binder, ImgShareDiamond);
    MANNA_BIND(binder, ShareRewardText);
    MANNA_BIND(binder, BtPanelClose);
    MANNA_BIND(binder, m_goldFly);
}

void AchievementPanel::Start() {
    BtShare->onClick = [this] { OnClickShare(); };
    BtPanelClose->onClick = [this] { OnClickClose(); };
    ShareRewardText->text = "+" + std::to_string(AchievementManager::kShareReward);
}

Button* AchievementPanel::DefaultButton() const {
    // InitWithData activates the share button only for a reached achievement not yet shared; in
    // the other cases the close button is the default.
    return BtShare->GetNode()->IsActiveSelf() ? BtShare : BtPanelClose;
}

// An unknown id returns before anything changes and does not show the panel. The progress shown is
// as fresh as the manager's last RefreshCurrent.
void AchievementPanel::InitWithData(int achievementId) {
    const AchievementManager& manager = *AchievementManager::Instance;
    const Achievement* achievement = manager.Get(achievementId);
    if (!achievement) {
        return;
    }
    m_nId = achievementId;
    ++m_nOpening;
    BtShare->GetNode()->SetActive(false);
    DoneImage->SetActive(true);
    BadgeForeground->SetActive(false);
    m_goldFly->GetNode()->SetActive(false);
    AchievementManager::Progress progress = manager.ProgressOf(m_nId);
    const std::string score = std::to_string(achievement->Score);
    if (!progress.reached) {
        PanelTitleText->text = GameUi::TextById(kOpenTitleTextId);
        // The space belongs to the placeholder, so an X inside a word is left alone. For Score
        // 200, " X" becomes " 200".
        TipText->text = GameUi::ReplaceAll(GameUi::TextById(kTipTextId), " X", " " + score);
        TipText->GetNode()->SetActive(true);
        BadgeBackground->SetActive(true);
        ImgBadgeGrey->sprite = AchievementItem::BadgeSprite(m_nId, false);
    } else {
        PanelTitleText->text = GameUi::TextById(kReachedTitleTextId);
        TipText->GetNode()->SetActive(false);
        BadgeBackground->SetActive(false);
        BadgeForeground->SetActive(true);
        ImgBadgeColor->sprite = AchievementItem::BadgeSprite(m_nId, true);
        BtShare->GetNode()->SetActive(!manager.Shared(m_nId));
        // A share begun in an earlier opening may still be waiting for its answer; the button then
        // stays disabled until OnShareEnded.
        BtShare->interactable = !m_bSharing;
    }
    PanelFillImage->fill = progress.fill;
    PanelScoreText->text = progress.text;
    ShowPanelEvent();
}

void AchievementPanel::OnClickShare() {
    GameUi::PlayClick();
    if (m_bSharing) {
        return;
    }
    // Set before the SDK is called, so an answer that comes at once finds the flag set and can
    // clear it.
    m_bSharing = true;
    BtShare->interactable = false;
    SdkManager& sdk = *SdkManager::instance;
    std::string url = sdk.GetShareLink(std::to_string(DataManager::instance->GetShareId()));
    // The share dialog answers later, perhaps after this panel is gone.
    OwnerRef alive = scope.Ref();
    // The id is captured by value because m_nId may name another achievement when the answer
    // comes. The owner is checked before the panel is touched.
    sdk.SocialShareLink(url, [this, alive, id = m_nId](int result) {
        if (alive.Alive()) {
            OnShareEnded(id, result);
        }
    });
}

void AchievementPanel::OnShareEnded(int id, int result) {
    m_bSharing = false;
    BtShare->interactable = true;
    if (result != 1) {
        return;  // cancelled or failed: nothing paid, the button stays for another try
    }
    // Pays for the achievement that was shared, before looking at what the panel shows now, so
    // closing the panel does not lose the reward.
    bool paid = AchievementManager::Instance->PayShareReward(id);
    if (id != m_nId || !IsShown()) {
        // The panel was closed (or shows another achievement) while sharing: paid without
        // the flight.
        RefreshHeader();
        return;
    }
    BtShare->GetNode()->SetActive(false);
    if (paid) {
        FlyDiamond();
    }
}

void AchievementPanel::FlyDiamond() {
    m_goldFly->GetNode()->SetActive(true);
    // The callback keeps the opening number of its start. A flight begun in opening 3 that ends in
    // opening 4 refreshes the header but does not hide the panel.
    m_goldFly->InitFlyGoldShow(ImgShareDiamond->WorldPosition(), BalanceTarget(),
                               [this, opening = m_nOpening] {
                                   RefreshHeader();
                                   m_goldFly->GetNode()->SetActive(false);
                                   if (opening == m_nOpening && IsShown()) {
                                       Hide();
                                   }
                               });
}

void AchievementPanel::OnClickClose() {
    GameUi::PlayClick();
    Hide();
}

// Reached from the close button and from the end of a flight. When closed in mid-flight, the
// header is brought up to date here instead of waiting for the landing.
void AchievementPanel::Hide() {
    if (m_goldFly->IsFlying()) {
        RefreshHeader();  // the diamonds were paid when the share ended
    }
    m_goldFly->GetNode()->SetActive(false);
    DialogBase::Hide();
}

}  // namespace manna
