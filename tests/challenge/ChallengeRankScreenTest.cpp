// The ranking dialog and the week's chest on a headless engine: the tabs and their messages,
// the player's row with its reward, claimed once, Sunday's chest and the good the carousel
// turns into the centre.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "challenge/RankingFixtures.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TweenSystem.h"
#include "game/challenge/ChallengeBoxDialog.h"
#include "game/challenge/ChallengeFeature.h"
#include "game/challenge/ChallengeManager.h"
#include "game/challenge/ChallengeRankDialog.h"
#include "game/challenge/ChallengeRankItem.h"
#include "game/challenge/ChallengeRewardItem.h"
#include "game/core/ExtraTime.h"
#include "game/profile/AchievementManager.h"
#include "platform/DateText.h"
#include "support/GameWorld.h"

namespace manna {
namespace {

using ranktest::RankedWith;
using ranktest::StoreRivals;

// Fixture for the ranking dialog and the chest. It runs a ChallengeManager on the world's own
// store and clock, so a test can write a ranking through keys, move the clock and then read what
// the dialog makes of both.
class ChallengeRankScreenTest : public gametest::GameWorld {
protected:
    // A known balance makes the payouts readable: rank 7's 70 diamonds must give 570, and a chest
    // that pays another good must leave 500.
    ChallengeRankScreenTest() { data.SetDiamond(500); }

    // The day as the Challenge dialog leaves it: today's reset done, the phase computed.
    void Today(const DateTime& at) {
        // The clock comes first because the phase is computed from it. Storing the date as the
        // reset cycle matters as well: rewards are refused when the last reset was on another day.
        // CheckReset isn't run, so the rankings a test writes stay as written.
        clock.Set(at);
        keys.SetResetCycle(DateText::Format(at.Date()));
        manager.CheckStatus();
    }
    ChallengeRankDialog& Open() {
        Load("Plain");
        ChallengeRankDialog& dialog = Dialog<ChallengeRankDialog>();
        dialog.Show();
        Run(0.5f);
        return dialog;
    }
    // Finds the row that shows the player: one of the active list rows when the player is in the
    // list, otherwise the separate row below it. A test that cares which of the two it got must
    // check MineRankItem itself.
    ChallengeRankItem& Mine(ChallengeRankDialog& dialog) {
        for (ChallengeRankItem* row : dialog.RankItems) {
            if (row->GetNode()->IsActiveSelf() && row->m_player.IsMe) {
                return *row;
            }
        }
        return *dialog.MineRankItem;
    }
    bool GiftShown(ChallengeRankItem& row) { return row.GiftButton->GetNode()->IsActiveSelf(); }

