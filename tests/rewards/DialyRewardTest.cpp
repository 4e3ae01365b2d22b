// The daily reward on a headless engine: the home screen's due check, the seven-day calendar
// and what each day pays, plainly or doubled by a video the test pays or refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/KeyEvent.h"
#include "engine/Text.h"
#include "game/core/DialogOpeners.h"
#include "game/rewards/DialyRewardConfig.h"
#include "game/rewards/DialyRewardDialog.h"
#include "game/rewards/RewardsFeature.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The fixture's clock reads 2026-12-23 09:00.
constexpr const char* kToday = "2026-12-23 00:00:00";
// A claim is stored as midnight of its day. This is the default last claim, so a reward is due
// when the dialog opens.
constexpr const char* kYesterday = "2026-12-22 00:00:00";

// Sets up a claim history with Claimed, shows the dialog with Open and taps through it. With n
// days claimed the dialog offers day n + 1. A video request is recorded in ads.videos and stays
// open until the test calls Pay, Fail or Close on ads.
class DialyRewardTest : public gametest::GameWorld {
protected:
    DialyRewardTest() { Load("Plain"); }

    // Days claimed so far, the last one on `last`.
    void Claimed(int days, const std::string& last = kYesterday) {
        // The due check reads both values: 3 days with today's date is not due, and 7 days with an
        // earlier date starts the week again.
        data.SetDialyRewarded(days);
        data.SetDialyRewardedTime(last);
    }
    // Shows the dialog and lets its opening animation end.
    DialyRewardDialog& Open() {
        DialyRewardDialog& dialog = Dialog<DialyRewardDialog>();
        // Set before Show on each opening. The count goes on over several openings, so a test that
        // loops has to reset it.
        dialog.onHidden = [this] { ++hidden; };
        dialog.Show();
        Run(2.0f);
        return dialog;
    }
    // Days start at 1 and the array at 0: day 2 is DayItemArray[1].
    Node* Day(DialyRewardDialog& dialog, int day, const char* part) {
        return dialog.DayItemArray[day - 1]->Find(part);
    }
    bool Visible(Button* button) { return button->GetNode()->IsVisible(); }

    int hidden = 0;
};

