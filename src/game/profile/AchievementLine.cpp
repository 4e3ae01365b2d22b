/*
 * Spreads one starting id over a row of items, which draw themselves.
 */
#include "game/profile/AchievementLine.h"

#include <string>

#include "game/profile/AchievementItem.h"

namespace manna {

void AchievementLine::Bind(LayoutBinder& binder) {
    for (size_t j = 0; j < Items.size(); ++j) {
        binder.Bind(Items[j], "AchievementItem" + std::to_string(j));
    }
}

void AchievementLine::InitWithData(int firstId) {
    for (size_t j = 0; j < Items.size(); ++j) {
        // With firstId 4 the items get 4, 5 and 6.
        Items[j]->InitWithData(firstId + static_cast<int>(j));
    }
}

}  // namespace manna
