// The profile's rules against the player store: the achievement score of the progress
// cursor, each kind of avatar unlock, the one-time share reward and the nickname rules.
#include <gtest/gtest.h>

#include <string>

#include "game/profile/AchievementManager.h"
#include "game/profile/NickName.h"
#include "game/profile/PlayerIconConfig.h"
#include "game/profile/ProfileStore.h"
#include "support/GameWorld.h"

namespace manna {
namespace {

class AchievementManagerTest : public gametest::GameWorld {
protected:
    AchievementManagerTest() {
        data.SetCurrentOrder(1);
        SetCursor(1, 1);
    }

    void Cursor(int chapter, int level, int order) {
        SetCursor(chapter, level);
        data.SetCurrentOrder(order);
    }

    // Avatars: 3 chapter 2, 5 price 200, 7 chapter 8 and price 150.
    AchievementManager manager{store, &sdk, data, PlayerIconConfig::Parse(R"({"PlayerIcons": [
            {"Id": 0, "Chapter": 0, "Diamond": 0}, {"Id": 1, "Chapter": 0, "Diamond": 0},
            {"Id": 2, "Chapter": 2, "Diamond": 0}, {"Id": 4, "Chapter": 0, "Diamond": 200},
            {"Id": 6, "Chapter": 8, "Diamond": 150}]})")};
};

TEST_F(AchievementManagerTest, ScoreAndReachedAchievementFollowTheCursor) {
    struct Case {
        int chapter, level, order;
        int score, reached;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 0},       // the first question
        {3, 2, 1, 28, 0},      // below the first achievement
        {5, 2, 1, 52, 1},      // past 50
        {5, 1, 2, 50, 1},      // exactly 50
        {5, 1, 1, 49, 0},      // one short
        {167, 4, 3, 2004, 9},  // past the last
    };
    for (const Case& c : cases) {
        Cursor(c.chapter, c.level, c.order);
        EXPECT_EQ(manager.GetCurrentScore(), c.score) << c.chapter << "/" << c.level;
        EXPECT_EQ(manager.GetCurrentID(manager.GetCurrentScore()), c.reached) << c.score;
    }
    ASSERT_EQ(manager.GetList().size(), 9u);
    EXPECT_EQ(manager.Get(9)->Score, 2000);
    EXPECT_EQ(manager.Get(10), nullptr);
}

TEST_F(AchievementManagerTest, ItemsShowReachedNextAndLaterAchievements) {
    struct Case {
        int chapter, level, order;
        int id;
        bool reached;
        float fill;
        const char* text;
    };
    const Case cases[] = {
        {3, 2, 1, 1, false, 28.0f / 50, "28/50"},  // the next one: its share of the way
        {3, 2, 1, 2, false, 0, "100"},             // a later one: empty, its score only
        {5, 1, 2, 1, true, 1, "50"},               // reached exactly: full
        {5, 1, 2, 2, false, 0.5f, "50/100"},       // the next after a reached one
        {167, 4, 3, 9, true, 1, "2000"},
    };
    for (const Case& c : cases) {
        Cursor(c.chapter, c.level, c.order);
        manager.RefreshCurrent();
        AchievementManager::Progress p = manager.ProgressOf(c.id);
        EXPECT_EQ(p.reached, c.reached) << c.id << " at " << manager.CurrentScore;
        EXPECT_FLOAT_EQ(p.fill, c.fill) << c.id << " at " << manager.CurrentScore;
        EXPECT_EQ(p.text, c.text) << c.id << " at " << manager.CurrentScore;
    }
}

TEST_F(AchievementManagerTest, EachAvatarKindUnlocksByItsOwnRule) {
    SetCursor(2, 1);
    EXPECT_EQ(manager.KindOf(1), AvatarKind::Free);
    EXPECT_EQ(manager.KindOf(2), AvatarKind::DailyGift);
    EXPECT_EQ(manager.KindOf(3), AvatarKind::Chapter);
    EXPECT_EQ(manager.KindOf(5), AvatarKind::Paid);
    EXPECT_EQ(manager.KindOf(7), AvatarKind::Paid);

    // Free and the daily gift are always usable; the gift is listed only once received.
    EXPECT_TRUE(manager.Unlocked(1, false, false));
    EXPECT_TRUE(manager.Unlocked(2, false, false));
    EXPECT_FALSE(manager.Shown(2));
    data.SetDialyHeadIconState(true);
    EXPECT_TRUE(manager.Shown(2));

    // A chapter avatar opens once its chapter is passed, and stays open.
    EXPECT_FALSE(manager.Unlocked(3, false, false));
    EXPECT_FALSE(manager.GetAvatorIconUnlock(3));
    SetCursor(3, 1);
    EXPECT_TRUE(manager.Unlocked(3, false, false));
    EXPECT_EQ(store.GetInt(ProfileStore::UnlockKey(3), 0), 1);
    SetCursor(1, 1);
    EXPECT_TRUE(manager.Unlocked(3, false, false));

    // In the challenge every avatar is usable; the selected one is kept usable.
    EXPECT_TRUE(manager.Unlocked(7, false, true));
    EXPECT_FALSE(manager.GetAvatorIconUnlock(7));
    EXPECT_TRUE(manager.Unlocked(7, true, false));
    EXPECT_TRUE(manager.GetAvatorIconUnlock(7));
}

