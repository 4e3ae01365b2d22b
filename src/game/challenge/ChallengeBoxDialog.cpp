/*
 * Runs the opening of a reward chest and the choice of one good from it. Show flies the chest in
 * and leaves it wobbling, OnClickBox opens it into a ring of slots, OnGift turns the ring to the
 * tapped slot, and OnClickConfirm grants the chosen good and closes the dialog. Two flags order
 * these stages: isClick holds while the chest is unopened, isClickCollect until the good is
 * granted. curRewardItem carries the choice from the ring to the confirm button.
 */
#include "game/challenge/ChallengeBoxDialog.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutComponent.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "game/challenge/ChallengeManager.h"
#include "game/challenge/ChallengeRankItem.h"
#include "game/challenge/ChallengeRewardItem.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/PropType.h"
#include "platform/Log.h"

namespace manna {

namespace {

// The chest's entrance and opening, seconds and scales.
constexpr float kFlyIn = 0.3f;
constexpr float kFlyScale = 0.8f;
constexpr float kBoxScale = 1.4f;
constexpr float kOpenSlotScale = 0.5f;
constexpr float kOpenSlotSeconds = 0.18f;
constexpr float kOpenSlotOffset = 80.0f;
constexpr float kJump = 60.0f;

}  // namespace

void ChallengeBoxDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, TextCollect);
    MANNA_BIND(binder, ImageTip);
    MANNA_BIND(binder, TextTip);
    MANNA_BIND(binder, ImageBoxDownEft);
    MANNA_BIND(binder, ImageBoxStayEft);
    MANNA_BIND(binder, ImageBoxOpenEft);
    MANNA_BIND(binder, ImageBox);
    MANNA_BIND(binder, ImageBoxTop);
    MANNA_BIND(binder, BtBox);
    MANNA_BIND(binder, RewardListGO);
    MANNA_BIND(binder, BtConfirm);
    MANNA_BIND(binder, BtShare);
    MANNA_BIND(binder, m_goldFly);
    // Emptied first, so binding again does not list the slots twice. Slots without a node or
    // component are left out.
    RewardItemList.clear();
    for (int i = 0; i < ChallengeRewardItem::kSlots; ++i) {
        Node* slot = nullptr;
        binder.Bind(slot, "RewardItem" + std::to_string(i));
        if (!slot) {
            continue;
        }
        std::string error;
        if (ChallengeRewardItem* item = AttachLayoutComponent<ChallengeRewardItem>(*slot, error)) {
            RewardItemList.push_back(item);
        } else {
            Log::Error("ChallengeBoxDialog:Bind", error);
        }
    }
}

void ChallengeBoxDialog::Start() {
    // The resting place is read once, before Show first moves the chest; the flight in and the
    // opening hop both return to it.
    m_boxHome = BtBox->GetNode()->position;
    BtBox->onClick = [this] { OnClickBox(); };
    BtConfirm->onClick = [this] { OnClickConfirm(); };
    // Sharing the chest is not offered.
    BtShare->GetNode()->SetActive(false);
}

