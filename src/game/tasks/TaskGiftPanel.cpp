/*
 * Runs the opening of a task gift, from the tap that starts it to the return to the task dialog.
 * Show pauses play and InitData takes the items from TaskManager::OpenGift into GoodsMap, then the
 * panel waits for one tap. That tap starts MinusGiftCount, which takes out the front item and is
 * called again when that item's animation ends, until GoodsMap is empty. NoGoodsEvent then lifts
 * the pause, clears IsGetting and hands over to TaskDialog.
 */
#include "game/tasks/TaskGiftPanel.h"

#include <cmath>
#include <utility>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "game/core/AudioEffect.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/PropType.h"
#include "game/tasks/TaskDialog.h"
#include "game/tasks/TaskGoods.h"
#include "game/tasks/TaskManager.h"

namespace manna {

namespace {

constexpr float kRaySpeed = -30.0f;
constexpr float kLidLift = 70.0f;

}  // namespace

void TaskGiftPanel::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, RemainText);
    MANNA_BIND(binder, GoodsImage);
    MANNA_BIND(binder, GoodsNumText);
    MANNA_BIND(binder, GiftBottomPart);
    MANNA_BIND(binder, GiftTopPart);
    MANNA_BIND(binder, GiftObject);
    MANNA_BIND(binder, GiftEffects);
    MANNA_BIND(binder, TipsGoodsImage);
    MANNA_BIND(binder, TipsGoodsNumText);
    MANNA_BIND(binder, TapText);
    MANNA_BIND(binder, BtGift);
    MANNA_BIND(binder, m_goldFly);
}

void TaskGiftPanel::Start() {
    BtGift->onClick = [this] { OnClickGiftBtn(); };
    // The lid's layout position is the base of every opening, so this has to run before InitData
    // or PlayOpening moves the lid.
    m_lidHome = GiftTopPart->GetNode()->position;
}

void TaskGiftPanel::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    // The rays turn only while an item is being opened, at 30 degrees a second, so a full turn
    // takes 12 s; fmod keeps the angle within one turn.
    if (IsShown() && GiftEffects->IsActiveSelf()) {
        GiftEffects->rotation = std::fmod(GiftEffects->rotation + kRaySpeed * dt, 360.0f);
    }
}

void TaskGiftPanel::Show() {
    SetPlayPaused(true);
    ShowPanelEvent();
    InitData();
}

void TaskGiftPanel::ShowRemain() {
    // The number takes the place of the X: with 3 items left, " X" becomes " 3".
    RemainText->text = GameUi::ReplaceAll(GameUi::TextById(kRemainTextId), " X",
                                          " " + std::to_string(remainingnum));
}

void TaskGiftPanel::InitData() {
    isClicked = false;
    TaskManager& tasks = *TaskManager::Instance;
    // Stays set for the whole opening; TaskIcon ignores TaskIconRefresh meanwhile.
    tasks.IsGetting = true;
    TaskManager::GiftOpening opening = tasks.OpenGift();
    isNewDay = opening.isNewDay;
    GoodsMap = std::move(opening.GoodsMap);
    // Index 4 is the level 5 colour, used for today's gift. A carried-over gift takes the colour
    // of its own level: below MaxGiftLevel, level 3 gives index 2. The cap of 4 keeps the index
    // inside the five colours.
    int g = 4;
    if (isNewDay) {
        const int v = opening.level;
        g = std::min(v < TaskManager::MaxGiftLevel ? v - 1 : v, 4);
    }
    GiftBottomPart->color = TaskDialog::GiftBottomArr(g);
    GiftTopPart->color = TaskDialog::GiftTopArr(g);
    GiftTopPart->GetNode()->SetActive(true);
    GiftTopPart->GetNode()->position = m_lidHome;
    GiftTopPart->GetNode()->rotation = 0;
    goodsindex = 0;
    remainingnum = static_cast<int>(GoodsMap.size());
    ShowRemain();
    GiftEffects->SetActive(false);
    GoodsImage->GetNode()->SetActive(false);
    TipsGoodsImage->GetNode()->SetActive(false);
    m_goldFly->GetNode()->SetActive(false);
    TapText->GetNode()->SetActive(true);
    GiftObject->scale = {1, 1};
}

void TaskGiftPanel::OnClickGiftBtn() {
    // Only InitData clears the flag, so more taps during the opening can't start a second chain of
    // MinusGiftCount calls.
    if (isClicked) {
        return;
    }
    isClicked = true;
    TapText->GetNode()->SetActive(false);
    MinusGiftCount();
}

