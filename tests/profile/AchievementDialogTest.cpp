// The achievement dialog and the profile panel on a headless screen: the detail panel of an
// open and of a reached achievement, the share reward through a fake share service (paid once,
// nothing for a cancelled share, paid when the answer comes after the panel closed), and the
// name dice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventKeys.h"
#include "game/core/GoldFly.h"
#include "game/profile/AchievementDialog.h"
#include "game/profile/AchievementItem.h"
#include "game/profile/AchievementLine.h"
#include "game/profile/AchievementManager.h"
#include "game/profile/AchievementPanel.h"
#include "game/profile/GamePlayerPanel.h"
#include "game/profile/PlayerIconConfig.h"
#include "game/profile/ProfileFeature.h"
#include "support/GameWorld.h"

namespace manna {
namespace {

// Runs the profile dialogs with real taps and simulated time against the fixture's store and data.
// OpenDetail goes from the achievement list to the detail panel. A tap on share then parks the
// callback in pendingShare, and EndShare delivers the result later, so a test decides what happens
// in between. Run moves animations and delayed closes forward, so checks placed before it see what
// a tap or an answer did at once.
class AchievementDialogTest : public gametest::GameWorld {
protected:
    AchievementDialogTest() {
        ProfileFeature::RegisterLayoutComponents();
        Load("Plain");
        // Score 52: achievement 1 reached, 2 next.
        SetCursor(5, 2);
        // Chapter 5, level 2, question 1 counts as 4 * 12 + 1 * 3 + 1 = 52.
        data.SetCurrentOrder(1);
        // Keeps the callback instead of answering, so the share stays open until EndShare.
        sdk.socialShare = [this](const std::string&, std::function<void(int)> ended) {
            pendingShare = std::move(ended);
            ++shares;
        };
    }

    // Ids start at 1 and sit three to a line: id 5 gives line (5 - 1) / 3 = 1 and item (5 - 1) % 3
    // = 1. May be called while the dialog is still open.
    AchievementPanel& OpenDetail(int id) {
        AchievementDialog& dialog = Dialog<AchievementDialog>();
        dialog.Show();
        Run(0.5f);  // the entrance
        Tap(dialog.Lines[static_cast<size_t>((id - 1) / 3)]
                ->Items[static_cast<size_t>((id - 1) % 3)]
                ->BtItem);
        Run(0.5f);
        return Dialog<AchievementPanel>();
    }

    // Answers the open share: the tests use 1 for completed and 0 for cancelled. The assertion
    // leaves this helper but not the calling test.
    void EndShare(int result) {
        ASSERT_TRUE(pendingShare) << "no share is open";
        // The member is emptied before the call, so a share started from inside the callback would
        // not be wiped. A moved-from std::function has no specified state, hence the explicit
        // nullptr.
        std::function<void(int)> ended = std::move(pendingShare);
        pendingShare = nullptr;
        ended(result);
    }