    // The comma expression stores the rivals and then yields the store. Members are initialised in
    // order of declaration, so this one must stay above manager, and the two references into the
    // manager must stay below it.
    MemoryKeyValueStore& seeded = (StoreRivals(store), store);
    ChallengeManager manager{seeded, clock, random, nullptr};
    ChallengeStore& keys = manager.Keys();
    ChallengeRanking& ranking = manager.Ranking();
};

TEST_F(ChallengeRankScreenTest, TheDayRewardPaysOnceFromTheEndOfTheEveningRound) {
    Today({2026, 12, 23, 23, 20, 0});
    // A score of 270 puts the player seventh among the stored rivals, which the ASSERT below
    // confirms. With the first round's flag set, the dialog reads this list instead of drawing a
    // new one.
    keys.SetDayRank(ChallengeRankPlayer::ToJson(RankedWith(ranking, 270)));
    keys.SetDayRankFirstFlag(true);
    ChallengeRankDialog& early = Open();
    ASSERT_EQ(Mine(early).m_player.Rank, 7);
    EXPECT_EQ(Mine(early).TextDiamond->text, "X70");
    EXPECT_FALSE(GiftShown(Mine(early))) << "the evening round is still open";
    EXPECT_EQ(early.TextToday->text, "<color=#FFFFFF>TODAY-ROUND1</color>");
    early.Hide();

    Today({2026, 12, 23, 23, 45, 0});
    // The second flag marks the stored list as the evening's final one. Without it the ranking
    // would be built again with new rival scores, and the player might no longer be seventh.
    keys.SetDayRankNextFlag(true);
    ChallengeRankDialog& dialog = Open();
    EXPECT_EQ(dialog.TextToday->text, "<color=#FFFFFF>TODAY-ROUND2</color>");
    EXPECT_EQ(dialog.TextWeek->text, "<color=#C6BAFF>THIS WEEK</color>");
    EXPECT_EQ(dialog.TextDay->text, "Wednesday");
    ChallengeRankItem& row = Mine(dialog);
    ASSERT_TRUE(GiftShown(row));
    EXPECT_FALSE(dialog.MineRankItem->GetNode()->IsActiveSelf()) << "the player is in the ten";
    Tap(row.GiftButton);
    // Leaves time for the payment to reach the balance: 500 + 70 = 570.
    Run(1.5f);
    EXPECT_EQ(data.Diamond(), 570);
    EXPECT_TRUE(keys.DayRankGot());
    EXPECT_FALSE(GiftShown(row));
    // The hidden button can't be tapped any more, so the handler is called directly to show that
    // it refuses a second claim by itself.
    row.OnClickGift();
    Run(1.5f);
    EXPECT_EQ(data.Diamond(), 570) << "paid once";
    dialog.Hide();
    // Opening again loads the scene anew, so the gift stays hidden because of the stored claim and
    // not because of what the old row remembered.
    EXPECT_FALSE(GiftShown(Mine(Open())));
}

TEST_F(ChallengeRankScreenTest, APlayerFarDownReadsAnEstimateBelowTheListWithoutAReward) {
    Today({2026, 12, 23, 23, 45, 0});
    keys.SetDayRank(ChallengeRankPlayer::ToJson(RankedWith(ranking, 65)));
    keys.SetDayRankNextFlag(true);
    ChallengeRankDialog& dialog = Open();
    ChallengeRankItem& mine = *dialog.MineRankItem;
    ASSERT_TRUE(mine.GetNode()->IsActiveSelf());
    // The player is last of the 31, so the place is an estimate from the share of the 30th's
    // score. 2500 is the step that 80 to 89 points get against a 30th with 200.
    EXPECT_EQ(mine.TextRank->text, "2500+");
    EXPECT_FALSE(mine.ImageDiamond->IsActiveSelf());
    EXPECT_FALSE(mine.ImageMedal->GetNode()->IsActiveSelf());
    EXPECT_FALSE(GiftShown(mine));
    EXPECT_TRUE(mine.ImageUpBg->IsActiveSelf());
    EXPECT_TRUE(mine.ImageMine->IsActiveSelf());
    EXPECT_EQ(mine.TextNick->text, "<color=#EFFF42>You</color>");
    EXPECT_EQ(dialog.ScrollView->size.y, dialog.ScrollViewSize.y);
}

TEST_F(ChallengeRankScreenTest, MessagesStandInForAListThatIsNotThereYet) {
    struct Case {
        DateTime at;
        int tab;
        const char* tip;
        const char* weekLabel;
    };
    // In order: before the first round opens at 8:00, during that round, and a Monday morning
    // whose week tab still stands for last week, with nothing stored for it.
    const Case cases[] = {
        {{2026, 12, 23, 7, 30, 0},
         ChallengeRankDialog::kDayTab,
         "The Challenge is coming soon!",
         "THIS WEEK"},
        {{2026, 12, 23, 9, 0, 0},
         ChallengeRankDialog::kDayTab,
         "The Ranking is in calculation, please hold on.",
         "THIS WEEK"},
        {{2026, 12, 21, 9, 0, 0},
         ChallengeRankDialog::kWeekTab,
         "No data this week, please wait.",
         "LAST WEEK"},
    };
    Load("Plain");
    for (const Case& c : cases) {
        SCOPED_TRACE(DateText::Format(c.at));
        // The last case goes back from Wednesday to Monday. Today rewrites the reset cycle
        // together with the clock, so this doesn't count as a clock set back.
        Today(c.at);
        ChallengeRankDialog& dialog = Dialog<ChallengeRankDialog>();
        dialog.ShowTab(c.tab);
        Run(0.5f);
        EXPECT_TRUE(dialog.TextTip->GetNode()->IsActiveSelf());
        EXPECT_EQ(dialog.TextTip->text, c.tip);
        EXPECT_FALSE(dialog.ScrollView->IsActiveSelf());
        EXPECT_FALSE(dialog.MineRankItem->GetNode()->IsActiveSelf());
        // Only the label is compared, since the text also carries a colour tag that depends on the
        // selected tab.
        EXPECT_THAT(dialog.TextWeek->text, ::testing::HasSubstr(c.weekLabel));
        dialog.Hide();
    }
}

TEST_F(ChallengeRankScreenTest, SundaysChestComesByItselfAndPaysOnlyTheGoodInTheCentre) {
    Today({2026, 12, 27, 10, 0, 0});
    // 297 points make the player second, and the first three places of the week get a chest
    // instead of a plain reward.
    keys.SetWeekRank(ChallengeRankPlayer::ToJson(RankedWith(ranking, 297)));
    ChallengeRankDialog& dialog = Open();
    EXPECT_EQ(dialog.m_tagIdx, ChallengeRankDialog::kWeekTab) << "Sunday shows the week";
    Run(1.0f);
    ASSERT_TRUE(dialog.BoxDialog && dialog.BoxDialog->IsShown()) << "rank 2 and not claimed";
    // The claim is stored before the chest pays, so closing the game in between can't lead to a
    // second chest.
    EXPECT_TRUE(keys.WeekRankGot()) << "claimed at the tap, before anything is paid";
    EXPECT_TRUE(Mine(dialog).ImageBoxOpen->GetNode()->IsActiveSelf());
    ChallengeBoxDialog& box = *dialog.BoxDialog;
    Tap(box.BtConfirm);  // not shown before the chest opens
    Tap(box.BtBox);
    Run(1.2f);
    // Looks the centre up by Index, because the carousel moves the goods by changing Index while
    // their order in RewardItemList stays. If no item is in the centre it returns the first, so
    // the reference is valid and the expectations on it decide.
    auto centre = [&]() -> ChallengeRewardItem& {
        for (ChallengeRewardItem* item : box.RewardItemList) {
            if (item->Index == ChallengeRewardItem::kCentre) {
                return *item;
            }
        }
        return *box.RewardItemList.front();
    };
    EXPECT_EQ(centre().rewardItem.GoodsId, 2001);
    EXPECT_EQ(centre().rewardItem.GoodsNum, 200);
    EXPECT_EQ(box.RewardItemList[1]->TextNum->text, "x3");
    EXPECT_EQ(box.RewardItemList[3]->TextNum->text, "x2");

    // The right side slot twice: hint, then extra time in the centre.
    for (int step = 0; step < 2; ++step) {
        for (ChallengeRewardItem* item : box.RewardItemList) {
            if (item->Index == 3) {
                Tap(item->BtSelf);
                // The tap can change the items' Index values, so going on through the list might
                // find another item that has just arrived at slot 3 and tap it too.
                break;
            }
        }
        Run(0.5f);
    }
    EXPECT_EQ(centre().rewardItem.GoodsId, 1001);
    EXPECT_TRUE(centre().IsSelected);
    // The counters are read just before the payment, so the checks below measure only what the
    // chest adds.
    const int time = data.PropTime();
    const int deletes = data.PropDeleteAnswer();
    const int hints = data.PropHint();
    Tap(box.BtConfirm);
    // The second tap comes before any frame has run. It must add nothing: the good is paid as 3,
    // not 6.
    Tap(box.BtConfirm);
    Run(1.5f);
    EXPECT_FALSE(box.IsShown());
    // Good 1001 is paid either as itself or as another good, depending on ExtraTime. Both outcomes
    // are covered: 3 more extra time, or 3 more delete-answer props and no extra time.
    const bool asTime = ExtraTime::PaidAs(1001) == 1001;
    EXPECT_EQ(data.PropTime(), time + (asTime ? 3 : 0));
    EXPECT_EQ(data.PropDeleteAnswer(), deletes + (asTime ? 0 : 3));
    EXPECT_EQ(data.PropHint(), hints);
    EXPECT_EQ(data.Diamond(), 500) << "only the chosen good";

    dialog.Hide();
    dialog.Show();
    Run(1.5f);
    EXPECT_FALSE(box.IsShown()) << "the week's chest is offered once";
}

TEST_F(ChallengeRankScreenTest, AChestTappedWhileItFliesInOpensWhereItWasHeaded) {
    Today({2026, 12, 27, 10, 0, 0});
    Load("Plain");
    ChallengeBoxDialog& box = Dialog<ChallengeBoxDialog>();
    box.Show(1, {2.0f, -3.0f}, false);
    // Short enough that the chest is still on its way when it is tapped. The second tap must not
    // open it again.
    Run(0.1f);
    Tap(box.BtBox);
    Tap(box.BtBox);
    // Long enough for the flight's own ending to have come due, so a wobble it started late would
    // be found below.
    Run(2.0f);
    EXPECT_FALSE(box.BtBox->GetNode()->IsActiveSelf());
    EXPECT_TRUE(box.RewardListGO->IsActiveSelf());
    EXPECT_EQ(box.curRewardItem.GoodsNum, 300) << "rank 1's chest, diamonds in the centre";
    EXPECT_TRUE(box.TextTitle->GetNode()->IsActiveSelf());
    EXPECT_FALSE(box.ImageBoxStayEft->IsActiveSelf()) << "the closed chest's glow is gone";
    EXPECT_EQ(TweenSystem::instance->Find(ChallengeBoxDialog::kWobbleId), kNoTween)
        << "the wobble never starts on an opened chest";
}

TEST_F(ChallengeRankScreenTest, TheProfileRefusesARivalsNameAndRenamesThePlayersEntries) {
    AchievementManager profile{store, nullptr, data, PlayerIconConfig{}};
    ChallengeFeature::ConnectProfile(profile);
    Today({2026, 12, 23, 12, 0, 0});
    keys.SetCurrentFirst(40);
    // Asking for the week after the first round also builds the day, which leaves the player's
    // entry in all three stored lists checked below.
    manager.GetWeekRank();
    // F3 is one of the stored rivals. The refused rename comes first, so the player is still "You"
    // when the accepted one runs.
    EXPECT_EQ(profile.Rename("F3"), AchievementManager::RenameResult::TakenByRival);
    EXPECT_EQ(profile.Rename("Ruth"), AchievementManager::RenameResult::Renamed);
    for (const std::string& stored : {keys.DayRank(), keys.WeekDayRankFirst(), keys.WeekRank()}) {
        std::map<std::string, int> scores = ranktest::Scores(ranktest::Stored(stored));
        EXPECT_EQ(scores.count("You"), 0u);
        EXPECT_EQ(scores.count("Ruth"), 1u);
    }
    // The score of 40 has moved to the new name, so the ranking was relabelled and not built
    // again.
    EXPECT_EQ(ranktest::Scores(manager.GetTodayRank())["Ruth"], 40) << "still the player's row";
}

}  // namespace
}  // namespace manna
