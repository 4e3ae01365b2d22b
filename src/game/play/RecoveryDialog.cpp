/*
 * Offers a rewarded video against a running clock and passes control on when the offer ends. Show
 * resets the clock and opens the panel, and Update drains the ring and changes the digit. A paid
 * video ends in OnRecoveryPaid, which replays the question; declining or running out of time goes
 * through OpenFailDialog. The flag m_bRunning gates the clock and helps the paid callback see
 * whether the offer had already ended.
 */
#include "game/play/RecoveryDialog.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/play/CountdownDigits.h"
#include "game/play/FailDialog.h"
#include "game/play/MainManager.h"
#include "game/play/TimeCount.h"

namespace manna {

void RecoveryDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, BtNo);
    MANNA_BIND(binder, TextNo);
    MANNA_BIND(binder, BtRecovery);
    MANNA_BIND(binder, TextRecovery);
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, ImgLoading);
    MANNA_BIND(binder, ImgOne);
}

void RecoveryDialog::Start() {
    BtNo->onClick = [this] { OnClickBtNothanks(); };
    BtRecovery->onClick = [this] { OnClickBtRecovery(); };
    TextNo->text = GameUi::TextByKey("complete_8");
    TextRecovery->text = GameUi::TextByKey("extra_life");
}

void RecoveryDialog::Show() {
    BtRecovery->interactable = true;
    TextTitle->text = GameUi::TextByKey(FailDialog::TitleKey(ScreenPart<TimeCount>()));
    ShowPanelEvent();
    BtNo->GetNode()->SetActive(false);
    Scheduler& scheduler = *Scheduler::instance;
    // Drops a reveal still pending from an earlier opening, which would bring BtNo up before this
    // opening's full second has passed.
    scheduler.Cancel(m_noCall);
    m_noCall = scheduler.Delay(scope.Ref(), kNoDelay, [this] { BtNo->GetNode()->SetActive(true); });
    FullTime = LeftTime = kOfferSeconds;
    ShowTime = static_cast<int>(kOfferSeconds);
    ImgLoading->fill = 1.0f;
    ShowNumber(false);
    m_bRunning = true;
}

void RecoveryDialog::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    if (!m_bRunning) {
        return;
    }
    bool secondChanged = false;
    bool timeUp = CountdownDigits::Tick(LeftTime, ShowTime, dt, secondChanged);
    // With 4.5 of 6 seconds left the ring is filled to 0.75. A FullTime of 0 gives an empty ring
    // instead of a division by zero.
    ImgLoading->fill = FullTime > 0 ? LeftTime / FullTime : 0.0f;
    if (timeUp) {
        m_bRunning = false;
        ShowNumber(false);
        OpenFailDialog();
    } else if (secondChanged) {
        ShowNumber(true);
    }
}

void RecoveryDialog::ShowNumber(bool running) {
    ImgOne->sprite = CountdownDigits::Sprite(CountdownDigits::Value(ShowTime, running), running);
}

void RecoveryDialog::OnClickBtRecovery() {
    // One request at a time: further taps are ignored while a video is pending.
    if (IsVideoPending()) {
        return;
    }
    GameUi::PlayClick();
    // The offer keeps counting while the video is requested.
    RequestVideo(VideoType::Life, [this] { OnRecoveryPaid(); });
}

void RecoveryDialog::OnRecoveryPaid() {
    // Read before the next two lines, after which both conditions would also hold for an offer
    // that was still open. It is true when the time ran out or the player declined before the
    // video paid.
    bool expired = !m_bRunning && !IsShown();
    m_bRunning = false;
    Hide();
    if (expired) {
        // The offer ran out while the video played: the watched video still pays, so the fail
        // dialog it led to makes way for the question.
        FailDialog* fail = GetFailDialog();
        if (fail && fail->IsShown()) {
            fail->Hide();
        }
    }
    if (MainManager* screen = ScreenPart<MainManager>()) {
        screen->Replay();
    } else {
        Log::Error("RecoveryDialog:OnRecoveryPaid", "no chapter screen; nothing to replay");
    }
}

void RecoveryDialog::OnClickBtNothanks() {
    GameUi::PlayClick();
    m_bRunning = false;
    OpenFailDialog();
}

void RecoveryDialog::Hide() {
    m_bRunning = false;
    DialogBase::Hide();
}

void RecoveryDialog::OpenFailDialog() {
    Hide();
    if (FailDialog* fail = GetFailDialog()) {
        fail->Show(FailDialog::kFormSkip);
    }
}

// The result can be null, so both callers test it.
FailDialog* RecoveryDialog::GetFailDialog() {
    if (MainManager* screen = ScreenPart<MainManager>()) {
        return screen->GetFailDialog();
    }
    std::string error;
    FailDialog* fail = CoreDialogs::FindOrCreate<FailDialog>(*GetNode()->Root(), error);
    if (!fail) {
        Log::Error("RecoveryDialog:GetFailDialog", error);
    }
    return fail;
}

}  // namespace manna
