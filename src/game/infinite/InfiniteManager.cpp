/*
 * Picks the statements of one Infinite game, prices and charges its drops, and records its score.
 * Each draw first settles the tier, by climbing or by bouncing, and then takes a random ID out of
 * that tier's pool and looks up its item. The pools hold IDs only; the items stay in the config,
 * so returned pointers live as long as it does.
 */
#include "game/infinite/InfiniteManager.h"

#include <string>

#include "game/core/DataManager.h"
#include "game/core/PropType.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

InfiniteManager::InfiniteManager(const InfiniteLevelConfig& config, DataManager& data,
                                 KeyValueStore& store, Random& random)
    : LevelAsset(config), data_(data), store_(store), random_(random) {}

const InfiniteLevelItem* InfiniteManager::GetCurrentInfiniteLevel(bool isFirst, bool& AnswerTrue) {
    AnswerTrue = false;
    // isMinusDiffcult needs no reset here, because it is set whenever isRound turns true and is
    // read only after that.
    if (isFirst) {
        isRound = false;
        CurrentDiffcult = 1;
        AddLevelNum = 0;
        CanUseLevel.clear();
        for (const InfiniteLevelDifficult& tier : LevelAsset.LevelDifficultList) {
            CanUseLevel[tier.Difficult] = GetDiffcultLevels(tier.Difficult);
        }
    }
    if (!isRound) {
        // Draws 1 to 5 raise AddLevelNum from 0 to 5 in tier 1; draw 6 finds 5, moves to tier 2
        // and sets it back to 0. In the top tier the same test only switches to bouncing, and that
        // draw still comes from tier 5 without a call to Bounce.
        if (AddLevelNum >= kClimbPerTier) {
            if (CurrentDiffcult == kTopTier) {
                isRound = true;
                isMinusDiffcult = true;
            } else {
                ++CurrentDiffcult;
                AddLevelNum = 0;
            }
        } else {
            ++AddLevelNum;
        }
    } else {
        Bounce();
    }
    std::vector<int>& pool = CanUseLevel[CurrentDiffcult];
    if (pool.empty()) {
        // Only content below the minimum sizes gets here; the build refuses such content.
        Log::Error("InfiniteManager:GetCurrentInfiniteLevel",
                   "tier " + std::to_string(CurrentDiffcult) + " has no statements left");
        return nullptr;
    }
    // The upper end of Range is exclusive, so the result is a valid index; the empty pool was
    // turned away above.
    size_t at = static_cast<size_t>(random_.Range(0, static_cast<int>(pool.size())));
    int id = pool[at];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    const InfiniteLevelItem* item = GetInfiniteLevelData(CurrentDiffcult, id);
    if (!item) {
        Log::Error(
            "InfiniteManager:GetCurrentInfiniteLevel",
            "no statement " + std::to_string(id) + " in tier " + std::to_string(CurrentDiffcult));
        return nullptr;
    }
    AnswerTrue = item->IsTrue();
    return item;
}

// Does nothing while the current tier has IDs left. With tier 5 empty it refills 5 and moves to 4,
// and stops there if 4 still has some. The step limit ends the loop when no tier has statements.
void InfiniteManager::Bounce() {
    // A tier the climb has emptied is passed over the same way, so a tier of the least size
    // never leaves the draw without a statement.
    for (int step = 0; step < 2 * kTopTier && CanUseLevel[CurrentDiffcult].empty(); ++step) {
        Refill(CurrentDiffcult);
        if (isMinusDiffcult) {
            if (CurrentDiffcult == 1) {
                isMinusDiffcult = false;
                CurrentDiffcult = 2;
            } else {
                --CurrentDiffcult;
            }
        } else if (CurrentDiffcult == kTopTier) {
            isMinusDiffcult = true;
            CurrentDiffcult = kTopTier - 1;
        } else {
            ++CurrentDiffcult;
        }
    }
}

void InfiniteManager::Refill(int tier) {
    CanUseLevel[tier] = GetDiffcultLevels(tier);
}

// Finds the tier by its place in the list, whereas GetInfiniteLevelData matches the Difficult
// field, so the two must agree. First ID 10 and last ID 12 give 10, 11, 12; a gap between them
// would yield an ID without an item.
std::vector<int> InfiniteManager::GetDiffcultLevels(int dif) const {
    std::vector<int> ids;
    const auto& tiers = LevelAsset.LevelDifficultList;
    if (dif < 1 || static_cast<size_t>(dif) > tiers.size()) {
        return ids;
    }
    const std::vector<InfiniteLevelItem>& items = tiers[static_cast<size_t>(dif - 1)].LevelList;
    if (items.empty()) {
        return ids;
    }
    for (int id = items.front().ID; id <= items.back().ID; ++id) {
        ids.push_back(id);
    }
    return ids;
}

const InfiniteLevelItem* InfiniteManager::GetInfiniteLevelData(int diffcult, int levelID) const {
    for (const InfiniteLevelDifficult& tier : LevelAsset.LevelDifficultList) {
        if (tier.Difficult != diffcult) {
            continue;
        }
        for (const InfiniteLevelItem& item : tier.LevelList) {
            if (item.ID == levelID) {
                return &item;
            }
        }
    }
    return nullptr;
}

int InfiniteManager::GetDropPrice(int kind) {
    switch (static_cast<PropType>(kind)) {
        case PropType::Time:
            return kTimePrice;
        case PropType::Hint:
            return kHintPrice;
        case PropType::PassLevel:
            return kSkipPrice;
        default:
            return 0;
    }
}

bool InfiniteManager::MinusDrop(int kind) {
    int price = GetDropPrice(kind);
    // A price of 0 is how GetDropPrice marks a kind that is no drop, so no real drop may cost 0.
    if (price == 0) {
        Log::Warn("InfiniteManager:MinusDrop", "no drop " + std::to_string(kind));
        return false;
    }
    // The skip has no stock: DataManager owns no count of it, so it is paid in diamonds.
    return data_.ConsumeProp(kind, price);
}

int InfiniteManager::GetInfiniteHighScore(int currentScore, bool& isNewHingh) {
    return store_.Record(currentScore, isNewHingh);
}

}  // namespace manna