// IsRewardDue is more than a query: when a full week was claimed on an earlier day, it also sets
// the count back to 0 and ends the first week. The last two fields of a case hold the state
// expected after the call.
TEST_F(DialyRewardTest, DueCheckFollowsCalendarDaysAndResetsTheWeekAfterDaySeven) {
    struct Case {
        const char* name;
        int days;
        const char* last;
        bool due;
        int daysAfter;
        bool firstWeekAfter;
    };
    const Case cases[] = {
        {"first start", 0, "", true, 0, true},
        {"claimed today", 3, kToday, false, 3, true},
        {"claimed yesterday", 3, kYesterday, true, 3, true},
        {"late last night: a new calendar day", 3, "2026-12-22 23:59:00", true, 3, true},
        {"three days later: no reset", 3, "2026-12-20 00:00:00", true, 3, true},
        {"week done, same day", 7, kToday, false, 7, true},
        {"week done, a later day", 7, kYesterday, true, 0, false},
        {"unparsable date", 3, "yesterday", false, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing key reads as the first week. Without the delete, the reset in the "a later
        // day" row would carry over and fail the row after it.
        store.DeleteKey(DataManager::kFirstWeekKey);
        Claimed(c.days, c.last);
        // One capture per case, so an error logged by an earlier row is not counted here.
        LogCapture log;
        // Must run before the two reads below, since it may change what they return.
        EXPECT_EQ(DialyRewardDialog::IsRewardDue(data, clock.Now()), c.due);
        EXPECT_EQ(data.DialyRewarded(), c.daysAfter);
        EXPECT_EQ(data.GetIsFirstWeek(), c.firstWeekAfter);
        bool logged = !log.At(LogLevel::Error).empty();
        // Only the unreadable date is an error; the empty date of a first start is normal and logs
        // nothing.
        EXPECT_EQ(logged, std::string(c.last) == "yesterday");
    }
}

TEST_F(DialyRewardTest, FirstClaimPaysDayOneMarksItAndIsNotDueAgainToday) {
    DialyRewardDialog& dialog = Open();
    EXPECT_TRUE(Day(dialog, 1, "ImgKuang")->IsVisible());
    EXPECT_TRUE(dialog.VideoPart->IsVisible());
    EXPECT_FALSE(dialog.CollectGiftPart->IsVisible());
    int before = data.Diamond();

    // The plain claim, without the video.
    Tap(dialog.BtNo);
    Run(0.6f);  // the tick is on, the diamonds still fly
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_TRUE(Day(dialog, 1, "ImgShadow")->IsVisible());
    EXPECT_FALSE(Day(dialog, 1, "ImgKuang")->IsVisible());
    Run(1.0f);

    EXPECT_EQ(data.Diamond(), before + dialog.DiamondArray[0]);
    EXPECT_EQ(data.DialyRewarded(), 1);
    // Midnight, although the clock reads 09:00: the day counts, not the hour.
    EXPECT_EQ(data.DialyRewardedTime(), kToday);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(hidden, 1);
    EXPECT_THAT(Events(), Contains("reward:click:Collecte"));
    // Asked again on the same day, with one day claimed, the check must not offer day 2.
    EXPECT_FALSE(DialyRewardDialog::IsRewardDue(data, clock.Now()));
}

TEST_F(DialyRewardTest, VideoDoublesTheDayAndAFailedOneLeavesItToClaim) {
    Claimed(2);  // day 3, an ordinary day
    DialyRewardDialog& dialog = Open();
    // The video button announces the doubled amount. Day 3 is index 2.
    EXPECT_EQ(dialog.TextVideoDiamond->text, std::to_string(2 * dialog.DiamondArray[2]));
    int before = data.Diamond();

    Tap(dialog.BtVideo);
    EXPECT_THAT(ads.videos, ElementsAre(VideoType::Dialy));
    // Locked while the video is open, so the day cannot be claimed plainly and then again by the
    // video.
    EXPECT_FALSE(dialog.BtNo->interactable);
    ads.Fail();
    Run(1.0f);
    // A failed video pays nothing and leaves the day unclaimed, so the second attempt below is
    // still for day 3.
    EXPECT_EQ(data.Diamond(), before);
    EXPECT_EQ(data.DialyRewarded(), 2);
    EXPECT_TRUE(dialog.IsShown());
    for (Button* button : {dialog.BtVideo, dialog.BtNo, dialog.BtClose}) {
        EXPECT_TRUE(button->interactable);
    }

    Tap(dialog.BtVideo);
    ads.Pay();
    Run(1.5f);
    EXPECT_EQ(data.Diamond(), before + 2 * dialog.DiamondArray[2]);
    EXPECT_EQ(data.DialyRewarded(), 3);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_THAT(Events(), Contains("reward:click:video"));
    EXPECT_THAT(Events(), Contains("reward:click:ok"));
}

TEST_F(DialyRewardTest, AVideoNotPaidGivesEveryButtonBackSoThePlayerCanAskAgainOrLeave) {
    using Ending = void (gametest::FakeAds::*)();
    struct Case {
        const char* name;
        int day;
        // The way the video ends, as a pointer to a member of the fake; the loop calls it on ads.
        Ending end;
    };
    const Case cases[] = {
        {"ordinary day, failed", 3, &gametest::FakeAds::Fail},
        {"ordinary day, closed early", 3, &gametest::FakeAds::Close},
        {"gift day, failed", 4, &gametest::FakeAds::Fail},
        {"gift day, closed early", 4, &gametest::FakeAds::Close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also takes back the day that a gift row claimed, so each row starts with its day open.
        Claimed(c.day - 1);
        // The fake and the counter live as long as the test, while the counts below are per row.
        ads.videos.clear();
        hidden = 0;
        const int before = data.Diamond();
        const int hints = data.PropHint();
        DialyRewardDialog& dialog = Open();
        // An ordinary day has its video button on the first page. A gift day has to be opened
        // first and offers the video on the gift page.
        Button* video = dialog.BtVideo;
        if (dialog.CollectGiftPart->IsVisible()) {
            Tap(dialog.BtCollect);
            Run(5.0f);  // the goods are out, both buttons are shown
            video = dialog.BtGiftVideo;
        }
        Tap(video);
        ASSERT_EQ(ads.videos.size(), 1u);
        EXPECT_FALSE(dialog.BtClose->interactable);
        (ads.*c.end)();
        Run(1.0f);
        EXPECT_EQ(data.Diamond(), before);
        EXPECT_EQ(data.PropHint(), hints);
        EXPECT_EQ(data.DialyRewarded(), c.day - 1);
        // Covers the buttons of both pages, including those not on view, so none stays locked for
        // a later opening.
        for (Button* button :
             {dialog.BtVideo, dialog.BtNo, dialog.BtClose, dialog.BtGiftVideo, dialog.BtGiftNo}) {
            EXPECT_TRUE(button->interactable) << button->GetNode()->Name();
        }

        // Another video may be asked for, and the page's way out still works: Close on an
        // ordinary day, the plain gift on the gift page (it covers Close).
        Tap(video);
        EXPECT_EQ(ads.videos.size(), 2u);
        // Ends the second video as well, since the way out is locked while one is open.
        ads.Close();
        const bool gift = video == dialog.BtGiftVideo;
        // Leaving differs by page: Close claims nothing, while the plain button on the gift page
        // claims the day. The day 3 rows therefore end with 2 days claimed and one or no extra
        // hint accordingly, the day 4 rows with 4 days and one hint more.
        Tap(gift ? dialog.BtGiftNo : dialog.BtClose);
        Run(1.5f);
        EXPECT_FALSE(dialog.IsShown());
        EXPECT_EQ(hidden, 1);
        EXPECT_EQ(data.PropHint(), hints + (gift ? 1 : 0));
        EXPECT_EQ(data.DialyRewarded(), gift ? c.day : c.day - 1);
    }
}

// The avatar replaces the amount on the calendar as well as in the payout, and goes through the
// gift page in place of the video choice.
TEST_F(DialyRewardTest, DayTwoOfTheFirstWeekGivesTheAvatarInsteadOfDiamonds) {
    Claimed(1);
    DialyRewardDialog& dialog = Open();
    EXPECT_TRUE(Day(dialog, 2, "ImgHeadIcon")->IsVisible());
    EXPECT_FALSE(Day(dialog, 2, "TextDiamondCount")->IsVisible());
    EXPECT_TRUE(dialog.CollectGiftPart->IsVisible());
    EXPECT_FALSE(dialog.VideoPart->IsVisible());
    int before = data.Diamond();

    Tap(dialog.BtCollect);
    Run(1.5f);
    EXPECT_TRUE(dialog.GiftPanel->IsVisible());
    // An avatar cannot be doubled, so this page has a single collect button in place of the pair
    // of days 4 and 7.
    EXPECT_FALSE(Visible(dialog.BtGiftVideo));
    // Index 1 is avatar 2, the one the profile lists once it has been received.
    EXPECT_EQ(dialog.HeadImage->sprite, data.Settings().AvatorSpriteArray.at(1));
    Tap(dialog.BtGiftCollect);
    Run(0.5f);

    EXPECT_TRUE(data.GetDialyHeadIconState());
    EXPECT_EQ(data.DialyRewarded(), 2);
    EXPECT_EQ(data.DialyRewardedTime(), kToday);
    // The day counts as claimed although the balance does not move.
    EXPECT_EQ(data.Diamond(), before);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(hidden, 1);
}

TEST_F(DialyRewardTest, DayTwoOfALaterWeekPaysItsDiamonds) {
    // Passing 1 means the first week is over; it is the missing key that stands for the first
    // week.
    data.SetIsFirstWeek(1);
    Claimed(1);
    DialyRewardDialog& dialog = Open();
    EXPECT_FALSE(Day(dialog, 2, "ImgHeadIcon")->IsVisible());
    EXPECT_TRUE(dialog.VideoPart->IsVisible());
    int before = data.Diamond();

    Tap(dialog.BtNo);
    Run(1.5f);
    EXPECT_EQ(data.Diamond(), before + dialog.DiamondArray[1]);
    EXPECT_FALSE(data.GetDialyHeadIconState());
    EXPECT_EQ(data.DialyRewarded(), 2);
}

// The video doubles everything in the box: day 7 gives 250 diamonds, 1 hint and 1 delete, or 500,
// 2 and 2. The balance grows from row to row, so the payout is checked as a difference.
TEST_F(DialyRewardTest, GiftBoxesOfDayFourAndSevenPlainAndDoubled) {
    struct Case {
        int day;
        bool video;
        int diamonds;
        int hints;
        int deletes;
    };
    const Case cases[] = {
        {4, false, 150, 1, 0},
        {4, true, 300, 2, 0},
        {7, false, 250, 1, 1},
        {7, true, 500, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day) + (c.video ? " with a video" : " plain"));
        Claimed(c.day - 1);
        int diamonds = data.Diamond();
        int hints = data.PropHint();
        int deletes = data.PropDeleteAnswer();
        // Leaves only this row's events for the count of grants below.
        journal.Clear();
        DialyRewardDialog& dialog = Open();
        ASSERT_TRUE(dialog.CollectGiftPart->IsVisible());

        Tap(dialog.BtCollect);
        Run(5.0f);  // the goods are out, both buttons are shown
        // Day 4 holds no delete, so its picture must stay hidden.
        EXPECT_EQ(dialog.DeleteObject->IsVisible(), c.day == 7);
        EXPECT_FALSE(Visible(dialog.BtGiftCollect));
        ASSERT_TRUE(Visible(dialog.BtGiftNo));
        if (c.video) {
            Tap(dialog.BtGiftVideo);
            // The plain claim is locked during the video, or the box could be paid twice.
            EXPECT_FALSE(dialog.BtGiftNo->interactable);
            ads.Pay();
            // The counts on the page change as soon as the video is paid, before any time passes.
            EXPECT_EQ(dialog.HintCount->text, "2");
        } else {
            Tap(dialog.BtGiftNo);
        }
        EXPECT_EQ(dialog.DiamondCount->text, std::to_string(c.diamonds));
        Run(1.5f);

        EXPECT_EQ(data.Diamond() - diamonds, c.diamonds);
        EXPECT_EQ(data.PropHint() - hints, c.hints);
        EXPECT_EQ(data.PropDeleteAnswer() - deletes, c.deletes);
        EXPECT_EQ(data.DialyRewarded(), c.day);
        EXPECT_FALSE(dialog.IsShown());
        const std::vector<std::string> events = Events();
        auto adds = std::count(events.begin(), events.end(), "asset:add");
        // One grant is logged per kind of good, not per piece: a doubled day 7 still logs 3.
        EXPECT_EQ(adds, c.deletes > 0 ? 3 : 2) << "diamonds, hints and deletes each log a grant";
    }
    // Not cleared between rows: two of the four ask for a video.
    EXPECT_EQ(ads.videos.size(), 2u);
}

TEST_F(DialyRewardTest, EnterClaimsWhatIsShownAndTheBalanceIsTheHeadBars) {
    // Sent through the engine like a real key press, so the dialog itself decides what Enter does.
    auto enter = [this] { engine.Key(KeyEvent{Key::Enter, false, false, false}); };
    // An unusual number, so finding it in a text of the dialog would mean a balance counter.
    data.SetDiamond(4321);
    DialyRewardDialog& dialog = Open();
    EXPECT_TRUE(dialog.ShowsBalance());
    EXPECT_FALSE(teststeps::AnyTextReads(*dialog.GetNode(), "4321")) << "no counter of its own";
    enter();  // Claim, without the video
    Run(1.6f);
    EXPECT_EQ(data.DialyRewarded(), 1);
    EXPECT_EQ(data.Diamond(), 4321 + dialog.DiamondArray[0]);
    EXPECT_FALSE(dialog.IsShown());
    // Enter takes the plain claim and must never start a video.
    EXPECT_TRUE(ads.videos.empty());

    // Also moves the last claim back to yesterday; day 1 was just claimed today.
    Claimed(3);  // day 4: Enter opens the gift, then claims it plainly
    // Shows the same dialog object again, so the reference from above stays in use.
    Open();
    enter();
    Run(5.0f);
    ASSERT_TRUE(Visible(dialog.BtGiftNo));
    enter();
    Run(1.5f);
    EXPECT_EQ(data.DialyRewarded(), 4);
    // Includes day 1 from the first half: the balance is not reset in between.
    EXPECT_EQ(data.Diamond(), 4321 + dialog.DiamondArray[0] + DialyRewardDialog::kDay4Diamonds);
    EXPECT_TRUE(ads.videos.empty());
}

TEST_F(DialyRewardTest, CloseWithoutClaimChangesNothingAndHandsOver) {
    Claimed(3);
    DialyRewardDialog& dialog = Open();
    int before = data.Diamond();

    Tap(dialog.BtClose);
    Run(0.5f);
    EXPECT_FALSE(dialog.IsShown());
    // The hidden callback runs without a claim too, so whatever waits for the dialog to go can
    // carry on.
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(data.DialyRewarded(), 3);
    EXPECT_EQ(data.DialyRewardedTime(), kYesterday);
    EXPECT_EQ(data.Diamond(), before);
    EXPECT_THAT(Events(), Contains("reward:click:close"));
    // Neither the count nor the date was touched, so the reward is offered again on the same day.
    EXPECT_TRUE(DialyRewardDialog::IsRewardDue(data, clock.Now()));
}

TEST_F(DialyRewardTest, ScenarioOpenerShowsTheDialogAndRefusesArguments) {
    RewardsFeature::RegisterOpeners();
    // A refusal comes back as the usage text in the return value.
    EXPECT_THAT(DialogOpeners::Open("DialyRewardDialog", Scene(), {"3"}),
                HasSubstr("usage: dialog DialyRewardDialog"));
    EXPECT_EQ(DialogOpeners::Open("DialyRewardDialog", Scene(), {}), "");
    EXPECT_TRUE(Dialog<DialyRewardDialog>().IsShown());
}

TEST(DialyRewardConfigTest, PackagedFileReadsCleanly) {
    std::vector<std::string> errors;
    DialyRewardConfig config = DialyRewardConfig::Load(
        std::string(gametest::kAssets) + "/config/DialyRewardConfig.json", &errors);
    EXPECT_THAT(errors, IsEmpty());
    // Days 4 and 7, with the same amounts that the gift box test expects to be paid.
    EXPECT_EQ(config.DiamondArray[3], 150);
    EXPECT_EQ(config.DiamondArray[6], 250);
}

// A bad field is refused as a whole: with only the third amount wrong, all seven built-in ones
// stay. Each input has one fault and must give one error, both in the list and in the log.
TEST(DialyRewardConfigTest, BadFieldsKeepTheBuiltInValues) {
    const DialyRewardConfig builtIn;
    struct Case {
        const char* text;
        // The index in a message starts at 0, so DiamondArray[2] is the amount of day 3.
        const char* error;  // a part of the one reported line
        bool diamondsKept;  // DiamondArray stays the built-in one
    };
    const Case cases[] = {
        {R"({"DiamondArray": [30, 40, 50, 150, 60, 80], "GiftDay": [2, 4, 7]})",
         "t.json: DiamondArray: must be an array of 7", true},
        {R"({"DiamondArray": [30, 40, "50", 150, 60, 80, 250], "GiftDay": [2, 4, 7]})",
         "t.json: DiamondArray[2]: must be a whole number, 1 or more", true},
        {R"({"DiamondArray": [30, 40, 0, 150, 60, 80, 250], "GiftDay": [2, 4, 7]})",
         "t.json: DiamondArray[2]: must be a whole number, 1 or more", true},
        {R"({"GiftDay": [2, 4, 7]})", "t.json: DiamondArray: missing", true},
        {"[1, 2]", "t.json: (file): must be an object", true},
        {"{", "t.json", true},
        // A good array is taken even when another field is bad.
        {R"({"DiamondArray": [1, 2, 3, 150, 5, 6, 250], "GiftDay": [2, 4, 6]})",
         "t.json: GiftDay: must be [2, 4, 7]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        std::vector<std::string> errors;
        // The second argument is only a name for the messages; the text is parsed directly.
        DialyRewardConfig config = DialyRewardConfig::Parse(c.text, "t.json", &errors);
        // Ends the test on a mismatch, since errors[0] below would not exist in an empty list.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        EXPECT_THAT(errors[0], HasSubstr(c.error));
        EXPECT_THAT(log.At(LogLevel::Error), Contains(HasSubstr(c.error)));
        if (c.diamondsKept) {
            EXPECT_THAT(config.DiamondArray, ElementsAreArray(builtIn.DiamondArray));
        } else {
            EXPECT_THAT(config.DiamondArray, ElementsAre(1, 2, 3, 150, 5, 6, 250));
        }
        // Holds in every row: the days 2, 4 and 7 are fixed, and the file can only confirm them.
        // The last row's [2, 4, 6] is reported and not taken over.
        EXPECT_THAT(config.GiftDay, ElementsAre(2, 4, 7));
    }
}

}  // namespace
}  // namespace manna