void ChallengeBoxDialog::Show(int rank, Vec2 pos, bool IsDay) {
    ChallengeManager& manager = *ChallengeManager::instance;
    m_rank = rank;
    m_IsDay = IsDay;
    isClick = true;
    isClickCollect = true;
    // Clears what an earlier opening left visible. The entrance and OnClickBox switch these nodes
    // on again at their own moments.
    for (Node* hidden : {TextTitle->GetNode(), RewardListGO, BtConfirm->GetNode(), ImageTip,
                         ImageBoxDownEft, ImageBoxStayEft, ImageBoxOpenEft}) {
        hidden->SetActive(false);
    }
    BtConfirm->interactable = true;
    taskRewardItems = manager.BoxGiftMap[rank];
    // Ranks outside 1 to 3 use the nearest chest picture: rank 1 gives tier 0, rank 5 gives tier
    // 2. Only the sprites are clamped; the gifts above are looked up by the rank as given.
    const size_t tier = static_cast<size_t>(std::clamp(rank, 1, 3) - 1);
    ImageBox->sprite = ChallengeRankItem::BoxSprites[tier];
    ImageBoxTop->sprite = ChallengeRankItem::BoxTopSprites[tier];
    m_giftSub = EnumEventSystem::Subscribe(
        EnumEvent::ChallengeBoxGift,
        EventListener::Bind(this, &ChallengeBoxDialog::OnGift).OwnedBy(scope.Ref()));
    Open();

    Node* box = BtBox->GetNode();
    TweenSystem& tweens = *TweenSystem::instance;
    // A wobble still running from an earlier opening would turn the chest against the rotation
    // reset below.
    tweens.Kill(kWobbleId);
    box->SetActive(true);
    box->rotation = 0;
    // The start is a world position, whereas the flight ends at a local one, m_boxHome.
    box->SetWorldPosition(pos);
    box->scale = {kFlyScale, kFlyScale};
    const NodeHandle boxHandle = box->Handle();
    const NodeHandle glow = ImageBoxStayEft->Handle();
    // The chest reaches home at 0.3 s, having grown from 0.8 to 1.4 by 0.2 s. It is squashed to a
    // height of 0.7 by 0.4 s and springs back by 0.55 s, while the glow grows from 0.4 s to 0.6 s.
    // At 0.7 s the landing effect goes off and the wobble begins.
    Sequence entrance;
    entrance.Insert(0, Tween::LocalMoveTo(boxHandle, m_boxHome, kFlyIn).SetEase(Ease::OutQuint))
        .Insert(0, Tween::ScaleTo(boxHandle, kBoxScale, 0.2f))
        .InsertCallback(kFlyIn, [this] { TextTitle->GetNode()->SetActive(true); })
        .Insert(0.2f, Tween::ScaleTo(boxHandle, Vec2{kBoxScale, 0.7f}, 0.2f))
        .InsertCallback(0.3f,
                        [this] {
                            ImageBoxDownEft->SetActive(true);
                            ImageBoxStayEft->SetActive(true);
                            ImageBoxStayEft->scale = {0, 0};
                        })
        .Insert(0.4f, Tween::ScaleTo(boxHandle, Vec2{kBoxScale, kBoxScale}, 0.15f))
        .Insert(0.4f, Tween::ScaleTo(glow, 1.0f, 0.2f))
        .InsertCallback(0.7f, [this] {
            ImageBoxDownEft->SetActive(false);
            if (!isClick) {
                return;
            }
            // Until tapped the chest wobbles now and then.
            const NodeHandle wobbling = BtBox->GetNode()->Handle();
            // One round is four turns of 0.1 s and a pause of 0.2 s, so 0.6 s. It loops without
            // end and therefore stops only when killed by its id, as OnClickBox, Hide and a new
            // Show do.
            Sequence wobble;
            wobble.Append(Tween::RotateTo(wobbling, -15, 0.1f))
                .Append(Tween::RotateTo(wobbling, 0, 0.1f))
                .Append(Tween::RotateTo(wobbling, 15, 0.1f))
                .Append(Tween::RotateTo(wobbling, 0, 0.1f))
                .AppendInterval(0.2f)
                .SetLoops(-1)
                .SetId(kWobbleId);
            TweenSystem::instance->Play(wobble, scope.Ref());
        });
    m_entranceId = tweens.Play(entrance, scope.Ref());
}

void ChallengeBoxDialog::Hide() {
    // Taps on slots are no longer heard, and the sequences are killed so that their later
    // callbacks do not switch nodes on in a closed dialog.
    m_giftSub.Cancel();
    TweenSystem::instance->Kill(m_entranceId);
    TweenSystem::instance->Kill(kWobbleId);
    TweenSystem::instance->Kill(kOpenId);
    DialogBase::Hide();
    RefreshHeader();
}

void ChallengeBoxDialog::OnClickBox() {
    if (!isClick) {
        return;
    }
    // Makes further taps on the chest do nothing and at the same time unlocks OnClickConfirm.
    isClick = false;
    TweenSystem& tweens = *TweenSystem::instance;
    // A tap while it still flies in opens it where it is headed.
    tweens.Kill(m_entranceId);
    tweens.Kill(kWobbleId);
    // Killing the entrance also drops its pending callbacks, so their end state is set by hand:
    // title visible, landing effect off.
    TextTitle->GetNode()->SetActive(true);
    ImageBoxDownEft->SetActive(false);
    GameUi::PlayEffect(AudioEffect::ReceiveReward);
    ImageBoxStayEft->SetActive(false);
    Node* box = BtBox->GetNode();
    // The wobble may have been stopped in the middle of a turn, up to 15 to either side.
    box->rotation = 0;
    const NodeHandle boxHandle = box->Handle();
    // The chest ducks to a height of 0.85 for 0.2 s, then jumps 60 up and stretches to 1.35 within
    // 0.1 s. At 0.3 s it vanishes and the ring takes its place.
    Sequence open;
    open.Append(Tween::ScaleTo(boxHandle, Vec2{kBoxScale, 0.85f}, 0.2f))
        .AppendCallback([this] { ImageBoxOpenEft->SetActive(true); })
        .Insert(0.2f, Tween::LocalMoveTo(boxHandle, m_boxHome + Vec2{0, kJump}, 0.1f))
        .Insert(0.2f, Tween::ScaleTo(boxHandle, Vec2{kBoxScale, 1.35f}, 0.1f))
        .InsertCallback(0.3f, [this] {
            Node* chest = BtBox->GetNode();
            chest->position = m_boxHome;
            chest->SetActive(false);
            RewardListGO->SetActive(true);
            BtConfirm->GetNode()->SetActive(true);
            ImageTip->SetActive(true);
            Sequence slots;
            for (size_t i = 0; i < RewardItemList.size(); ++i) {
                ChallengeRewardItem* item = RewardItemList[i];
                // kOpenGoods says which good each slot starts with, so the rank's goods must reach
                // as far as its highest index.
                item->SetData(taskRewardItems[static_cast<size_t>(kOpenGoods[i])]);
                item->SetIdx(static_cast<int>(i));
                item->IsSelected = false;
                item->ImageSelect->SetActive(false);
                Node* node = item->GetNode();
                node->scale = {kOpenSlotScale, kOpenSlotScale};
                // These two slots slide out to their places, starting 80 to the left and right of
                // the middle; the others only grow where they are.
                if (i == 1 || i == 3) {
                    const Vec2 home = ChallengeRewardItem::RewardPosArr[i];
                    node->position = {i == 1 ? -kOpenSlotOffset : kOpenSlotOffset, home.y};
                    slots.Insert(0, Tween::LocalMoveTo(node->Handle(), home, kOpenSlotSeconds));
                }
                const float to =
                    i == ChallengeRewardItem::kCentre ? ChallengeRewardItem::kSelectedScale : 1.0f;
                slots.Insert(0, Tween::ScaleTo(node->Handle(), to, kOpenSlotSeconds));
            }
            ChallengeRewardItem* centre = RewardItemList[ChallengeRewardItem::kCentre];
            // Chosen at once, as the confirm button is already visible: confirming without turning
            // the ring grants the good at the centre.
            curRewardItem = centre->rewardItem;
            slots.InsertCallback(kOpenSlotSeconds, [centre] { centre->Select(true); })
                .InsertCallback(0.5f, [this] { ImageBoxOpenEft->SetActive(false); })
                .SetId(kOpenId);
            TweenSystem::instance->Play(slots, scope.Ref());
        });
    tweens.Play(open, scope.Ref());
}

