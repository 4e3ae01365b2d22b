/*
 * Runs the dialog a player meets after failing a level. Show first asks for an interstitial, then
 * clears what is left of an earlier entrance, picks the title from the timer and lays out the
 * buttons for the form. The three click handlers each end the visit their own way: replay on the
 * same screen, a video followed by LevelAdvance, or a scene load. Show and StopEntrance share the
 * tween ids and the delayed call, so one instance can be opened again and again.
 */
#include "game/play/FailDialog.h"

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/BreathObject.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/play/LevelAdvance.h"
#include "game/play/MainManager.h"
#include "game/play/TimeCount.h"

namespace manna {

void FailDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, ImgTitle);
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, ImgWrong);
    MANNA_BIND(binder, ImgTimeUp);
    MANNA_BIND(binder, BtSkip);
    binder.Bind(SkipBreath, "BtSkip");
    MANNA_BIND(binder, TextSkip);
    MANNA_BIND(binder, BtRetry);
    MANNA_BIND(binder, TextRetry);
    MANNA_BIND(binder, BtQuit);
    MANNA_BIND(binder, TextQuit);
}

void FailDialog::Start() {
    BtSkip->onClick = [this] { OnClickBtSkip(); };
    BtRetry->onClick = [this] { OnClickBtRetry(); };
    BtQuit->onClick = [this] { OnClickBtQuit(); };
    TextSkip->text = GameUi::TextByKey("skip");
    TextRetry->text = GameUi::TextByKey("retry");
    TextQuit->text = GameUi::TextByKey("home");
    // The skip button breathes only when this dialog starts it (form 2, once it is in): a
    // first start and stop keeps the component from starting by itself at its first frame.
    SkipBreath->StartBreath();
    SkipBreath->StopBreath();
    // The layout positions are kept because Show adds its lift to these and not to the current
    // position; repeated shows in form 1 would otherwise push the buttons further each time.
    m_retryPos = BtRetry->GetNode()->position;
    m_quitPos = BtQuit->GetNode()->position;
    // Without the skip, retry and home move up by half a row to close the gap.
    m_formRetryLift = {0, (BtSkip->GetNode()->position.y - m_retryPos.y) / 2};
}

// A missing timer or a FullTime of 0 counts as a wrong answer, so a question without a countdown
// is never reported as timed out. FullTime 30 with LeftTime 0 is time up.
bool FailDialog::IsTimeUp(const TimeCount* timer) {
    return timer && timer->FullTime > 0 && timer->LeftTime <= 0;
}

const char* FailDialog::TitleKey(const TimeCount* timer) {
    return IsTimeUp(timer) ? "level_4" : "level_3";
}

void FailDialog::Show(int nType) {
    if (nType != kFormRetry && nType != kFormSkip) {
        Log::Error("FailDialog:Show", "unknown form " + std::to_string(nType) + "; showing 2");
        nType = kFormSkip;
    }
    m_nType = nType;
    RequestInterstitial();

    // An entrance still running from an earlier Show must end before the new one starts; its
    // delayed call could otherwise reveal the home button ahead of the new delay.
    StopEntrance();
    // The click handlers switch the buttons off, so a dialog that is shown a second time needs
    // them switched on here.
    SetButtonsEnabled(true);
    const TimeCount* timer = ScreenPart<TimeCount>();
    bool timeUp = IsTimeUp(timer);
    TextTitle->text = GameUi::TextByKey(TitleKey(timer));
    ImgWrong->SetActive(!timeUp);
    ImgTimeUp->SetActive(timeUp);
    ShowPanelEvent();
    m_titleTween = ScaleItem(ImgTitle, kTitleDelay);

    float quitDelay = kQuitDelayRetry;
    // The lift is half the distance from retry to skip: with skip at y 100 and retry at y 0, both
    // remaining buttons move by 50.
    Vec2 lift = nType == kFormSkip ? Vec2{0, 0} : m_formRetryLift;
    BtRetry->GetNode()->position = m_retryPos + lift;
    BtQuit->GetNode()->position = m_quitPos + lift;
    if (nType == kFormSkip) {
        // The breathing stops before the entrance scales the same node, and restarts in the
        // callback when the entrance is over.
        SkipBreath->StopBreath();
        BtSkip->GetNode()->SetActive(true);
        m_skipTween = ScaleItem(BtSkip->GetNode(), kSkipDelay, [this] {
            BtSkip->GetNode()->scale = {kSkipBreathScale, kSkipBreathScale};
            SkipBreath->StartBreath();
        });
        quitDelay = kQuitDelaySkip;
    } else {
        SkipBreath->StopBreath();
        BtSkip->GetNode()->SetActive(false);
    }
    m_retryTween = ScaleItem(BtRetry->GetNode(), kRetryDelay);

    BtQuit->GetNode()->SetActive(false);
    // The call id is stored so that StopEntrance can cancel the reveal.
    m_quitCall = Scheduler::instance->Delay(scope.Ref(), quitDelay,
                                            [this] { BtQuit->GetNode()->SetActive(true); });
}

