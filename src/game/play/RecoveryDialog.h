#pragma once

#include <functional>

#include "engine/Scheduler.h"
#include "game/core/DialogBase.h"

namespace manna {

class Button;
class FailDialog;
class Image;
class Text;

// The recovery offer of the chapter screen after a wrong answer later in a level: for six
// seconds a rewarded video lets the player try the same question again. Declining, or
// letting the time run out, leads to the fail dialog in its skip form.
class RecoveryDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "RecoveryDialog";
    // Back taps BtNo.
    Button* BackButton() const override { return BtNo; }
    static constexpr float kOfferSeconds = 6.0f;
    // "No thanks" stays hidden this long after opening.
    static constexpr float kNoDelay = 1.0f;

    Button* BtNo = nullptr;
    Text* TextNo = nullptr;
    Button* BtRecovery = nullptr;
    Text* TextRecovery = nullptr;
    Text* TextTitle = nullptr;
    Image* ImgLoading = nullptr;  // the ring that empties with the offer's time
    Image* ImgOne = nullptr;      // the seconds digit

    float FullTime = kOfferSeconds;
    float LeftTime = kOfferSeconds;
    int ShowTime = static_cast<int>(kOfferSeconds);  // LeftTime truncated toward zero
    bool m_bRunning = false;

    void Bind(LayoutBinder& binder);
    void Start();
    // The offer's countdown.
    void Update(float dt, float unscaledDt) override;
    // The ring drains every frame while the offer runs: the window keeps drawing frames for it.
    bool IsAnimating() const override { return m_bRunning; }

    // Opens with a fresh countdown.
    void Show();
    // A rewarded video; when it pays, the same question is played again.
    void OnClickBtRecovery();
    // Declines: the fail dialog opens in its skip form.
    void OnClickBtNothanks();
    // Also stops the countdown.
    void Hide() override;

private:
    void ShowNumber(bool running);
    void OnRecoveryPaid();
    // Hides this dialog and opens the screen's fail dialog in form 2.
    void OpenFailDialog();
    // The fail dialog of the chapter screen, or the one of this scene without a screen.
    FailDialog* GetFailDialog();

    CallId m_noCall = kNoCall;
};

}  // namespace manna
