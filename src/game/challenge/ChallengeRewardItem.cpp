/*
 * Moves one reward slot between five places and reports taps on it. SetIdx puts the slot down at
 * once, MoveLeft and MoveRight step it through MoveTo, which either tweens the node or wraps it
 * round, and Select and UnSelect change only highlight and scale. Index takes its new value before
 * the tween ends, and IsMoving covers the time in between.
 */
#include "game/challenge/ChallengeRewardItem.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/ExtraTime.h"
#include "game/core/GameUi.h"

namespace manna {

void ChallengeRewardItem::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, ImageSelect);
    MANNA_BIND(binder, ImageReward);
    MANNA_BIND(binder, TextNum);
    MANNA_BIND(binder, BtSelf);
}

void ChallengeRewardItem::Start() {
    BtSelf->onClick = [this] { OnClick(); };
}

void ChallengeRewardItem::SetData(const GoodsInfo& item) {
    rewardItem = item;
    // Extra time is shown as what it would pay where it has no use.
    ImageReward->sprite = DataManager::instance->GetSpriteByItemID(ExtraTime::PaidAs(item.GoodsId));
    TextNum->text = GameUi::ReplaceAll("x{0}", "{0}", std::to_string(item.GoodsNum));
}

// idx must be 0 to 4, as the array access is unchecked.
void ChallengeRewardItem::SetIdx(int idx) {
    Index = idx;
    Node* node = GetNode();
    // Stops a tween still running on the node, which would otherwise pull it away from the place
    // set below; IsMoving is cleared here rather than left to a completion callback.
    TweenSystem::instance->KillTarget(node->Handle());
    IsMoving = false;
    node->position = RewardPosArr[static_cast<size_t>(idx)];
    node->SetActive(idx != 0 && idx != kSlots - 1);
}

void ChallengeRewardItem::Select(bool isInit) {
    IsSelected = true;
    ImageSelect->SetActive(true);
    if (isInit) {
        TweenSystem::instance->Play(
            Tween::ScaleTo(GetNode()->Handle(), kSelectedScale, kMoveSeconds), scope.Ref());
    } else {
        GetNode()->scale = {kSelectedScale, kSelectedScale};
    }
}

void ChallengeRewardItem::UnSelect() {
    IsSelected = false;
    ImageSelect->SetActive(false);
    TweenSystem::instance->Play(Tween::ScaleTo(GetNode()->Handle(), 1.0f, kMoveSeconds),
                                scope.Ref());
}

void ChallengeRewardItem::MoveLeft() {
    MoveTo(Index - 1);
}

void ChallengeRewardItem::MoveRight() {
    MoveTo(Index + 1);
}

// From place 1, MoveLeft gives idx 0 and the slot slides to x -416; from place 0 it gives -1, so
// Index becomes 4 and the node jumps to x 416 without a tween.
void ChallengeRewardItem::MoveTo(int idx) {
    if (idx < 0 || idx >= kSlots) {
        // Off one end: round to the other, out of sight.
        Index = idx < 0 ? kSlots - 1 : 0;
        GetNode()->position = RewardPosArr[static_cast<size_t>(Index)];
        GetNode()->SetActive(false);
        return;
    }
    Index = idx;
    GetNode()->SetActive(true);
    IsMoving = true;
    TweenSystem::instance->Play(
        Tween::LocalMoveTo(GetNode()->Handle(), RewardPosArr[static_cast<size_t>(idx)],
                           kMoveSeconds)
            .OnComplete([this] {
                IsMoving = false;
                // The end places lie beyond the panel: a slot arriving there is put away.
                GetNode()->SetActive(Index != 0 && Index != kSlots - 1);
            }),
        scope.Ref());
}

void ChallengeRewardItem::OnClick() {
    // A moving slot sends nothing because its Index already names the destination, not the place
    // where the player sees it.
    if (IsMoving || IsSelected) {
        return;
    }
    GameUi::PlayClick();
    EnumEventSystem::SendEvent(EnumEvent::ChallengeBoxGift, Index);
}

}  // namespace manna
