#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/TweenSystem.h"

namespace manna {

class AnimationPlayer;
class Button;
class LayoutBinder;
class Node;
class Text;

// The tutorial overlay of the chapter screen (layout "GuideManager"): a dimming layer that
// takes the taps, one panel per step and a pointing hand. The screen lifts the element a
// step talks about above the overlay; the steps themselves run through GuideStep events
// that MainManager::OnGuideStep answers. The last step shown is stored, so a later visit
// resumes there.
class GuideManager : public Behaviour {
public:
    static constexpr const char* kLayout = "GuideManager";
    static constexpr const char* kHandClip = "tap";
    // The step-7 flourish: wait, grow to kStep7Scale, fade out; then step 8.
    static constexpr float kStep7Wait = 0.5f;
    static constexpr float kStep7Grow = 0.5f;
    static constexpr float kStep7Fade = 0.5f;
    static constexpr float kStep7Scale = 3.0f;

    bool IsNormalGuide = false;  // the chapter tutorial runs on this screen now

    AnimationPlayer* HandAnimation = nullptr;
    Node* Hand = nullptr;  // the hand's anchor: placed on the target, mirrored for isFlipX
    Node* Normal = nullptr;
    Button* BtBackground = nullptr;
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
    // The hand points at a world position; isFlipX mirrors it (pointing from the left).
    void ShowHand(Vec2 worldPos, bool isFlipX);
    void HideHand();
    // Hides the whole overlay; the tutorial no longer runs on the screen.
    void HideSelf();
    void HideNormal();
    void HideNormalSteps();

    // The overlay is up (taps outside the lifted elements go to it).
    bool IsOverlayShown() const;

private:
    void PlayStep7();

    TweenId m_step7Id = kNoTween;
};

}  // namespace manna
