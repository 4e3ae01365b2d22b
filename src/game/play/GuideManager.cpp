/*
 * Shows the tutorial one step at a time and turns taps into GuideStep events. ShowNormalStep
 * displays a step and stores its number; a later tap on the background reads that number back and
 * sends it as the completed step, and the listener decides what follows. Step 7 needs no tap,
 * since its animation sends the next event itself. IsNormalGuide gates both click handlers and is
 * cleared by Hide. Start leaves everything hidden until ShowNormal or ShowNormalStep is called.
 */
#include "game/play/GuideManager.h"

#include <string>

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/SdkManager.h"
#include "game/play/AnswerBoard.h"
#include "game/play/PropButtons.h"
#include "game/play/QuestionBoard.h"
#include "game/play/TimeCount.h"

namespace manna {

namespace {

// The resume rule of ShowNormal.
constexpr int kFirstHintStep = 5;
constexpr int kLastHintStep = 8;
constexpr int kAnswerStep = 4;

}  // namespace

void GuideManager::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, HandAnimation);
    MANNA_BIND(binder, Hand);
    MANNA_BIND(binder, Normal);
    MANNA_BIND(binder, BtBackground);
    MANNA_BIND(binder, BtSkip);
    MANNA_BIND(binder, Step1);
    MANNA_BIND(binder, Step2);
    MANNA_BIND(binder, Step3);
    MANNA_BIND(binder, Step4);
    MANNA_BIND(binder, Step5);
    MANNA_BIND(binder, Step6);
    MANNA_BIND(binder, Step7);
    MANNA_BIND(binder, Step8);
    MANNA_BIND(binder, TextTips1);
    MANNA_BIND(binder, TextTips2);
    MANNA_BIND(binder, TextTips3);
    MANNA_BIND(binder, TextTips4);
    MANNA_BIND(binder, TextTips6);
    MANNA_BIND(binder, TextTips8);
}

void GuideManager::Start() {
    // Read before the overlay is first opened, while the node still has its layout value;
    // ShowNormalStep restores it every time.
    m_nDrawOrder = GetNode()->drawOrder;
    BtBackground->onClick = [this] { OnClickBackground(); };
    BtSkip->onClick = [this] { OnClickSkip(); };
    TextTips1->text = GameUi::TextByKey("guide_1");
    TextTips2->text = GameUi::TextByKey("guide_2");
    TextTips3->text = GameUi::TextByKey("guide_3");
    TextTips4->text = GameUi::TextByKey("guide_4");
    TextTips6->text = GameUi::ReplaceAll(GameUi::TextByKey("guide_6"), "X",
                                         std::to_string(static_cast<int>(TimeCount::kAddSeconds)));
    TextTips8->text = GameUi::TextByKey("guide_8");
    HideHand();
    HideNormalSteps();
    HideSelf();
}

// A stored 3 restarts at step 1, a stored 6 goes to step 7, and a stored 9 shows nothing. Steps
// before the hint are replayed together, because they belong to one question flow.
void GuideManager::ShowNormal() {
    int s = DataManager::instance->GuideNormalStep();
    if (s < kFirstHintStep) {
        ShowNormalStep(1);
    } else if (s <= kLastHintStep) {
        ShowNormalStep(7);
    }
}

void GuideManager::ShowNormalStep(int step) {
    // The return comes before anything is shown or stored, so the previous step stays on screen
    // and remains the one a tap completes.
    if (step == 5) {
        // Its transition to step 6 (extra time) is not part of the tutorial.
        return;
    }
    IsNormalGuide = true;
    Open();
    // Must follow Open, which puts the overlay on the dialog stack and may raise it; the elements
    // lifted for a step would then be covered.
    GetNode()->drawOrder = m_nDrawOrder;
    Normal->SetActive(true);
    // Clearing all panels first leaves one visible at a time. The hand goes too, so a step that
    // uses it has to call ShowHand after this method.
    HideNormalSteps();
    HideHand();
    switch (step) {
        case 2:
            Step2->SetActive(true);
            break;
        case 3:
            Step3->SetActive(true);
            break;
        case 4:
            Step4->SetActive(true);
            break;
        case 6:
            Step6->SetActive(true);
            break;
        case 7:
            PlayStep7();
            break;
        case 8:
            Step8->SetActive(true);
            break;
        default:
            Step1->SetActive(true);
            break;
    }
    // OnClickBackground and OnClickSkip read this value to learn which step is showing.
    DataManager::instance->SetGuideNormalStep(step);
    SdkManager::instance->LogCompleteTutorial(std::to_string(step), true);
}

