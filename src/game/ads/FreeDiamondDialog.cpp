/*
 * Offers diamonds for a rewarded video and carries the answer back into the player data. Show
 * resets the state and pauses play, a tap on the video button sends the request, and a paid video
 * leads to OnVideoPaid, which credits the diamonds, plays the flight and then hides the dialog.
 * Hide resumes play, so closing must go through it.
 */
#include "game/ads/FreeDiamondDialog.h"

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"

namespace manna {

void FreeDiamondDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, ChooseObject);
    MANNA_BIND(binder, NoShowTipsText);
    MANNA_BIND(binder, WatchVideoText);
    MANNA_BIND(binder, TextRewardCount);
    MANNA_BIND(binder, DiamondFly);
    MANNA_BIND(binder, DiamondImage);
    MANNA_BIND(binder, BtVideo);
    MANNA_BIND(binder, BtNoShow);
    MANNA_BIND(binder, BtClose);
}

void FreeDiamondDialog::Start() {
    BtVideo->onClick = [this] { OnVideoButtonClick(); };
    BtNoShow->onClick = [this] { OnNoShowButtonClick(); };
    BtClose->onClick = [this] { OnCloseButtonClick(); };
}

void FreeDiamondDialog::Show() {
    isClick = false;
    ChooseShow = true;
    ChooseObject->SetActive(true);
    DiamondFly->GetNode()->SetActive(false);
    NoShowTipsText->text = GameUi::TextByKey(kNoShowTextKey);
    WatchVideoText->text = GameUi::TextByKey(kWatchTextKey);
    TextRewardCount->text = "x" + std::to_string(kVideoDiamonds);
    ShowPanelEvent();
    SetPlayPaused(true);
}

// Flips the tick on screen only; the choice is saved in OnVideoPaid, so closing the dialog without
// a paid video discards it.
void FreeDiamondDialog::OnNoShowButtonClick() {
    GameUi::PlayClick();
    ChooseShow = !ChooseShow;
    ChooseObject->SetActive(ChooseShow);
}

void FreeDiamondDialog::OnVideoButtonClick() {
    // One request at a time. The flag stays set after a paid video, which blocks further taps
    // during the flight, and Show clears it.
    if (isClick) {
        return;
    }
    isClick = true;
    GameUi::PlayClick();
    // The answers come from the ad service, possibly after this dialog is gone.
    OwnerRef alive = scope.Ref();
    // Not paid (no video, or closed early): the button takes the next tap.
    auto unpaid = [this, alive] {
        if (alive.Alive()) {
            isClick = false;
        }
    };
    DataManager::instance->ShowRewardVideo(
        VideoType::Changzhu,
        [this, alive] {
            if (alive.Alive()) {
                OnVideoPaid();
            }
        },
        unpaid, unpaid);
}

void FreeDiamondDialog::OnVideoPaid() {
    DataManager& data = *DataManager::instance;
    data.SetIsShowVideoDialog(ChooseShow);
    // Credited before the animation, so the balance does not depend on the flight finishing.
    data.AddDiamond(kVideoDiamonds);
    DiamondFly->InitFlyGoldShow(DiamondImage->WorldPosition(), BalanceTarget(), [this] {
        Hide();
        RefreshHeader();
    });
}

void FreeDiamondDialog::OnCloseButtonClick() {
    GameUi::PlayClick();
    Hide();
}

void FreeDiamondDialog::Hide() {
    // The base call comes first because this override replaces it; leaving out the line after it
    // would keep play paused.
    DialogBase::Hide();
    SetPlayPaused(false);
}

}  // namespace manna
