/*
 * Takes one gift box from locked through ready to opened. InitCollectGift reads the gift's state
 * into isClick, which decides both the box shown and what a tap does. A tap on a ready box claims
 * its goods and passes them to the reward dialog; when that dialog calls back, the box hides and
 * onTaken tells its owner.
 */
#include "game/collection/CollectGift.h"

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/collection/CollectionManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/core/RewardDialog.h"
#include "game/core/TipsFloatDialog.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

void CollectGift::Bind(LayoutBinder& binder) {
    binder.Bind(BtGift, binder.Root().Name());
    MANNA_BIND(binder, GiftImage);
    MANNA_BIND(binder, GiftAnimated);
    MANNA_BIND(binder, TextDiamond);
}

void CollectGift::Start() {
    BtGift->onClick = [this] { OnGiftButtonClick(); };
}

void CollectGift::InitCollectGift(int id, int chapter) {
    GiftId = id;
    unlockChapter = CollectionManager::UnlockChapter(id);
    TextDiamond->text = std::to_string(unlockChapter + CollectionManager::kGiftDiamondBonus);
    isClick =
        CollectionManager::instance->StateOf(id, chapter) == CollectionManager::GiftState::Ready;
    ShowReady(isClick);
}

void CollectGift::ShowReady(bool ready) {
    GiftImage->GetNode()->SetActive(!ready);
    GiftAnimated->SetActive(ready);
}

void CollectGift::OnGiftButtonClick() {
    if (!isClick) {
        GameUi::PlayClick();
        // With unlockChapter 5, " X" becomes " 5"; the space in the pattern leaves an X inside a
        // word alone.
        FloatTip(GameUi::ReplaceAll(GameUi::TextByKey(kLockedTipKey), " X",
                                    " " + std::to_string(unlockChapter)));
        return;
    }
    // The dialog of the screen the collection is on pays the goods; without it the gift
    // stays ready for another try.
    std::string error;
    RewardDialog* dialog = CoreDialogs::FindOrCreate<RewardDialog>(*GetNode()->Root(), error);
    if (!dialog) {
        Log::Error("CollectGift:OnGiftButtonClick", error);
        return;
    }
    std::vector<GoodsInfo> goods = CollectionManager::instance->Claim(
        GiftId, DataManager::instance->CurrentChapter(), *Random::instance);
    // With nothing to pay, isClick and the lively box stay as they were.
    if (goods.empty()) {
        return;
    }
    // Cleared before the reward dialog opens, so another tap cannot reach Claim again.
    isClick = false;
    GameUi::PlayEffect(AudioEffect::TreasureBox);
    ShowReady(false);
    // The callback runs later and holds a bare this, so it must check alive before it touches any
    // member.
    OwnerRef alive = scope.Ref();
    dialog->Show(kRewardPlace, goods, false, [this, alive] {
        if (!alive.Alive()) {
            return;
        }
        GetNode()->SetActive(false);
        if (onTaken) {
            onTaken();
        }
    });
}

void CollectGift::FloatTip(const std::string& text) {
    if (TipsFloatDialog* tips = CoreDialogs::FindOrCreate<TipsFloatDialog>(*GetNode()->Root())) {
        tips->FloatTip(text);
    }
}

}  // namespace manna
