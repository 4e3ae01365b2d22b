#pragma once

#include "engine/Math.h"
#include "engine/TweenSystem.h"
#include "game/core/DialogBase.h"

namespace manna {

class AnimationPlayer;
class Button;
class LayoutBinder;
class Node;
class Text;

// The tutorial overlay of the chapter screen (layout "GuideManager"): a dimming layer that
// takes the taps, one panel per step, a pointing hand and a skip button. The screen lifts the
// element a step talks about above the overlay; the steps themselves run through GuideStep
// events that MainManager::OnGuideStep answers. The last step shown is stored, so a later
// visit resumes there. While a step shows, the overlay is on the screen's dialog stack, so
// Back skips the tutorial; it stays drawn under the lifted elements all the same.
class GuideManager : public DialogBase {
public:
    static constexpr const char* kLayout = "GuideManager";
    static constexpr const char* kHandClip = "tap";
    // The step-7 flourish: wait, grow to kStep7Scale, fade out; then step 8.
    static constexpr float kStep7Wait = 0.5f;
    static constexpr float kStep7Grow = 0.5f;
    static constexpr float kStep7Fade = 0.5f;
    static constexpr float kStep7Scale = 3.0f;
    // The step whose completion finishes the tutorial (the hint used).
    static constexpr int kFinishStep = 9;

    bool IsNormalGuide = false;  // the chapter tutorial runs on this screen now

    AnimationPlayer* HandAnimation = nullptr;
    Node* Hand = nullptr;  // the hand's anchor: placed on the target, mirrored for isFlipX
    Node* Normal = nullptr;
    Button* BtBackground = nullptr;
    Button* BtSkip = nullptr;
    Node* Step1 = nullptr;
    Node* Step2 = nullptr;
    Node* Step3 = nullptr;
    Node* Step4 = nullptr;
    Node* Step5 = nullptr;
    Node* Step6 = nullptr;
    Node* Step7 = nullptr;
    Node* Step8 = nullptr;
    Text* TextTips1 = nullptr;
    Text* TextTips2 = nullptr;
    Text* TextTips3 = nullptr;
    Text* TextTips4 = nullptr;
    Text* TextTips6 = nullptr;
    Text* TextTips8 = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    // Resumes by the stored step: below 5 at step 1, 5 to 8 at step 7, finished from 9.
    void ShowNormal();
    // Shows one step and stores it; step 5 does nothing.
    void ShowNormalStep(int step);
    // A tap on the overlay completes the stored step, except step 4 (it wants the answer).
    void OnClickBackground();
    // Skip (or Back) on any step: lowers whatever the step lifted and finishes the tutorial,
    // so the level plays on as it does for everyone else.
    void OnClickSkip();
    Button* BackButton() const override { return BtSkip; }
    // The hand points at a world position; isFlipX mirrors it (pointing from the left). Near
    // the bottom it points down from above, so it never reaches under the ad banner.
    void ShowHand(Vec2 worldPos, bool isFlipX);
    void HideHand();
    // Hides the whole overlay; the tutorial no longer runs on the screen.
    void HideSelf();
    void Hide() override;
    void HideNormal();
    void HideNormalSteps();

    // The overlay is up (taps outside the lifted elements go to it).
    bool IsOverlayShown() const;

private:
    void PlayStep7();
    void StopStep7();

    TweenId m_step7Id = kNoTween;
    int m_nDrawOrder = 0;  // the layout's: under the lifted elements, whatever the stack says
};

}  // namespace manna
