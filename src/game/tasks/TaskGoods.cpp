/*
 * Pays goods into the player's data by id and picks the picture that goes with an id.
 */
#include "game/tasks/TaskGoods.h"

#include "game/core/DataManager.h"
#include "game/core/ExtraTime.h"
#include "game/core/GameUi.h"
#include "game/core/PropType.h"

namespace manna {

bool TaskGoods::Grant(int goodsId, int amount) {
    DataManager& data = *DataManager::instance;
    switch (static_cast<PropType>(goodsId)) {
        case PropType::Time:
            ExtraTime::Grant(data, amount);
            return true;
        case PropType::Hint:
            data.SetPropHint(data.PropHint() + amount);
            GameUi::LogAssetAdd(goodsId, amount);
            return true;
        case PropType::Diamond:
            data.AddDiamond(amount);  // logs its own event
            return true;
        // PropType::Delete lands here too: passed in directly, it pays nothing.
        default:
            return false;
    }
}

const char* TaskGoods::Sprite(int goodsId) {
    // Goes by the id from ExtraTime::PaidAs, while Grant switches on the raw one, so an id that
    // Grant handles as Time can show the delete picture.
    switch (static_cast<PropType>(ExtraTime::PaidAs(goodsId))) {
        case PropType::Time:
            return "icons/extra_time.svg";
        case PropType::Hint:
            return "icons/hint.svg";
        case PropType::Delete:
            return "icons/delete.svg";
        // Unknown ids get the diamond picture, so the result is never null.
        default:
            return "icons/diamond.svg";
    }
}

}  // namespace manna
