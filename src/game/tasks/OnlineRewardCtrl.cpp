/*
 * Fills one reward row and handles its Collect button. The dialog sets OnlineRewardIndex first,
 * then InitOnlineRewardInfo looks up the step and writes its time and goods, while
 * RefreshOnlineRewardInfo can be repeated to update the button and the collected mark. A click has
 * OnlineManager mark the step, pays the goods and reports diamonds through onDiamonds.
 */
#include "game/tasks/OnlineRewardCtrl.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/GameUi.h"
#include "game/tasks/OnlineManager.h"
#include "game/tasks/TaskGoods.h"

namespace manna {

void OnlineRewardCtrl::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, TimeTipsText);
    MANNA_BIND(binder, CollectText);
    MANNA_BIND(binder, CollectButton);
    MANNA_BIND(binder, OverObject);
    for (size_t i = 0; i < kSlots; ++i) {
        binder.Bind(AllGoodsImages[i], "GoodsImage" + std::to_string(i));
        binder.Bind(AllGoodsCounts[i], "GoodsCount" + std::to_string(i));
    }
}

void OnlineRewardCtrl::Start() {
    CollectButton->onClick = [this] { OnCollectButtonClick(); };
}

void OnlineRewardCtrl::InitOnlineRewardInfo() {
    isHaveDiamond = false;
    // Points into the manager's own table; null for an index outside it, which the other methods
    // test before use.
    CurrentOnlineInfo = OnlineManager::instance->GetOnlineRewardInfo(OnlineRewardIndex);
    if (!CurrentOnlineInfo) {
        return;
    }
    // Whole minutes only: 300 seconds gives 5, 90 gives 1.
    TimeTipsText->text =
        GameUi::ReplaceAll(GameUi::TextByKey("online_3"), " X ",
                           " " + std::to_string(CurrentOnlineInfo->OnlineTime / 60) + " ");
    CollectText->text = GameUi::TextByKey("online_4");
    for (size_t i = 0; i < kSlots; ++i) {
        const bool used = i < CurrentOnlineInfo->RewardGoods.size();
        AllGoodsImages[i]->GetNode()->SetActive(used);
        if (used) {
            const GoodsInfo& goods = CurrentOnlineInfo->RewardGoods[i];
            AllGoodsImages[i]->sprite = TaskGoods::Sprite(goods.GoodsId);
            AllGoodsCounts[i]->text = "x" + std::to_string(goods.GoodsNum);
        }
    }
    RefreshOnlineRewardInfo();
}

void OnlineRewardCtrl::RefreshOnlineRewardInfo() {
    if (!CurrentOnlineInfo) {
        return;
    }
    OnlineManager& online = *OnlineManager::instance;
    if (online.GetOnlineRewardCollectState(OnlineRewardIndex)) {
        OverObject->SetActive(true);
        CollectButton->GetNode()->SetActive(false);
        isClick = false;
        return;
    }
    OverObject->SetActive(false);
    // Steps are collected in order: with 300 and 600 seconds both passed and currentLevel 0, only
    // the first row can be clicked.
    isClick = online.OnlineTime >= CurrentOnlineInfo->OnlineTime &&
              OnlineRewardIndex == online.currentLevel;
    // Shown again because rows are reused: a step collected the day before had hidden its button.
    CollectButton->GetNode()->SetActive(true);
    if (Image* look = CollectButton->GetNode()->Get<Image>()) {
        look->sprite = ButtonSprites[isClick ? 0 : 1];
    }
}

void OnlineRewardCtrl::OnCollectButtonClick() {
    if (!isClick || !CurrentOnlineInfo) {
        return;
    }
    // Cleared before paying, so another click finds nothing to collect.
    isClick = false;
    GameUi::PlayClick();
    OnlineManager& online = *OnlineManager::instance;
    // The step is marked collected in the store before the first of its goods is paid.
    for (const GoodsInfo& goods : online.SetOnlineRewardCollected(OnlineRewardIndex)) {
        // AddDrop stands left of || so that it runs for every entry; the other way round, payment
        // would stop after the first diamonds.
        isHaveDiamond = OnlineManager::AddDrop(goods) || isHaveDiamond;
    }
    OverObject->SetActive(true);
    CollectButton->GetNode()->SetActive(false);
    if (isHaveDiamond && onDiamonds) {
        onDiamonds(*AllGoodsImages[0]->GetNode());
    }
}

}  // namespace manna
