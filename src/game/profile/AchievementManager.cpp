/*
 * Derives achievement progress from the player's place in the game and settles renames, share
 * rewards and avatar unlocks. Scores come from DataManager's chapter, level and order, while
 * names, shares and unlock keys live in keys_. RefreshCurrent caches CurrentScore and CurrentID,
 * which ProgressOf reads, so it has to run before progress is shown. PayShareReward computes the
 * score afresh and does not depend on that cache.
 */
#include "game/profile/AchievementManager.h"

#include <algorithm>
#include <utility>

#include "game/core/DataManager.h"
#include "game/profile/NickName.h"
#include "platform/Log.h"

namespace manna {

AchievementManager* AchievementManager::Instance = nullptr;

namespace {

constexpr int kScores[] = {50, 100, 200, 350, 500, 800, 1000, 1500, 2000};

}  // namespace

AchievementManager::AchievementManager(KeyValueStore& store, SdkManager* mirror, DataManager& data,
                                       PlayerIconConfig config)
    : AvatorIconConfig(std::move(config)), keys_(store, mirror), data_(data) {
    Instance = this;
    Init();
}

// Instance is cleared only while it still points here, so destroying an older manager does not
// unregister a newer one.
AchievementManager::~AchievementManager() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AchievementManager::Init() {
    if (!achievements.empty()) {
        return;
    }
    // Ids start at 1, which leaves 0 free to mean that no achievement is reached.
    int id = 1;
    for (int score : kScores) {
        achievements.push_back(Achievement{id++, score});
    }
}

const Achievement* AchievementManager::Get(int id) const {
    for (const Achievement& a : achievements) {
        if (a.ID == id) {
            return &a;
        }
    }
    return nullptr;
}

int AchievementManager::GetCurrentScore() const {
    // The -15 makes the count start at 1: chapter 1, level 1, order 1 gives 3 + 12 + 1 - 15 = 1.
    // Chapter 3, level 2, order 1 gives 6 + 36 + 1 - 15 = 28.
    return data_.CurrentLevel() * 3 + data_.CurrentChapter() * 12 + data_.CurrentOrder() - 15;
}

int AchievementManager::GetCurrentID(int score) const {
    int reached = 0;
    for (const Achievement& a : achievements) {
        if (a.Score <= score) {
            // The last match wins, so kScores must stay in ascending order. A score of 120 passes
            // 50 and 100 and gives id 2.
            reached = a.ID;
        }
    }
    return reached;
}

AchievementManager::Progress AchievementManager::ProgressOf(int id) const {
    const Achievement* a = Get(id);
    if (!a) {
        return {};
    }
    std::string target = std::to_string(a->Score);
    if (id <= CurrentID) {
        return {true, 1.0f, target};
    }
    // With CurrentScore 120 and CurrentID 2, achievement 3 (Score 200) gets fill 0.6 and
    // "120/200". The test for a positive Score guards the division.
    if (id == CurrentID + 1 && a->Score > 0) {
        float fill =
            std::clamp(static_cast<float>(CurrentScore) / static_cast<float>(a->Score), 0.0f, 1.0f);
        return {false, fill, std::to_string(std::max(CurrentScore, 0)) + "/" + target};
    }
    return {false, 0.0f, target};
}

void AchievementManager::RefreshCurrent() {
    CurrentScore = GetCurrentScore();
    CurrentID = GetCurrentID(CurrentScore);
}

AchievementManager::RenameResult AchievementManager::Rename(const std::string& typed) {
    std::string old = keys_.NickName();
    std::string nick = NickName::Clean(typed);
    // Compared after cleaning, so added spaces alone are no rename, and the player's own name is
    // never put to checkNick.
    if (nick == old) {
        return RenameResult::Unchanged;
    }
    if (checkNick && !checkNick(nick)) {
        return RenameResult::TakenByRival;
    }
    keys_.SetNickName(nick);
    if (resetMinePlayer) {
        resetMinePlayer(old);
    }
    return RenameResult::Renamed;
}

bool AchievementManager::PayShareReward(int id) {
    const Achievement* a = Get(id);
    // An unknown, unreached or already shared id leaves before any diamonds are added.
    if (!a || a->Score > GetCurrentScore() || keys_.Shared(id)) {
        return false;
    }
    data_.AddDiamond(kShareReward);
    keys_.AddShared(id);
    return true;
}

const PlayerIconInfo* AchievementManager::GetAvatorIconInfo(int id) const {
    for (const PlayerIconInfo& info : AvatorIconConfig.PlayerIcons) {
        // Table ids count from 0 and avatar ids from 1: avatar 3 is the entry with Id 2.
        if (info.Id == id - 1) {
            return &info;
        }
    }
    return nullptr;
}

AvatarKind AchievementManager::KindOf(int id) const {
    if (id == 1) {
        return AvatarKind::Free;
    }
    if (id == kDailyGiftAvatar) {
        return AvatarKind::DailyGift;
    }
    // A price decides over a chapter, so an avatar with both is Paid. One without a table entry
    // counts as Chapter.
    const PlayerIconInfo* info = GetAvatorIconInfo(id);
    return info && info->Diamond > 0 ? AvatarKind::Paid : AvatarKind::Chapter;
}

std::string AchievementManager::AvatarSprite(int id) const {
    const auto& avatars = data_.Settings().AvatorSpriteArray;
    if (id >= 1 && static_cast<size_t>(id) <= avatars.size()) {
        return avatars[static_cast<size_t>(id - 1)];
    }
    if (avatars.empty()) {
        return {};
    }
    Log::Warn("AchievementManager:AvatarSprite", "no avatar " + std::to_string(id));
    return avatars.front();
}

bool AchievementManager::Shown(int id) const {
    return id != kDailyGiftAvatar || data_.GetDialyHeadIconState();
}

bool AchievementManager::Unlocked(int id, bool isSelected, bool isChallenge) {
    if (isChallenge) {
        return true;
    }
    switch (KindOf(id)) {
        case AvatarKind::Free:
        case AvatarKind::DailyGift:
            return true;
        case AvatarKind::Chapter:
        case AvatarKind::Paid:
            break;
    }
    // A written key settles the matter, whatever the table says about chapter or price.
    if (keys_.AvatarUnlocked(id)) {
        return true;
    }
    if (isSelected) {
        // The avatar in use stays usable, however it was chosen.
        keys_.SetAvatarUnlocked(id);
        return true;
    }
    const PlayerIconInfo* info = GetAvatorIconInfo(id);
    // The chapter must be behind the player: an avatar of chapter 5 opens here once the current
    // chapter is 6. Paid avatars never open this way.
    if (KindOf(id) == AvatarKind::Chapter && info && info->Chapter < data_.CurrentChapter()) {
        keys_.SetAvatarUnlocked(id);
        return true;
    }
    return false;
}

AchievementManager::UnlockResult AchievementManager::UnLock(int id) {
    // Asked first so that an avatar already unlocked is never paid for again.
    if (Unlocked(id, false, false)) {
        return UnlockResult::Unlocked;
    }
    const PlayerIconInfo* info = GetAvatorIconInfo(id);
    int chapter = info ? info->Chapter : 0;
    int price = info ? info->Diamond : 0;
    // Both refusals come before any change, so they leave the balance and the unlock keys as they
    // were.
    if (data_.CurrentChapter() < chapter) {
        return UnlockResult::ChapterNotReached;
    }
    if (data_.Diamond() < price) {
        return UnlockResult::TooFewDiamonds;
    }
    if (price > 0) {
        data_.AddDiamond(-price);
    }
    keys_.SetAvatarUnlocked(id);
    return UnlockResult::Unlocked;
}

}  // namespace manna