void TaskGiftPanel::PlayOpening() {
    // The gift shakes, its lid flies off and the light comes out; the lid lies open until
    // the next item.
    NodeHandle gift = GiftObject->Handle();
    NodeHandle lid = GiftTopPart->GetNode()->Handle();
    GiftTopPart->GetNode()->position = m_lidHome;
    GiftTopPart->GetNode()->rotation = 0;
    // The shakes take 0.72 s and the squash and stretch 0.5 s, 1.22 s together. The lid leaves at
    // 1.2 s and lands at 1.45 s, so it is in flight when the item appears at kOpenSoundAt, and all
    // of it ends before kItemSeconds.
    Sequence seq;
    seq.Append(Tween::RotateTo(gift, 6.0f, 0.12f))
        .Append(Tween::RotateTo(gift, -6.0f, 0.24f))
        .Append(Tween::RotateTo(gift, 6.0f, 0.24f))
        .Append(Tween::RotateTo(gift, 0.0f, 0.12f))
        .Append(Tween::ScaleTo(gift, Vec2{1.15f, 0.85f}, 0.3f))
        .Append(Tween::ScaleTo(gift, 1.0f, 0.2f))
        .Insert(1.2f, Tween::LocalMoveTo(lid, m_lidHome + Vec2{40, kLidLift}, 0.25f))
        .Insert(1.2f, Tween::RotateTo(lid, -25.0f, 0.25f));
    m_openTween = TweenSystem::instance->Play(std::move(seq), scope.Ref());
}

void TaskGiftPanel::MinusGiftCount() {
    // The end of the chain; a gift with no items gets here on the first tap.
    if (GoodsMap.empty()) {
        NoGoodsEvent();
        return;
    }
    // A copy, because the erase destroys the element and the callback at kItemSeconds needs it
    // after this method has returned.
    const GoodsInfo goods = GoodsMap.front();
    GoodsMap.erase(GoodsMap.begin());
    const char* sprite = TaskGoods::Sprite(goods.GoodsId);
    GoodsImage->sprite = sprite;
    TipsGoodsImage->sprite = sprite;
    GoodsNumText->text = "x" + std::to_string(goods.GoodsNum);
    TipsGoodsNumText->text = "x" + std::to_string(goods.GoodsNum);
    TipsGoodsImage->GetNode()->SetActive(false);
    GoodsImage->GetNode()->SetActive(false);
    goodsindex += 1;
    // Counted down here, but the text follows only when the item appears: with 3 items it reads 3
    // until 1.37 s, then 2.
    remainingnum -= 1;
    PlayOpening();
    GiftEffects->SetActive(true);
    After(kOpenSoundAt, [this] {
        GameUi::PlayEffect(AudioEffect::CardOpen);
        ShowRemain();
        GoodsImage->GetNode()->SetActive(true);
    });
    After(kCloseSoundAt, [] { GameUi::PlayEffect(AudioEffect::CardClose); });
    After(kItemSeconds, [this, goods] {
        TweenSystem::instance->Kill(m_openTween, true);
        GiftEffects->SetActive(false);
        // Diamonds keep GoodsImage visible until their flight ends, and the next item waits for
        // that callback.
        if (goods.GoodsId == static_cast<int>(PropType::Diamond)) {
            m_goldFly->GetNode()->SetActive(true);
            m_goldFly->InitFlyGoldShow(GoodsImage->GetNode()->WorldPosition(), BalanceTarget(),
                                       [this] {
                                           RefreshHeader();
                                           GoodsImage->GetNode()->SetActive(false);
                                           MinusGiftCount();
                                       });
            return;
        }
        GoodsImage->GetNode()->SetActive(false);
        Node* tip = TipsGoodsImage->GetNode();
        tip->SetActive(true);
        tip->scale = {0.2f, 0.2f};
        NodeHandle h = tip->Handle();
        // The pop lasts 0.24 + 0.12 + 0.5 = 0.86 s, so the next item starts 2.87 s after this one
        // did.
        Sequence seq;
        seq.Append(Tween::ScaleTo(h, 1.2f, 0.24f))
            .Append(Tween::ScaleTo(h, 1.0f, 0.12f))
            .AppendInterval(0.5f)
            .AppendCallback([this] {
                TipsGoodsImage->GetNode()->SetActive(false);
                MinusGiftCount();
            });
        TweenSystem::instance->Play(std::move(seq), scope.Ref());
    });
}

void TaskGiftPanel::NoGoodsEvent() {
    TaskManager& tasks = *TaskManager::Instance;
    // Must be cleared before the TaskIconRefresh at the end, or the icon would drop that event and
    // keep its old badge.
    tasks.IsGetting = false;
    EnumEventSystem::SendEvent(EnumEvent::Prop);
    Hide();
    SetPlayPaused(false);
    Node* root = GetNode()->Root();
    Node* dialogNode = root->Find(TaskDialog::kLayout);
    TaskDialog* dialog = dialogNode ? dialogNode->Get<TaskDialog>() : nullptr;
    // The dialog may be absent or hidden; then this step is skipped.
    if (dialog && dialog->IsShown()) {
        if (isNewDay) {
            dialog->InitAll();
        } else {
            dialog->OnClickBtClose();
        }
    }
    // The first value 0 makes TaskIcon set its bar at once, which also skips its tip.
    EnumEventSystem::SendEvent(TaskEvent::TaskIconRefresh, EventPayload{0});
}

}  // namespace manna