    // As a member it is built before the constructor body runs, so it exists when the scene loads
    // and the cursor is set.
    AchievementManager manager{
        store, &sdk, data,
        PlayerIconConfig::Load(std::string(gametest::kAssets) + "/config/PlayerIconConfig.json")};
    std::function<void(int)> pendingShare;
    // Counts share requests, whether or not they complete.
    int shares = 0;
};

TEST_F(AchievementDialogTest, DetailOfAnOpenAchievementSaysWhatItTakes) {
    AchievementPanel& panel = OpenDetail(2);
    ASSERT_TRUE(panel.IsShown());
    EXPECT_EQ(panel.AchievementId(), 2);
    EXPECT_EQ(panel.PanelTitleText->text, "In progress");
    EXPECT_EQ(panel.TipText->text, "Answer 100 questions to unlock");
    EXPECT_EQ(panel.PanelScoreText->text, "52/100");
    EXPECT_TRUE(panel.BadgeBackground->IsActiveSelf());
    EXPECT_FALSE(panel.BadgeForeground->IsActiveSelf());
    EXPECT_FALSE(panel.BtShare->GetNode()->IsActiveSelf());
}

TEST_F(AchievementDialogTest, CompletedShareIsPaidOnceWithTheFlight) {
    const int start = data.Diamond();
    AchievementPanel& panel = OpenDetail(1);
    EXPECT_EQ(panel.PanelTitleText->text, "Achieved!");
    EXPECT_TRUE(panel.BadgeForeground->IsActiveSelf());
    ASSERT_TRUE(panel.BtShare->GetNode()->IsActiveSelf());

    Tap(panel.BtShare);
    Tap(panel.BtShare);  // a second tap while the share is open asks for nothing
    EXPECT_EQ(shares, 1);
    // The reward is booked inside the callback: the balance is checked before any time passes, and
    // the flight that follows is only shown.
    EndShare(1);
    EXPECT_EQ(data.Diamond(), start + AchievementManager::kShareReward);
    // Each paid id is stored with a trailing comma, which keeps 1 apart from 11.
    EXPECT_EQ(store.GetString(ProfileStore::kShareDataKey, ""), "1,");
    EXPECT_FALSE(panel.BtShare->GetNode()->IsActiveSelf());
    EXPECT_TRUE(panel.m_goldFly->IsFlying());
    Run(1.5f);
    EXPECT_FALSE(panel.IsShown()) << "the panel closes when the diamonds arrive";

    // Shared once: the button stays away, nothing more is paid. The dialog is shown again
    // while still open, and its items still open their detail.
    AchievementPanel& again = OpenDetail(1);
    EXPECT_TRUE(again.IsShown());
    EXPECT_FALSE(again.BtShare->GetNode()->IsActiveSelf());
    EXPECT_EQ(data.Diamond(), start + AchievementManager::kShareReward);
}

TEST_F(AchievementDialogTest, CancelledShareKeepsTheButtonAndALateAnswerStillPays) {
    const int start = data.Diamond();
    AchievementPanel& panel = OpenDetail(1);
    Tap(panel.BtShare);
    EndShare(0);
    EXPECT_EQ(data.Diamond(), start);
    // Nothing is recorded for a cancelled share, so achievement 1 can still be paid below.
    EXPECT_EQ(store.GetString(ProfileStore::kShareDataKey, ""), "");
    EXPECT_TRUE(panel.BtShare->GetNode()->IsActiveSelf());
    EXPECT_TRUE(panel.BtShare->interactable);

    // Shared, but the answer comes after the player closed the panel and opened another
    // achievement: the shared one is paid, and the open panel stays.
    Tap(panel.BtShare);
    Tap(panel.BtPanelClose);
    EXPECT_FALSE(panel.IsShown());
    AchievementPanel& other = OpenDetail(2);
    // The answer must count for achievement 1, which was on the panel when the share began, not
    // for 2, which is there now and not yet reached.
    EndShare(1);
    EXPECT_EQ(data.Diamond(), start + AchievementManager::kShareReward);
    EXPECT_EQ(store.GetString(ProfileStore::kShareDataKey, ""), "1,");
    // As long as the paid panel needed to close in the test above, so a delayed close that hit the
    // wrong panel would show.
    Run(1.5f);
    EXPECT_TRUE(other.IsShown());
    EXPECT_EQ(other.AchievementId(), 2);
    EXPECT_TRUE(Dialog<AchievementDialog>().IsShown());
}

TEST_F(AchievementDialogTest, ProfileChangeRedrawsTheOpenDialog) {
    AchievementDialog& dialog = Dialog<AchievementDialog>();
    dialog.Show();
    EXPECT_EQ(dialog.NameText->text, "You");
    manager.Rename("<b>Ruth</b>");
    // The test sends the event itself after renaming; the open dialog redraws on it without being
    // shown again.
    EnumEventSystem::SendEvent(EnumEvent::AchievementPlayer);
    EXPECT_EQ(dialog.NameText->text, "<b>Ruth</b>");
    EXPECT_FALSE(dialog.NameText->richText);
    // Four levels to a chapter: (5 - 1) * 4 + 2 = 18.
    EXPECT_EQ(dialog.LevelText->text, "Level 18");
}

TEST_F(AchievementDialogTest, DiceRollsABoysNameThenAGirlsName) {
    const NameConfig& names = language.GetNames();
    ASSERT_FALSE(names.BoyNameList.empty());
    ASSERT_FALSE(names.GirlNameList.empty());
    auto inList = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    GamePlayerPanel& panel = Dialog<GamePlayerPanel>();
    panel.Show();
    Run(0.5f);

    Tap(panel.BtNameRandom);
    Tap(panel.BtNameRandom);  // ignored: the dice is still rolling
    EXPECT_TRUE(panel.IsRolling());
    EXPECT_FALSE(panel.NameInput->interactable);
    // Half of the wait: the roll ends somewhere between one and two seconds.
    Run(1.0f);
    EXPECT_EQ(panel.NameInput->text, "You") << "the name shows when the dice stops";
    Run(1.0f);
    EXPECT_FALSE(panel.IsRolling());
    EXPECT_TRUE(panel.NameInput->interactable);
    EXPECT_TRUE(inList(names.BoyNameList, panel.NameInput->text)) << panel.NameInput->text;

    Tap(panel.BtNameRandom);
    Run(2.0f);
    EXPECT_TRUE(inList(names.GirlNameList, panel.NameInput->text)) << panel.NameInput->text;
    auto events = Events();
    // Three taps but two events: the tap ignored during the roll is not logged.
    EXPECT_EQ(std::count(events.begin(), events.end(), "login:click:dice"), 2);
}

TEST_F(AchievementDialogTest, DiceOffersNoRivalsName) {
    const NameConfig& names = language.GetNames();
    // With a single name there would be nothing for the dice to pass over.
    ASSERT_GE(names.BoyNameList.size(), 2u);
    const std::string freeName = names.BoyNameList.back();
    AchievementManager& profile = *AchievementManager::Instance;
    auto saved = profile.checkNick;
    // Accepts one boy's name and refuses the others, so a dice that skipped this check would hit
    // it only by luck.
    profile.checkNick = [&](const std::string& nick) { return nick == freeName; };
    GamePlayerPanel& panel = Dialog<GamePlayerPanel>();
    panel.Show();
    Run(0.5f);
    for (int roll = 0; roll < 3; ++roll) {
        Tap(panel.BtNameRandom);
        Run(2.0f);
        // Rolls 0 and 2 draw from the boys' list. Roll 1 draws from the girls' list, where a free
        // name need not exist, so its result is not checked.
        if (roll % 2 == 0) {
            EXPECT_EQ(panel.NameInput->text, freeName) << "roll " << roll;
        }
    }
    // The lambda refers to locals of this test, so it must not stay behind in the profile. The
    // checks above do not end the test early, so this line is reached.
    profile.checkNick = saved;
}

TEST_F(AchievementDialogTest, HiddenDailyGiftAvatarLeavesNoGapInTheGrid) {
    GamePlayerPanel& panel = Dialog<GamePlayerPanel>();
    // Read before Show, which moves the icons. Index 1 is avatar 2, the daily gift.
    const Vec2 second = panel.AvatarIcons[1]->position;
    const Vec2 last = panel.AvatarIcons[11]->position;
    panel.Show();
    EXPECT_FALSE(panel.AvatarIcons[1]->IsActiveSelf());
    EXPECT_EQ(panel.AvatarIcons[2]->position.x, second.x);
    EXPECT_EQ(panel.AvatarIcons[2]->position.y, second.y);
    // The grid is laid out on Show, so the change below needs a fresh one.
    panel.Hide();

    data.SetDialyHeadIconState(true);
    panel.Show();
    EXPECT_TRUE(panel.AvatarIcons[1]->IsActiveSelf());
    EXPECT_EQ(panel.AvatarIcons[1]->position.x, second.x);
    EXPECT_EQ(panel.AvatarIcons[11]->position.y, last.y);
}

}  // namespace
}  // namespace manna
