/*
 * Pays and animates the rewards of a right answer. Show adds the diamonds first, then plays a
 * label that launches the gold fly toward the header, and the header is refreshed from the fly's
 * callback or, with nowhere to fly, directly. ShowFaith obtains the faith value, sends the icon to
 * the bar's faith button and makes that button pulse. Each effect keeps its tween id, so a repeat
 * call completes the earlier run before it reuses the same nodes.
 */
#include "game/play/RightDiamond.h"

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/FaithGateway.h"
#include "game/core/GoldFly.h"
#include "game/core/HeaderView.h"
#include "game/play/GameHead.h"
#include "game/play/PropButtons.h"
#include "platform/Log.h"

namespace manna {

namespace {

// The label sits this far above the answer (world units) and rises through its container.
constexpr float kLabelLift = 0.4f;
constexpr Vec2 kLabelFrom{0, -50};
constexpr Vec2 kLabelTo{0, 50};
constexpr float kLabelFadeSeconds = 0.4f;
// Equal to the label's fade-in, so the diamonds leave when the label is fully visible.
constexpr float kFlyAt = 0.4f;

constexpr float kFaithPop = 1.2f;
constexpr float kFaithGrowSeconds = 0.25f;
constexpr float kFaithSettleSeconds = 0.2f;
constexpr float kFaithFlySeconds = 0.8f;
constexpr float kPulse = 1.2f;
constexpr float kPulseUpSeconds = 0.25f;
constexpr float kPulseDownSeconds = 0.2f;

// Finishes a sequence still running, so its callbacks are not lost.
void Finish(TweenId id) {
    if (TweenSystem::instance->IsActive(id)) {
        TweenSystem::instance->Kill(id, true);
    }
}

}  // namespace

void RightDiamond::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, DiamondLabel);
    MANNA_BIND(binder, Container);
    MANNA_BIND(binder, TextAdd);
    binder.Bind(m_goldFly, "GoldFly");
    binder.Bind(m_faithObject, "FaithObject");
    MANNA_BIND(binder, ImgFaith);
    MANNA_BIND(binder, TextFaith);
}

void RightDiamond::Start() {
    TextAdd->text = "+" + std::to_string(kRightDiamonds);
    Container->alpha = 0;
    m_goldFly->GetNode()->SetActive(false);
    m_faithObject->SetActive(false);
    const std::string& sprite = DataManager::instance->Settings().FaithObjectSprite;
    ImgFaith->sprite = sprite.empty() ? kFallbackFaithSprite : sprite;
}

// Tries the fixed scene path first and then the Diamond of the screen's GameHead.
Node* RightDiamond::HeaderDiamond() {
    if (Node* icon = GetNode()->Root()->FindPath(kHeaderDiamondPath)) {
        return icon;
    }
    GameHead* head = ScreenPart<GameHead>();
    return head ? head->Diamond : nullptr;
}

void RightDiamond::Show(Vec2 world) {
    DataManager::instance->AddDiamond(kRightDiamonds);
    // A second answer within 0.8 seconds finds the earlier label still running. It is completed
    // before the nodes are reset below, since it would otherwise overwrite the new start values.
    Finish(m_labelId);
    Vec2 at{world.x, world.y + kLabelLift};
    DiamondLabel->SetWorldPosition(at);
    Container->position = kLabelFrom;
    Container->alpha = 0;

    Sequence label;
    // Alpha climbs to 1 by 0.4 seconds and is back at 0 by 0.8, while the move inserted at 0 rises
    // from y -50 to 50 over the same 0.8 seconds.
    label.Append(Tween::FadeTo(Container->Handle(), 1, kLabelFadeSeconds).From(0.0f))
        .Append(Tween::FadeTo(Container->Handle(), 0, kLabelFadeSeconds))
        .Insert(0, Tween::LocalMoveTo(Container->Handle(), kLabelTo, 2 * kLabelFadeSeconds)
                       .From(kLabelFrom))
        .InsertCallback(kFlyAt, [this, at] {
            Node* end = HeaderDiamond();
            if (!end) {
                Log::Error("RightDiamond:Show", "no header diamond to fly to");
                // No fly starts in this case, so the refresh its callback would have made is done
                // here.
                if (HeaderView* header = ScreenPart<HeaderView>()) {
                    header->Refresh();
                }
                return;
            }
            m_goldFly->InitFlyGoldShow(at, end->WorldPosition(), [this] {
                if (HeaderView* header = ScreenPart<HeaderView>()) {
                    header->Refresh();
                }
                m_goldFly->GetNode()->SetActive(false);
            });
        });
    m_labelId = TweenSystem::instance->Play(label, scope);
}

void RightDiamond::ShowFaith(Vec2 world) {
    // The faith tree stores the answer's faith in today's pops; without it only the fly shows.
    int faith = FaithGateway::instance ? FaithGateway::instance->AddAnswerFaith()
                                       : FaithGateway::kDefaultAnswerFaith;
    PropButtons* bar = ScreenPart<PropButtons>();
    // Comes after AddAnswerFaith, so on a screen without the bar the faith is still added and just
    // the animation is skipped.
    if (!bar) {
        return;
    }
    // Completing the earlier fly also runs its callback that hides the icon, so this has to come
    // before the icon is activated again.
    Finish(m_faithId);
    Node* target = bar->FaithButton->GetNode();
    TextFaith->text = "+" + std::to_string(faith);
    m_faithObject->SetWorldPosition(world);
    m_faithObject->scale = {0, 0};
    m_faithObject->SetActive(true);

    NodeHandle icon = m_faithObject->Handle();
    std::vector<Vec2> path{target->WorldPosition()};
    Sequence fly;
    // The icon grows to 1.2 by 0.25 seconds and settles at 1 by 0.45, while the path inserted at 0
    // takes 0.8 seconds. At 0.8 the icon is hidden and the button swells to 1.2 until 1.05, then
    // returns to 1 at 1.25.
    fly.Append(Tween::ScaleTo(icon, kFaithPop, kFaithGrowSeconds).From(0.0f))
        .Append(Tween::ScaleTo(icon, 1.0f, kFaithSettleSeconds))
        .Insert(0, Tween::PathThrough(icon, std::move(path), kFaithFlySeconds))
        .InsertCallback(kFaithFlySeconds, [this] { m_faithObject->SetActive(false); })
        .Insert(kFaithFlySeconds, Tween::ScaleTo(target->Handle(), kPulse, kPulseUpSeconds))
        .Insert(kFaithFlySeconds + kPulseUpSeconds,
                Tween::ScaleTo(target->Handle(), 1.0f, kPulseDownSeconds));
    m_faithId = TweenSystem::instance->Play(fly, scope);
}

}  // namespace manna
