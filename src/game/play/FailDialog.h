#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Scheduler.h"
#include "game/core/DialogBase.h"

namespace manna {

class TimeCount;

class BreathObject;
class Button;
class Image;
class Text;

// The fail dialog of the chapter screen: retry the level from its first question, skip it
// for a rewarded video, or go home. Form 1 (the first failure at question 1) offers retry
// only; form 2 (later failures, and every failure that comes from the recovery offer) also
// offers the skip. The home button becomes available only a moment after the dialog opens,
// so a hurried tap does not leave the level by accident.
class FailDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "FailDialog";
    // Enter taps BtRetry (Back does nothing: the dialog has no close).
    Button* DefaultButton() const override { return BtRetry; }
    static constexpr int kFormRetry = 1;
    static constexpr int kFormSkip = 2;
    static constexpr float kTitleDelay = 0.05f;
    static constexpr float kSkipDelay = 0.15f;
    static constexpr float kRetryDelay = 0.25f;
    // Seconds the home button stays hidden, per form.
    static constexpr float kQuitDelayRetry = 1.65f;
    static constexpr float kQuitDelaySkip = 1.75f;
    // The skip button breathes from this scale once it is in.
    static constexpr float kSkipBreathScale = 0.9f;
    static constexpr const char* kInterstitialPlace = "chaping";
    static constexpr const char* kHomeScene = "Start";
    static constexpr const char* kPlayScene = "Main";

    Node* ImgTitle = nullptr;  // the title ribbon, scaled in
    Text* TextTitle = nullptr;
    Node* ImgWrong = nullptr;   // shown for a wrong answer
    Node* ImgTimeUp = nullptr;  // shown when the question's time ran out
    Button* BtSkip = nullptr;
    BreathObject* SkipBreath = nullptr;  // on BtSkip
    Text* TextSkip = nullptr;
    Button* BtRetry = nullptr;
    Text* TextRetry = nullptr;
    Button* BtQuit = nullptr;
    Text* TextQuit = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    // Opens in form 1 or 2 (any other value is taken as 2, logged), after asking for the
    // in-play interstitial.
    void Show(int nType);
    // Restarts the level at question 1 with the answers in content order.
    void OnClickBtRetry();
    // Skips the level for a rewarded video: the cursor moves to the next level and "Main"
    // reloads. A video that does not pay changes nothing.
    void OnClickBtSkip();
    // Goes home.
    void OnClickBtQuit();

    int Form() const { return m_nType; }
    // The title's text key for the failure at hand: "level_4" when the question's countdown
    // ran out, "level_3" for a wrong answer. Shared with the recovery offer.
    static const char* TitleKey(const TimeCount* timer);
    // The chapter countdown ran out (rather than a wrong answer being given).
    static bool IsTimeUp(const TimeCount* timer);

private:
    void RequestInterstitial();
    void OnSkipPaid();
    void StopEntrance();
    void SetButtonsEnabled(bool on);

    int m_nType = kFormRetry;
    Vec2 m_retryPos;
    Vec2 m_quitPos;
    Vec2 m_formRetryLift;
    CallId m_quitCall = kNoCall;
    TweenId m_titleTween = kNoTween;
    TweenId m_skipTween = kNoTween;
    TweenId m_retryTween = kNoTween;
};

}  // namespace manna