// Exactly one of two routes is taken. With IsZDK set the request goes straight to DataManager;
// otherwise the chapter screen handles it, and without such a screen no ad is requested.
void FailDialog::RequestInterstitial() {
    DataManager& data = *DataManager::instance;
    if (data.IsZDK) {
        // The alternative ad flow asks at every failure, without the count or the cool-down.
        data.ShowAdInterstitial([] { Log::Info("FailDialog:Interstitial", "interstitial closed"); },
                                nullptr, kInterstitialPlace);
        return;
    }
    if (MainManager* screen = ScreenPart<MainManager>()) {
        screen->ShowInterstitial();
    }
}

void FailDialog::OnClickBtRetry() {
    GameUi::PlayClick();
    // Switched off before the replay starts, so a second tap cannot start another one while the
    // dialog closes.
    SetButtonsEnabled(false);
    if (MainManager* screen = ScreenPart<MainManager>()) {
        screen->SetOrder(1);
        screen->Replay();
    } else {
        Log::Error("FailDialog:OnClickBtRetry", "no chapter screen; nothing to replay");
    }
    Hide();
}

void FailDialog::OnClickBtSkip() {
    // A tap during a pending video is dropped before the click sound and the event, so one request
    // is logged once. The buttons stay enabled here, which leaves retry and home usable if the
    // video does not pay.
    if (IsVideoPending()) {
        return;
    }
    GameUi::PlayClick();
    GameUi::LogEvent("level:click:skip");
    RequestVideo(VideoType::PassLevel, [this] { OnSkipPaid(); });
}

void FailDialog::OnSkipPaid() {
    DataManager& data = *DataManager::instance;
    SetButtonsEnabled(false);
    MainManager* screen = ScreenPart<MainManager>();
    // The chapter end is tested while the cursor still points at the failed level. On this branch
    // the cursor is not moved here; the reward panel takes over on the same screen.
    if (screen && LevelAdvance::IsChapterEnd(data)) {
        // Skipping a chapter's last level ends the chapter like finishing it.
        Hide();
        screen->ShowChapterReward(true);
        return;
    }
    // The cursor has to move before the load, because the reloaded scene starts from the level
    // stored in DataManager.
    LevelAdvance::Apply(data);
    SceneManager::instance->Load(kPlayScene);
}

void FailDialog::OnClickBtQuit() {
    GameUi::PlayClick();
    SetButtonsEnabled(false);
    SceneManager::instance->Load(kHomeScene);
}

void FailDialog::StopEntrance() {
    for (TweenId id : {m_titleTween, m_skipTween, m_retryTween}) {
        TweenSystem::instance->Kill(id);
    }
    // Cleared ids keep a later Show from acting on finished tweens; in form 1 the skip id simply
    // stays at kNoTween.
    m_titleTween = m_skipTween = m_retryTween = kNoTween;
    Scheduler::instance->Cancel(m_quitCall);
    m_quitCall = kNoCall;
}

void FailDialog::SetButtonsEnabled(bool on) {
    BtSkip->interactable = on;
    BtRetry->interactable = on;
    BtQuit->interactable = on;
}

}  // namespace manna