void ChallengeBoxDialog::OnGift(int key, EventPayload* param) {
    (void)key;
    // A payload without a slot index counts as a tap on the centre.
    const int tapped = PayloadValue<int>(param, 0, ChallengeRewardItem::kCentre);
    // A tap during a turn is dropped as a whole, so two moves never overlap and the choice stays
    // as it was.
    for (ChallengeRewardItem* item : RewardItemList) {
        if (item->IsMoving) {
            return;
        }
    }
    // The choice is settled by Index before the items start to move, while the tapped index still
    // names the slot the player saw.
    for (ChallengeRewardItem* item : RewardItemList) {
        if (item->Index == tapped) {
            item->Select(false);
            curRewardItem = item->rewardItem;
        } else if (item->IsSelected) {
            item->UnSelect();
        }
    }
    for (ChallengeRewardItem* item : RewardItemList) {
        // A slot right of the centre is brought in by moving the whole ring left.
        if (tapped > ChallengeRewardItem::kCentre) {
            item->MoveLeft();
        } else {
            item->MoveRight();
        }
    }
    // Waits for the move to finish, because RingEnds goes by the places the items have then.
    After(ChallengeRewardItem::kMoveSeconds, [this] { RingEnds(); });
}

// Refills the two outer slots after a turn, so that three goods can go round without end. With
// good 1 at the centre, the first slot gets good (1 + 1) % 3 = 2 and the last gets (1 + 2) % 3 =
// 0.
void ChallengeBoxDialog::RingEnds() {
    const ChallengeRewardItem* centre = nullptr;
    for (const ChallengeRewardItem* item : RewardItemList) {
        if (item->Index == ChallengeRewardItem::kCentre) {
            centre = item;
        }
    }
    // The modulo below indexes three goods, so a shorter list leaves the slots as they are.
    if (!centre || taskRewardItems.size() < 3) {
        return;
    }
    // Finds the centre's good by its id, taking the first match if an id occurs twice.
    size_t good = 0;
    while (good < taskRewardItems.size() &&
           taskRewardItems[good].GoodsId != centre->rewardItem.GoodsId) {
        ++good;
    }
    for (ChallengeRewardItem* item : RewardItemList) {
        if (item->Index == 0) {
            item->SetData(taskRewardItems[(good + 1) % 3]);
        } else if (item->Index == ChallengeRewardItem::kSlots - 1) {
            item->SetData(taskRewardItems[(good + 2) % 3]);
        }
    }
}

void ChallengeBoxDialog::OnClickConfirm() {
    // Refused while the chest is closed and after the first confirm, so one Show grants at most
    // one good.
    if (!isClickCollect || isClick) {
        return;
    }
    isClickCollect = false;
    BtConfirm->interactable = false;
    GameUi::PlayClick();
    // Granted before any animation, so the reward does not depend on the flight or the delayed
    // close.
    ChallengeManager::GrantGood(curRewardItem);
    if (curRewardItem.GoodsId == static_cast<int>(PropType::Diamond)) {
        GameUi::PlayEffect(AudioEffect::Diamond);
        // The ring's own position serves as the start if no item is at the centre.
        Vec2 from = RewardListGO->WorldPosition();
        for (const ChallengeRewardItem* item : RewardItemList) {
            if (item->Index == ChallengeRewardItem::kCentre) {
                from = item->GetNode()->WorldPosition();
            }
        }
        m_goldFly->InitFlyGoldShow(from, BalanceTarget(), [this] {
            RefreshHeader();
            After(kCloseDelay, [this] { Hide(); });
        });
    } else {
        // Other goods have no flight, so only the delay stands before the close; Hide refreshes
        // the header for them.
        After(kCloseDelay, [this] { Hide(); });
    }
}

}  // namespace manna