void GuideManager::PlayStep7() {
    Step7->SetActive(true);
    // The fade of an earlier run leaves alpha at 0 and the scale at 3, so both are reset before
    // the flourish plays again.
    Step7->scale = {0, 0};
    Step7->alpha = 1;
    StopStep7();
    TweenSystem& tweens = *TweenSystem::instance;
    NodeHandle image = Step7->Handle();
    // Step 8 is requested after 0.5 + 0.5 + 0.5 = 1.5 seconds.
    Sequence seq;
    seq.AppendInterval(kStep7Wait)
        .Append(Tween::ScaleTo(image, kStep7Scale, kStep7Grow))
        .Append(Tween::FadeTo(image, 0.0f, kStep7Fade))
        .AppendCallback([] { EnumEventSystem::SendEvent(EnumEvent::GuideStep, 8); });
    m_step7Id = tweens.Play(seq, scope);
}

void GuideManager::StopStep7() {
    TweenSystem& tweens = *TweenSystem::instance;
    if (tweens.IsActive(m_step7Id)) {
        tweens.Kill(m_step7Id);
    }
    m_step7Id = kNoTween;
}

void GuideManager::OnClickBackground() {
    if (!IsNormalGuide) {
        return;
    }
    int s = DataManager::instance->GuideNormalStep();
    // Step 4 waits for a real answer, so a tap beside it sends nothing.
    if (s != kAnswerStep) {
        EnumEventSystem::SendEvent(EnumEvent::GuideStep, s);
    }
}

void GuideManager::OnClickSkip() {
    if (!IsNormalGuide) {
        return;
    }
    GameUi::PlayClick();
    // Stopped first, or the flourish could still request step 8 after the tutorial has been
    // finished.
    StopStep7();
    // Each part is looked up and released on its own, so a screen that lacks one of them still
    // releases the others.
    if (QuestionBoard* question = ScreenPart<QuestionBoard>()) {
        question->SetInGuide(false);
    }
    if (TimeCount* timer = ScreenPart<TimeCount>()) {
        timer->SetInGuide(false);
    }
    if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
        answers->SetInGuide(false);
    }
    if (PropButtons* props = ScreenPart<PropButtons>()) {
        // Also brings in the hint, which the tutorial kept back for its own step.
        props->SetHitInGuide(false);
    }
    // The step is read before the finishing event goes out, since a listener may store another
    // one. The log entry is marked false here, where a step that was shown logs true.
    int step = DataManager::instance->GuideNormalStep();
    SdkManager::instance->LogCompleteTutorial(std::to_string(step), false);
    EnumEventSystem::SendEvent(EnumEvent::GuideStep, kFinishStep);
}

void GuideManager::ShowHand(Vec2 worldPos, bool isFlipX) {
    Hand->SetActive(true);
    Hand->SetWorldPosition(worldPos);
    Hand->scale = {isFlipX ? -1.0f : 1.0f, 1.0f};
    // The bounds are tested after the hand is placed and upright, because they depend on both. If
    // the hand would reach below the safe bottom, a negative y scale flips it above the target.
    if (HandAnimation->GetNode()->CanvasBounds().bottom < LayoutLoader::instance->SafeBottom()) {
        Hand->scale.y = -1.0f;
    }
    HandAnimation->Play(kHandClip, true);
}

void GuideManager::HideHand() {
    HandAnimation->Stop();
    Hand->SetActive(false);
}

void GuideManager::HideSelf() {
    Hide();
}

// Every way of closing the overlay ends here, HideSelf included, so the tutorial flag and the hand
// cannot outlast it.
void GuideManager::Hide() {
    IsNormalGuide = false;
    HideHand();
    DialogBase::Hide();
}

void GuideManager::HideNormal() {
    Normal->SetActive(false);
}

void GuideManager::HideNormalSteps() {
    for (Node* step : {Step1, Step2, Step3, Step4, Step5, Step6, Step7, Step8}) {
        step->SetActive(false);
    }
}

// Both nodes count: HideNormal can switch off the steps' layer while the overlay node itself stays
// active.
bool GuideManager::IsOverlayShown() const {
    return GetNode()->IsActiveSelf() && Normal->IsActiveSelf();
}

}  // namespace manna
