/*
 * Gives a task stage its display text and its stored form. ToCache and LoadCache share one layout,
 * so a change to either needs the same change in the other.
 */
#include "game/tasks/Task.h"

#include "game/core/GameUi.h"

namespace manna {

int Task::GetTextId() {
    // Zero means not worked out yet: 101 gives 58, 201 gives 63.
    if (TextId == 0) {
        TextId = IsExtra() ? ID - 138 : ID - 43;
    }
    return TextId;
}

std::string Task::GetDesc() {
    return GameUi::ReplaceAll(GameUi::TextById(GetTextId()), " X", " " + std::to_string(Cost));
}

std::string Task::ToCache() const {
    return std::to_string(ID) + "_" + std::to_string(Cost) + "_" +
           std::to_string(static_cast<int>(Status)) + ";";
}

bool Task::LoadCache(const std::string& cacheVal) {
    Status = TaskStatus::Begin;
    if (cacheVal.empty()) {
        return true;
    }
    // For ID 101 and Cost 5, the text 101_1_2;101_5_1; matches at position 8, and the digit at 14
    // makes the stage Done.
    const std::string head = std::to_string(ID) + "_" + std::to_string(Cost) + "_";
    // An entry starts the text or follows a ';', so 101_1_ never matches inside 101_11_.
    size_t at = 0;
    while ((at = cacheVal.find(head, at)) != std::string::npos) {
        if (at == 0 || cacheVal[at - 1] == ';') {
            break;
        }
        at += head.size();
    }
    if (at == std::string::npos) {
        return true;
    }
    size_t digit = at + head.size();
    // A cut-off entry fails here too, with Status left at Begin.
    if (digit >= cacheVal.size() || cacheVal[digit] < '0' || cacheVal[digit] > '2') {
        return false;
    }
    Status = static_cast<TaskStatus>(cacheVal[digit] - '0');
    return true;
}

int Task::RewardCount(int goodsId) const {
    for (const TaskRewardItem& item : RewardList) {
        if (item.ID == goodsId) {
            return item.Count;
        }
    }
    return 0;
}

}  // namespace manna
