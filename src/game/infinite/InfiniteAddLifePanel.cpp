/*
 * Offers an extra life for a video while a countdown runs. Skip, the end of the countdown and a
 * video that brings no life all lead to ShowAccount, while a granted life returns to the game. The
 * flag isShowAccount marks that the choice is made, so that taps and the timer cannot act on it
 * again.
 */
#include "game/infinite/InfiniteAddLifePanel.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/infinite/InfiniteModeScene.h"

namespace manna {

void InfiniteAddLifePanel::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, SkipText);
    MANNA_BIND(binder, GetText);
    MANNA_BIND(binder, BtSkip);
    MANNA_BIND(binder, BtGet);
    MANNA_BIND(binder, ImgCountdown);
}

void InfiniteAddLifePanel::Start() {
    BtSkip->onClick = [this] { OnSkipButtonClick(); };
    BtGet->onClick = [this] { OnGetButtonClick(); };
}

void InfiniteAddLifePanel::ShowAddLifePanel() {
    isShowAccount = false;
    TitleText->text = GameUi::TextByKey("extra_life");
    SkipText->text = GameUi::TextByKey("skip");
    GetText->text = GameUi::TextByKey("get");
    ShowPanelEvent();
    ImgCountdown->fill = 1;
    // Ends the fill of an earlier showing, which would otherwise pull the same image along with
    // the new one.
    TweenSystem::instance->KillTarget(ImgCountdown->GetNode()->Handle());
    TweenSystem::instance->Play(
        Tween::FillTo(ImgCountdown->GetNode()->Handle(), 0.0f, kAutoSkipSeconds), scope);
    Scheduler& scheduler = *Scheduler::instance;
    // A timer left from an earlier showing would close this one too soon.
    scheduler.Cancel(m_autoSkip);
    m_autoSkip = scheduler.Delay(scope.Ref(), kAutoSkipSeconds, [this] {
        // The call has run, so its handle is dropped before ShowAccount reaches Hide, which
        // cancels whatever is stored.
        m_autoSkip = kNoCall;
        if (!isShowAccount) {
            ShowAccount();
        }
    });
}

void InfiniteAddLifePanel::OnSkipButtonClick() {
    if (isShowAccount) {
        return;
    }
    GameUi::LogEvent("limit:click:life_skip");
    // Set before the ad and the panel change, so a second tap returns at the top.
    isShowAccount = true;
    GameUi::PlayClick();
    DataManager& data = *DataManager::instance;
    // When levelCD is already set no ad is asked for, and it is set only if the ad call reports
    // success.
    if (!data.levelCD && data.ShowAdInterstitial(nullptr, nullptr, kInterstitialPlace)) {
        data.levelCD = true;
    }
    GameUi::PlayEffect(AudioEffect::InfiniteOver);
    ShowAccount();
}

void InfiniteAddLifePanel::OnGetButtonClick() {
    if (isShowAccount || IsVideoPending()) {
        return;
    }
    GameUi::LogEvent("limit:click:life_get");
    GameUi::PlayClick();
    bool asked = RequestVideo(
        VideoType::GetLife,
        [this] {
            // Hiding first stops the countdown before the life is added.
            Hide();
            if (InfiniteModeScene* screen = ScreenPart<InfiniteModeScene>()) {
                screen->AddLifeEvent();
            }
        },
        [this] { ShowAccount(); }, [this] { ShowAccount(); });
    // A refusal has already led to the final panel.
    if (asked && IsShown()) {
        // From here the countdown and Skip do nothing while the video is awaited; the callbacks
        // decide what follows.
        isShowAccount = true;
    }
}

void InfiniteAddLifePanel::Hide() {
    // Cancelled in Hide itself, so closing through it also stops the automatic skip.
    Scheduler::instance->Cancel(m_autoSkip);
    m_autoSkip = kNoCall;
    DialogBase::Hide();
}

void InfiniteAddLifePanel::ShowAccount() {
    isShowAccount = true;
    Hide();
    if (InfiniteModeScene* screen = ScreenPart<InfiniteModeScene>()) {
        screen->ShowAccountPanel();
    }
}

}  // namespace manna