TEST_F(AchievementManagerTest, PaidAvatarNeedsItsChapterAndPriceAndIsPaidOnce) {
    int start = data.Diamond();
    data.AddDiamond(300 - start);
    SetCursor(7, 1);
    EXPECT_EQ(manager.UnLock(7), AchievementManager::UnlockResult::ChapterNotReached);
    EXPECT_EQ(data.Diamond(), 300);

    data.AddDiamond(-200);
    EXPECT_EQ(manager.UnLock(5), AchievementManager::UnlockResult::TooFewDiamonds);
    EXPECT_FALSE(manager.GetAvatorIconUnlock(5));

    data.AddDiamond(100);
    SetCursor(8, 1);
    EXPECT_EQ(manager.UnLock(7), AchievementManager::UnlockResult::Unlocked);
    EXPECT_EQ(data.Diamond(), 50);
    EXPECT_TRUE(manager.GetAvatorIconUnlock(7));
    EXPECT_EQ(manager.UnLock(7), AchievementManager::UnlockResult::Unlocked);
    EXPECT_EQ(data.Diamond(), 50);
}

TEST_F(AchievementManagerTest, ShareRewardIsPaidOncePerReachedAchievement) {
    Cursor(5, 1, 2);  // score 50: achievement 1 reached, 2 not
    int start = data.Diamond();
    EXPECT_FALSE(manager.PayShareReward(2));
    EXPECT_TRUE(manager.PayShareReward(1));
    EXPECT_FALSE(manager.PayShareReward(1));
    EXPECT_EQ(data.Diamond(), start + AchievementManager::kShareReward);
    EXPECT_EQ(manager.CurrentShareData(), "1,");
    EXPECT_TRUE(manager.Shared(1));

    // "11," is not "1,": an id is matched whole.
    store.SetString(ProfileStore::kShareDataKey, "11,");
    EXPECT_FALSE(manager.Shared(1));
    EXPECT_TRUE(manager.Shared(11));
}

TEST(NickNameTest, TrimsLimitsKeepsMarkupAsTextAndFallsBack) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"  Ruth  ", "Ruth"},
        {"", "You"},
        {"   ", "You"},
        {"Nebuchadnezzar II", "Nebuchadnezz"},  // 12 characters
        {"Ésaïe Ésaïe Ésaïe", "Ésaïe Ésaïe"},   // counted in characters, space trimmed
        {"<b>Eve</b>", "<b>Eve</b>"},           // kept as typed, drawn as plain text
        {"Ab\nel", "Abel"},                     // no line breaks
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NickName::Clean(c.typed), c.stored) << c.typed;
    }
}

TEST_F(AchievementManagerTest, RenameRefusesARivalsNameAndTellsTheRankings) {
    std::string renamedFrom;
    manager.checkNick = [](const std::string& nick) { return nick != "Moses"; };
    manager.resetMinePlayer = [&](const std::string& old) { renamedFrom = old; };

    EXPECT_EQ(manager.Rename("Moses"), AchievementManager::RenameResult::TakenByRival);
    EXPECT_EQ(manager.CurrentNickName(), "You");
    EXPECT_EQ(manager.Rename(" You "), AchievementManager::RenameResult::Unchanged);
    EXPECT_EQ(manager.Rename(" Miriam "), AchievementManager::RenameResult::Renamed);
    EXPECT_EQ(manager.CurrentNickName(), "Miriam");
    EXPECT_EQ(renamedFrom, "You");
    EXPECT_EQ(manager.Rename(""), AchievementManager::RenameResult::Renamed);
    EXPECT_EQ(manager.CurrentNickName(), "You");
}

}  // namespace
}  // namespace manna
