/*
 * Decides whether extra time is of use to the player and swaps it for delete-answer props when
 * not. PaidAs answers without changing anything, while Grant pays; both ask Usable, so they agree
 * as long as its answer stays the same.
 */
#include "game/core/ExtraTime.h"

#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/core/LanguageManager.h"

namespace manna {

bool ExtraTime::Usable() {
    bool modeBuilt = HomeEntries::Find(kChallengeButton) || HomeEntries::Find(kInfiniteButton);
    return modeBuilt && LanguageManager::instance && LanguageManager::instance->IsInfiniteEnabled();
}

int ExtraTime::PaidAs(int goodsId) {
    if (goodsId == static_cast<int>(PropType::Time) && !Usable()) {
        return static_cast<int>(PropType::Delete);
    }
    return goodsId;
}

PropType ExtraTime::Grant(DataManager& data, int num) {
    GameUi::LogAssetAdd(static_cast<int>(PropType::Time), num);
    if (Usable()) {
        data.SetPropTime(data.PropTime() + num);
        return PropType::Time;
    }
    // With 2 delete-answer props held, num = 3 sets 5.
    data.SetPropDeleteAnswer(data.PropDeleteAnswer() + num);
    return PropType::Delete;
}

}  // namespace manna
