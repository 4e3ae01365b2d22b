// The lucky wheel: its prize table, the weighted draw and the layout of the segments, the day
// bookkeeping behind the home screen's markers, and the dialog played on a headless engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/core/DialogOpeners.h"
#include "game/core/ExtraTime.h"
#include "game/core/HeaderView.h"
#include "game/core/HomeEntries.h"
#include "game/rewards/LuckyWheelConfig.h"
#include "game/rewards/LuckyWheelDialog.h"
#include "game/rewards/LuckyWheelManager.h"
#include "game/rewards/RewardsFeature.h"
#include "platform/DateText.h"
#include "platform/Random.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The fixture's manager and the packaged-table test both read this file, so a change to its prizes
// or weights reaches both.
const std::string kConfigFile = std::string(gametest::kAssets) + "/config/LuckyWheelConfig.json";

// From the start of a spin to the prize display: 0.5 s wait, 6.01 s turn, 1.01 s lights.
constexpr float kUntilPrize = 7.6f;

// Compares field by field, since the tests need the amount, the range end and the tens flag to
// match as well as the goods id.
bool SameGoods(const WheelGoods& a, const WheelGoods& b) {
    return a.GoodsId == b.GoodsId && a.GoodsCount == b.GoodsCount &&
           a.GoodsMaxCount == b.GoodsMaxCount && a.Is10Values == b.Is10Values;
}

// Six fixed prizes told apart by their amounts 1..6.
std::vector<WheelGoods> NumberedTable(int goodsId = 2001) {
    // With a GoodsMaxCount of 0 the amount is fixed, so GoodsNum still identifies a prize after
    // the segments have been shuffled. The goods id is shared by all six, which lets a test pay
    // one known counter wherever the wheel stops.
    std::vector<WheelGoods> table;
    for (int n = 1; n <= 6; ++n) {
        table.push_back({goodsId, n, 0, false});
    }
    return table;
}

// Stands in for the head bar. It counts refreshes and keeps the last draw order it was raised to,
// so tests can tell when the dialog touched the counter and how high it was lifted.
class FakeHeader : public HeaderView {
public:
    void Refresh() override { ++refreshes; }
    void SetParticleState(bool) override {}
    void RaiseBalance(int drawOrder) override { raisedTo = drawOrder; }
    int refreshes = 0;
    int raisedTo = 0;
};

// Every test gets its own manager over the world's store and clock, plus a fake header registered
// with the scene. Tests edit the manager's public table and weights directly to force a prize, and
// do so before opening the wheel so that the first layout already uses them.
class LuckyWheelTest : public gametest::GameWorld {
protected:
    // The fixed seed makes the random layouts and amounts repeatable from run to run. The header
    // is provided after the scene is loaded, because it is registered on that scene's context.
    LuckyWheelTest() {
        random.Seed(7);
        NewManager();
        Load("Plain");
        ScreenContext::Of(Scene())->Provide<HeaderView>(header, Scene());
    }

    // A fresh manager, as at the next start of the game: the daily reset runs again.
    void NewManager() {
        // The configuration is parsed again here, so edits a test made to LuckyWheelRewards or
        // RewardsChance are lost, while the stored day and spin count survive as they would across
        // a restart.
        manager.reset();
        manager.emplace(store, clock, LuckyWheelConfig::Load(kConfigFile));
    }

    // Hooks up the home refresh counter, shows the wheel and lets the entrance finish, so the
    // buttons can be tapped on return. Tests that loop call it again after hiding or closing the
    // dialog.
    LuckyWheelDialog& OpenWheel(bool bAuto = false) {
        LuckyWheelDialog& wheel = Dialog<LuckyWheelDialog>();
        wheel.refreshHomeButton = [this] { ++homeRefreshes; };
        wheel.Show(WheelState::Free, false, bAuto);
        Run(1.0f);  // the entrance
        return wheel;
    }

    // The segment whose prize image stands highest: the one under the pointer.
    static int SegmentUnderPointer(const LuckyWheelDialog& wheel) {
        // Reads the real canvas positions after rotation instead of trusting TrunIndex, which
        // makes it an independent check of where the wheel stopped. A larger y is higher up, and a
        // tie keeps the lower index.
        int best = 0;
        for (int i = 1; i < LuckyWheelDialog::kSegmentCount; ++i) {
            if (wheel.GoodsImages[i]->GetNode()->CanvasPosition().y >
                wheel.GoodsImages[best]->GetNode()->CanvasPosition().y) {
                best = i;
            }
        }
        return best;
    }

    // Idle means that both spin buttons and the close button are visible, no prize is up and
    // nothing turns. It looks at visibility and not at interactable, so a free button that is
    // greyed out still passes.
    static bool Idle(const LuckyWheelDialog& wheel) {
        return wheel.FreeButton->GetNode()->IsVisible() &&
               wheel.SpinButton->GetNode()->IsVisible() &&
               wheel.CloseButton->GetNode()->IsVisible() && !wheel.WheelGiftPart->IsVisible() &&
               !wheel.CollectButton->GetNode()->IsVisible() && !wheel.IsSpinning();
    }

    // Expects the stopped wheel to show its prize, landed on the decided segment.
    static void ExpectPrizeShown(const LuckyWheelDialog& wheel) {
        // Call this once the wheel has stopped and before collecting. It ties three things
        // together: the segment at the top, the decided TrunIndex, and the amount and picture
        // shown both on that segment and in the prize display.
        EXPECT_TRUE(wheel.WheelGiftPart->IsVisible());
        EXPECT_TRUE(wheel.CollectButton->GetNode()->IsVisible());
        EXPECT_TRUE(wheel.CloseButton->GetNode()->IsVisible());
        EXPECT_FALSE(wheel.FreeButton->GetNode()->IsVisible());
        EXPECT_EQ(SegmentUnderPointer(wheel), wheel.TrunIndex);
        const std::string shown = "x" + std::to_string(wheel.CurrentGoods.GoodsNum);
        EXPECT_EQ(wheel.CountTexts[wheel.TrunIndex]->text, shown);
        EXPECT_EQ(wheel.WheelCountText->text, shown);
        EXPECT_EQ(wheel.WheelGoodsImage->sprite, wheel.GoodsImages[wheel.TrunIndex]->sprite);
    }

    // The default of -1 tells an absent key apart from a stored 0.
    int StoredState() const { return store.GetInt(LuckyWheelStore::kStateKey, -1); }

    FakeHeader header;
    std::optional<LuckyWheelManager> manager;
    // Counts calls of the dialog's refreshHomeButton hook. Tests set it back to 0 before the step
    // they measure.
    int homeRefreshes = 0;
};

// --- the prize table ----------------------------------------------------------------------

TEST_F(LuckyWheelTest, PackagedTableLoadsCleanAndBadTablesKeepTheBuiltInOne) {
    std::vector<std::string> errors;
    LuckyWheelConfig packaged = LuckyWheelConfig::Load(kConfigFile, &errors);
    EXPECT_THAT(errors, IsEmpty());
    ASSERT_EQ(packaged.LuckyWheelRewards.size(), 6u);
    // This entry is a range in tens: the end is exclusive, so 10 to 21 draws 10..20 and pays 100
    // to 200.
    EXPECT_TRUE(SameGoods(packaged.LuckyWheelRewards[2], WheelGoods{2001, 10, 21, true}));
    // The weights are running totals, not single chances. A draw of 0..100 gives the first prize,
    // 101..300 the second, and so on.
    EXPECT_EQ(packaged.RewardsChance, (std::vector<int>{100, 300, 350, 400, 500, 600}));

    // The array is left open on purpose: one case closes it with five prizes, the others append a
    // sixth entry of their own.
    const std::string prizes5 =
        R"("LuckyWheelRewards": [{"GoodsId": 1002, "GoodsCount": 1, "GoodsMaxCount": 0, "Is10Values": false},
         {"GoodsId": 1002, "GoodsCount": 1, "GoodsMaxCount": 0, "Is10Values": false},
         {"GoodsId": 1002, "GoodsCount": 1, "GoodsMaxCount": 0, "Is10Values": false},
         {"GoodsId": 1002, "GoodsCount": 1, "GoodsMaxCount": 0, "Is10Values": false},
         {"GoodsId": 1002, "GoodsCount": 1, "GoodsMaxCount": 0, "Is10Values": false})";
    // A valid sixth prize closes the table, so the cases built on it can fail only through their
    // weights.
    const std::string prizes6 =
        prizes5 +
        R"(, {"GoodsId": 2001, "GoodsCount": 3, "GoodsMaxCount": 7, "Is10Values": true}])";
    // Prizes and weights are checked separately, so a fault in one falls back to the built-in
    // values for that part while the other part of the file is kept. The two flags say which part
    // survives.
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // part of the one expected message
        bool fileTable;     // the file's prizes are kept
        bool fileChance;    // the file's weights are kept
    };
    const Case cases[] = {
        {"not JSON", "{", "(file)", false, false},
        {"five prizes", "{" + prizes5 + R"(], "RewardsChance": [1, 2, 3, 4, 5, 700]})",
         "LuckyWheelRewards: needs exactly 6", false, true},
        {"an unknown goods id",
         "{" + prizes5 +
             R"(, {"GoodsId": 1004, "GoodsCount": 1, "GoodsMaxCount": 0, "Is10Values": false}],
             "RewardsChance": [1, 2, 3, 4, 5, 700]})",
         "LuckyWheelRewards[5].GoodsId", false, true},
        {"a range that is empty",
         "{" + prizes5 +
             R"(, {"GoodsId": 2001, "GoodsCount": 7, "GoodsMaxCount": 7, "Is10Values": true}],
             "RewardsChance": [1, 2, 3, 4, 5, 700]})",
         "LuckyWheelRewards[5].GoodsMaxCount", false, true},
        {"weights not rising", "{" + prizes6 + R"(, "RewardsChance": [1, 2, 2, 4, 5, 700]})",
         "RewardsChance[2]", true, false},
        {"weights short of 599", "{" + prizes6 + R"(, "RewardsChance": [1, 2, 3, 4, 5, 598]})",
         "RewardsChance: the last weight", true, false},
        {"five weights", "{" + prizes6 + R"(, "RewardsChance": [1, 2, 3, 4, 700]})",
         "RewardsChance: must be an array of 6", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        LuckyWheelConfig config = LuckyWheelConfig::Parse(c.text, "wheel.json", &found);
        // Stops the test here if no message was recorded, because the next check reads the first
        // element.
        ASSERT_FALSE(found.empty());
        EXPECT_THAT(found[0], HasSubstr(std::string("wheel.json: ") + c.error));
        EXPECT_EQ(config.LuckyWheelRewards.size(), 6u);
        // The first entry works as a marker: every case with prizes starts its table with one
        // fixed 1002, so finding it there means the file's table was taken.
        EXPECT_EQ(SameGoods(config.LuckyWheelRewards[0], WheelGoods{1002, 1, 0, false}),
                  c.fileTable);
        // 700 is the marker for the weights, used as the last value in the cases whose weights are
        // valid. Where they are rejected, the whole list must equal the defaults and not a
        // mixture.
        EXPECT_EQ(config.RewardsChance[5] == 700, c.fileChance);
        if (!c.fileChance) {
            EXPECT_EQ(config.RewardsChance, LuckyWheelConfig::DefaultChance());
        }
    }
}

TEST_F(LuckyWheelTest, DrawPicksTheFirstPrizeWhoseWeightReachesIt) {
    struct Case {
        int b;
        int prize;
    };
    // The values sit on both sides of the limits. A weight belongs to its own prize, so 100 still
    // gives prize 0 while 101 gives prize 1, and 599 is the highest draw.
    for (Case c : {Case{0, 0}, Case{100, 0}, Case{101, 1}, Case{300, 1}, Case{301, 2}, Case{350, 2},
                   Case{351, 3}, Case{500, 4}, Case{501, 5}, Case{599, 5}}) {
        EXPECT_EQ(manager->PrizeIndexFor(c.b), c.prize) << "b = " << c.b;
    }
    // Weights that stop short still give a prize: the last one, logged.
    LogCapture log;
    // A draw of 599 lies above the last weight of 550, so no entry reaches it and the fallback to
    // index 5 is what gets tested.
    manager->RewardsChance = {100, 200, 300, 400, 500, 550};
    EXPECT_EQ(manager->PrizeIndexFor(599), 5);
    EXPECT_EQ(log.Count("LuckyWheelManager:GetWheelGoodsInfos"), 1);
}

TEST_F(LuckyWheelTest, EveryLayoutShowsEachPrizeOnceWithTheDrawOnTheLandingSegment) {
    manager->LuckyWheelRewards = NumberedTable();
    constexpr int kLayouts = 6000;
    std::map<int, int> landedPrize;  // prize amount 1..6 -> layouts
    std::set<int> landingSegments;
    for (int n = 0; n < kLayouts; ++n) {
        // Starts out of range, so a call that leaves the output untouched fails the check below.
        int choose = -1;
        std::vector<GoodsInfo> segments = manager->GetWheelGoodsInfos(WheelState::Video, choose);
        ASSERT_EQ(segments.size(), 6u);
        ASSERT_GE(choose, 0);
        ASSERT_LT(choose, 6);
        std::set<int> amounts;
        for (const GoodsInfo& s : segments) {
            amounts.insert(s.GoodsNum);
        }
        // Six segments carrying six different amounts prove that the layout is a permutation of
        // the table, with no prize missing or doubled.
        ASSERT_EQ(amounts, (std::set<int>{1, 2, 3, 4, 5, 6}));
        // Counts the prize on the landing segment, not the segment number, because the weights
        // apply to the prize while its place on the wheel varies.
        ++landedPrize[segments[static_cast<size_t>(choose)].GoodsNum];
        landingSegments.insert(choose);
    }
    EXPECT_EQ(landingSegments.size(), 6u);
    // The landing prize follows the weights: 101, 200, 50, 50, 100 and 99 in 600.
    const double expected[] = {101, 200, 50, 50, 100, 99};
    // Scales the count to a draw out of 600: 1010 landings in 6000 layouts give 101. The tolerance
    // is a fifth of the expected share, so a prize expected at 50 may come out between 40 and 60.
    for (int prize = 0; prize < 6; ++prize) {
        double share = landedPrize[prize + 1] * 600.0 / kLayouts;
        EXPECT_NEAR(share, expected[prize], expected[prize] * 0.2) << "prize " << prize;
    }

    // Too small a table lays nothing out.
    LogCapture log;
    manager->LuckyWheelRewards.pop_back();
    int choose = -1;
    EXPECT_THAT(manager->GetWheelGoodsInfos(WheelState::Free, choose), IsEmpty());
    // The output index is written even when nothing is laid out, so a caller has to check for an
    // empty result before using 0 as an index.
    EXPECT_EQ(choose, 0);
    EXPECT_EQ(log.Count("LuckyWheelManager:GetWheelGoodsInfos"), 1);
}

TEST_F(LuckyWheelTest, RangedAmountsAreDrawnInTensWhenAsked) {
    struct Case {
        WheelGoods goods;
        std::set<int> amounts;
    };
    // The upper end of a range is exclusive and the factor of ten is applied after the draw: 5 to
    // 10 draws 5..9 and becomes 50..90, in steps of ten.
    const Case cases[] = {
        {{2001, 5, 10, true}, {50, 60, 70, 80, 90}},
        {{2001, 5, 8, false}, {5, 6, 7}},
        {{1002, 3, 0, true}, {3}},  // a fixed amount is never multiplied
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        // With at most five possible amounts, 500 draws make it practically certain that each one
        // turns up, so the seen set can be compared for equality and not just for stray values.
        for (int n = 0; n < 500; ++n) {
            seen.insert(LuckyWheelManager::DrawAmount(c.goods, random));
        }
        EXPECT_EQ(seen, c.amounts) << "GoodsCount " << c.goods.GoodsCount;
    }
}

// --- the day bookkeeping ------------------------------------------------------------------

TEST_F(LuckyWheelTest, DailyResetClearsTheMarkedSpinsOnANewDayOnly) {
    const std::string today = DateText::Format(clock.Now().Date());
    EXPECT_EQ(store.GetString(LuckyWheelStore::kDayKey), today);  // a new player
    EXPECT_EQ(StoredState(), 0);

    struct Case {
        const char* name;
        std::optional<std::string> day;  // nullopt: absent
        int expectedState;
        int errors;
    };
    // Only the date counts, so a text that also carries the time of day still matches today. An
    // absent day resets quietly, while one that cannot be parsed resets too but logs an error.
    const Case cases[] = {
        {"same day", today, 2, 0},
        {"same day, later time", DateText::Format(clock.Now()), 2, 0},
        {"yesterday", DateText::Format(clock.Now().Date().AddDays(-1)), 0, 0},
        {"a week ago", DateText::Format(clock.Now().Date().AddDays(-7)), 0, 0},
        {"absent", std::nullopt, 0, 0},
        {"unparsable", std::string("23/12/2026"), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with two marked spins, so a reset shows as 0 and a kept count as 2.
        store.SetInt(LuckyWheelStore::kStateKey, 2);
        if (c.day) {
            store.SetString(LuckyWheelStore::kDayKey, *c.day);
        } else {
            store.DeleteKey(LuckyWheelStore::kDayKey);
        }
        // The capture must exist before the manager is built, since the daily reset runs during
        // construction and logs there.
        LogCapture log;
        NewManager();
        EXPECT_EQ(StoredState(), c.expectedState);
        // Without a reset the stored text stays exactly as it was, including any time part; after
        // a reset it is today's date.
        EXPECT_EQ(store.GetString(LuckyWheelStore::kDayKey), c.expectedState == 0 ? today : *c.day);
        EXPECT_EQ(log.Count("LuckyWheelManager:ResetDaily"), c.errors);
    }

    // The next day, at the next start.
    store.SetInt(LuckyWheelStore::kStateKey, 3);
    clock.Advance(24 * 3600);
    NewManager();
    EXPECT_EQ(StoredState(), 0);
    EXPECT_EQ(store.GetString(LuckyWheelStore::kDayKey), DateText::Format(clock.Now().Date()));
}

TEST_F(LuckyWheelTest, MarkedSpinsGiveTheHomeMarkers) {
    struct Case {
        int stored;
        int firstUsed;
        WheelState state;
    };
    // A count of 0 is Free only while the first free spin is unused, otherwise Video. Counts of 1
    // and 2 give Video, and 3, 7 and -1 all give Over, so a value out of range offers no video.
    for (Case c : {Case{0, 0, WheelState::Free}, Case{0, 1, WheelState::Video},
                   Case{1, 1, WheelState::Video}, Case{2, 1, WheelState::Video},
                   Case{3, 1, WheelState::Over}, Case{7, 1, WheelState::Over},
                   Case{-1, 1, WheelState::Over}}) {
        store.SetInt(LuckyWheelStore::kStateKey, c.stored);
        store.SetInt(DataManager::kFirstLuckyTrunKey, c.firstUsed);
        EXPECT_EQ(manager->GetWheelState(), c.state) << "stored " << c.stored;
    }
    store.SetInt(LuckyWheelStore::kStateKey, 2);
    // Marking Over changes nothing, marking a video spin adds one (2 becomes 3), and marking the
    // free spin sets the count to 1 whatever it was before.
    manager->SetWheelState(WheelState::Over);
    EXPECT_EQ(StoredState(), 2);
    manager->SetWheelState(WheelState::Video);
    EXPECT_EQ(StoredState(), 3);
    manager->SetWheelState(WheelState::Free);
    EXPECT_EQ(StoredState(), 1);
}

// --- the dialog ---------------------------------------------------------------------------

TEST_F(LuckyWheelTest, FirstSpinIsFreeOnceAndStopsOnTheDecidedSegment) {
    data.SetDiamond(100);
    LuckyWheelDialog& wheel = OpenWheel();
    EXPECT_TRUE(Idle(wheel));
    EXPECT_EQ(wheel.TitleText->text, "Lucky Wheel");
    EXPECT_EQ(wheel.FreeText->text, "Free");
    EXPECT_EQ(wheel.SpinText->text, "Spin");
    EXPECT_EQ(wheel.CollectText->text, "Collect");
    EXPECT_FALSE(wheel.ImgVideo->IsActiveSelf());  // no video for the free spin
    EXPECT_EQ(wheel.WheeelPart->rotation, LuckyWheelDialog::kRestRotation);
    EXPECT_EQ(manager->GetWheelState(), WheelState::Free);

    Tap(wheel.FreeButton);
    // The free spin is used up by the tap itself, before the wheel has stopped or anything was
    // collected.
    EXPECT_EQ(data.FirstLuckyTrun(), 1);
    EXPECT_THAT(ads.videos, IsEmpty());
    EXPECT_FALSE(wheel.FreeButton->GetNode()->IsVisible());
    EXPECT_FALSE(wheel.SpinButton->GetNode()->IsVisible());
    EXPECT_FALSE(wheel.CloseButton->GetNode()->IsVisible());
    // The wait, turn and lights add up to 7.52 s. At 7.3 s the prize must still be hidden, and the
    // remaining 0.3 s carries the wheel past that point.
    Run(7.3f);
    EXPECT_FALSE(wheel.WheelGiftPart->IsVisible());
    Run(kUntilPrize - 7.3f);
    ExpectPrizeShown(wheel);
    // The free spin cost nothing, and a prize on display has not been paid out yet.
    EXPECT_EQ(data.Diamond(), 100);

    Tap(wheel.CollectButton);
    Run(2.0f);
    EXPECT_TRUE(Idle(wheel));
    EXPECT_TRUE(wheel.ImgVideo->IsActiveSelf());
    // The next spin asks for a video.
    Tap(wheel.FreeButton);
    EXPECT_THAT(ads.videos, Contains(VideoType::Wheel));
    EXPECT_EQ(data.FirstLuckyTrun(), 1);
    // The requested video is never paid here, so a full spin's time passes and the wheel must
    // still be idle.
    Run(kUntilPrize);
    EXPECT_TRUE(Idle(wheel));
}

TEST_F(LuckyWheelTest, EverySpinLandsOnItsPrize) {
    // Twelve spins at 50 diamonds take 600, so the balance lasts even if no prize pays diamonds
    // back.
    data.SetDiamond(1000);
    data.SetFirstLuckyTrun(1);
    LuckyWheelDialog& wheel = OpenWheel();
    std::set<int> landings;
    for (int spin = 0; spin < 12; ++spin) {
        SCOPED_TRACE(spin);
        Tap(wheel.SpinButton);
        Run(kUntilPrize);
        ExpectPrizeShown(wheel);
        // Read before collecting, because collecting lays the wheel out again and decides a new
        // landing.
        landings.insert(wheel.TrunIndex);
        wheel.OnClickCollectButton();
        Run(2.0f);
        ASSERT_TRUE(Idle(wheel));
    }
    // A loose bound that only shows the landing varies: twelve spins need to reach four of the six
    // segments, not all of them.
    EXPECT_GE(landings.size(), 4u);
}

TEST_F(LuckyWheelTest, DiamondSpinNeedsFiftyDiamonds) {
    struct Case {
        int diamonds;
        bool bAuto;
        bool spins;
        int after;
    };
    // 50 is just enough and leaves 0, while 49 is refused with nothing taken. A refused spin also
    // closes the dialog, and for a wheel that opened by itself that must run the auto hook once.
    for (Case c : {Case{50, false, true, 0}, Case{49, false, false, 49}, Case{0, true, false, 0}}) {
        SCOPED_TRACE(c.diamonds);
        data.SetDiamond(c.diamonds);
        data.SetFirstLuckyTrun(1);
        int autoClosed = 0;
        LuckyWheelDialog& wheel = OpenWheel(c.bAuto);
        wheel.onAutoClosed = [&] { ++autoClosed; };
        journal.Clear();
        // The baseline is taken after opening, so refreshes made by showing the dialog do not
        // count as the spin's.
        int headerRefreshes = header.refreshes;

        Tap(wheel.SpinButton);
        EXPECT_EQ(data.Diamond(), c.after);
        EXPECT_EQ(wheel.IsShown(), c.spins);
        EXPECT_EQ(wheel.IsSpinning(), c.spins);
        EXPECT_EQ(autoClosed, c.bAuto && !c.spins ? 1 : 0);
        if (c.spins) {
            EXPECT_THAT(Events(), Contains("asset:cost"));
            EXPECT_GT(header.refreshes, headerRefreshes);
            EXPECT_EQ(StoredState(), 0);  // diamond spins are not marked
            Run(kUntilPrize);
            ExpectPrizeShown(wheel);
        }
        // Closes the wheel in the cases that spun, so the next case starts from a fresh Show.
        wheel.Hide();
    }
}

// Pays each kind of goods into its own counter and taps collect too often on purpose, both during
// the payout and after the new layout.
TEST_F(LuckyWheelTest, CollectGrantsThePrizeOnceAndLaysOutAgain) {
    data.SetFirstLuckyTrun(1);
    struct Case {
        const char* name;
        int goodsId;
        bool infinite;    // the language has the Infinite mode
        bool modeInGame;  // a mode that uses extra time registered its home button
        // A pointer to the getter lets one loop read a different counter for each case.
        int (DataManager::*count)() const;  // the counter that grows
        const char* shownAs;                // the text key naming the prize
    };
    // Extra time is paid as such only if the language has the Infinite mode and a mode using it
    // has registered its home button. When either is missing, the prize is shown and paid as
    // delete-answer props instead.
    const Case cases[] = {
        {"hint", 1002, true, true, &DataManager::PropHint, LuckyWheelDialog::kHintNameKey},
        {"extra time where a mode uses it", 1001, true, true, &DataManager::PropTime,
         LuckyWheelDialog::kTimeNameKey},
        {"extra time before its modes are in the game", 1001, true, false,
         &DataManager::PropDeleteAnswer, LuckyWheelDialog::kDeleteNameKey},
        {"extra time without the infinite mode", 1001, false, true, &DataManager::PropDeleteAnswer,
         LuckyWheelDialog::kDeleteNameKey},
        {"diamonds", 2001, true, true, &DataManager::Diamond, LuckyWheelDialog::kDiamondNameKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entry 0 of the country list has the Infinite mode and entry 1 does not. Language and
        // home entries are set before the wheel opens, so the layout is made under the conditions
        // being tested.
        language.CountryData = &language.CountryList.at(c.infinite ? 0 : 1);
        HomeEntries::Clear();
        if (c.modeInGame) {
            HomeEntries::Register({ExtraTime::kChallengeButton, {}, {}, {}});
        }
        manager->LuckyWheelRewards = NumberedTable(c.goodsId);
        data.SetDiamond(500);
        LuckyWheelDialog& wheel = OpenWheel();
        Tap(wheel.SpinButton);
        Run(kUntilPrize);
        ExpectPrizeShown(wheel);
        // The prize says what it pays; every segment shows the same image as the prize.
        EXPECT_EQ(wheel.WheelGoodsName->text, language.GetTextByKey(c.shownAs, "????"));
        EXPECT_EQ(wheel.GoodsImages[0]->sprite, wheel.WheelGoodsImage->sprite);
        const int amount = wheel.CurrentGoods.GoodsNum;
        // Taken after the spin was paid for, so its cost does not disturb the sum. With diamonds,
        // 500 becomes 450 at the tap, and a prize of 3 must then give 453.
        const int before = (data.*c.count)();
        journal.Clear();
        homeRefreshes = 0;

        Tap(wheel.CollectButton);
        wheel.OnClickCollectButton();  // a second tap on the same prize
        EXPECT_EQ((data.*c.count)(), before + amount);
        const std::vector<std::string> events = Events();
        // Checks the journal as well as the counter: two taps must leave exactly one grant behind.
        EXPECT_EQ(std::count(events.begin(), events.end(), "asset:add"), 1);
        Run(2.0f);
        wheel.OnClickCollectButton();  // and one on the new layout, before any spin
        EXPECT_EQ((data.*c.count)(), before + amount);
        EXPECT_TRUE(Idle(wheel));
        EXPECT_EQ(wheel.WheeelPart->rotation, LuckyWheelDialog::kRestRotation);
        // One collected prize refreshes the home button once, however often collect was tapped.
        EXPECT_EQ(homeRefreshes, 1);
        wheel.Hide();
    }
    // The entries are held statically and outlive the fixture, so they are cleared to keep the
    // button out of other tests.
    HomeEntries::Clear();
}

TEST_F(LuckyWheelTest, DiamondsFlyToTheHeadBarsCounterBeforeTheNewLayout) {
    data.SetFirstLuckyTrun(1);
    data.SetDiamond(50);
    manager->LuckyWheelRewards = NumberedTable(2001);
    LuckyWheelDialog& wheel = OpenWheel();
    // The header has to be drawn above the dialog, otherwise the diamonds would fly to a counter
    // hidden behind it.
    EXPECT_GT(header.raisedTo, wheel.GetNode()->drawOrder) << "the one counter shows over it";
    Tap(wheel.SpinButton);
    Run(kUntilPrize);
    // Taken just before collecting, so the checks can tell a refresh at the tap from one at the
    // landing.
    int refreshes = header.refreshes;
    Tap(wheel.CollectButton);
    EXPECT_TRUE(wheel.isHaveDiamond);
    EXPECT_EQ(header.refreshes, refreshes) << "the counter goes up as the diamonds land";
    Run(1.0f);  // arrived, waiting 0.5 s
    EXPECT_GT(header.refreshes, refreshes);
    EXPECT_TRUE(wheel.WheelGiftPart->IsVisible());
    // Completes the pause after the landing. The prize display gives way to the new layout only
    // now, 1.5 s after the tap.
    Run(0.5f);
    EXPECT_TRUE(Idle(wheel));
    EXPECT_GT(header.refreshes, refreshes);
}

TEST_F(LuckyWheelTest, VideoSpinsAreMarkedAndEndTheVideoOfferForTheDay) {
    data.SetDiamond(500);
    LuckyWheelDialog& wheel = OpenWheel();
    // Plays one whole round. With payVideo the spin starts only once the video is paid, so the
    // running time is counted from there.
    auto spinAndCollect = [&](Button* button, bool payVideo) {
        Tap(button);
        if (payVideo) {
            ads.Pay();
        }
        Run(kUntilPrize);
        ExpectPrizeShown(wheel);
        wheel.OnClickCollectButton();
        Run(2.0f);
    };
    EXPECT_EQ(manager->GetWheelState(), WheelState::Free);
    spinAndCollect(wheel.FreeButton, false);
    // The free spin is marked as well, so the day's limit of three is reached by this one and two
    // videos.
    EXPECT_EQ(StoredState(), 1);
    EXPECT_EQ(manager->GetWheelState(), WheelState::Video);
    spinAndCollect(wheel.FreeButton, true);
    EXPECT_EQ(StoredState(), 2);
    EXPECT_EQ(manager->GetWheelState(), WheelState::Video);
    spinAndCollect(wheel.FreeButton, true);
    EXPECT_EQ(StoredState(), 3);
    EXPECT_EQ(manager->GetWheelState(), WheelState::Over);
    EXPECT_EQ(ads.videos.size(), 2u);

    // Over: no video is offered, the diamond spin still is.
    EXPECT_FALSE(wheel.FreeButton->interactable);
    // Calls the handler directly, past the disabled button, to show that the handler itself also
    // refuses when the offer is over.
    wheel.OnClickVideoButton();
    EXPECT_EQ(ads.videos.size(), 2u);
    spinAndCollect(wheel.SpinButton, false);
    EXPECT_EQ(StoredState(), 3);
    EXPECT_FALSE(wheel.FreeButton->interactable);

    // A new day gives the video spins back, not the free one.
    clock.Advance(24 * 3600);
    NewManager();
    wheel.Show(WheelState::Free, true, false);
    // The reset puts the stored count back to 0 but leaves the first-spin flag at 1, and that pair
    // gives Video instead of Free.
    EXPECT_EQ(manager->GetWheelState(), WheelState::Video);
    EXPECT_TRUE(wheel.FreeButton->interactable);
    EXPECT_TRUE(wheel.ImgVideo->IsActiveSelf());
}

TEST_F(LuckyWheelTest, AVideoNotPaidLeavesTheWheelIdleWithBothSpinsOffered) {
    using Ending = void (gametest::FakeAds::*)();
    struct Case {
        const char* name;
        Ending end;
    };
    for (Case c : {Case{"failed", &gametest::FakeAds::Fail},
                   Case{"closed early", &gametest::FakeAds::Close}}) {
        SCOPED_TRACE(c.name);
        data.SetFirstLuckyTrun(1);
        // Exactly one diamond spin's worth, so the later spin must bring the balance to 0 and an
        // unwanted charge would show.
        data.SetDiamond(LuckyWheelDialog::kSpinDiamonds);
        // Each ending counts its requests from zero.
        ads.videos.clear();
        LuckyWheelDialog& wheel = OpenWheel();
        const int landing = wheel.TrunIndex;
        // A copy, so it can still be compared if the dialog lays its segments out again.
        const std::vector<GoodsInfo> layout = wheel.Segments();

        Tap(wheel.FreeButton);
        ASSERT_EQ(ads.videos.size(), 1u);
        (ads.*c.end)();
        // Waits as long as a whole spin takes, so a wheel that started turning without payment
        // would be caught.
        Run(kUntilPrize);
        EXPECT_TRUE(Idle(wheel));
        EXPECT_EQ(wheel.TrunIndex, landing);
        EXPECT_EQ(wheel.WheeelPart->rotation, LuckyWheelDialog::kRestRotation);
        ASSERT_EQ(wheel.Segments().size(), layout.size());
        for (size_t i = 0; i < layout.size(); ++i) {
            EXPECT_EQ(wheel.Segments()[i].GoodsNum, layout[i].GoodsNum);
        }
        EXPECT_EQ(StoredState(), 0);
        EXPECT_EQ(data.Diamond(), LuckyWheelDialog::kSpinDiamonds);

        // Another video may be asked for, and the diamond spin turns the wheel.
        Tap(wheel.FreeButton);
        EXPECT_EQ(ads.videos.size(), 2u);
        // Ends the second video first, so the diamond spin starts with no request pending.
        ads.Close();
        Tap(wheel.SpinButton);
        EXPECT_TRUE(wheel.IsSpinning());
        EXPECT_EQ(data.Diamond(), 0);
        Run(kUntilPrize);
        ExpectPrizeShown(wheel);
        // Closing is allowed while a prize is on display and not yet collected.
        Tap(wheel.CloseButton);
        EXPECT_FALSE(wheel.IsShown());
    }

    // No fill at all: idle too, and the next request still works.
    LuckyWheelDialog& wheel = OpenWheel();
    ads.ready = false;
    Tap(wheel.FreeButton);
    // Checked without running any time: a request that cannot be filled must leave the wheel idle
    // at once.
    EXPECT_TRUE(Idle(wheel));
    ads.ready = true;
    Tap(wheel.FreeButton);
    ads.Pay();
    EXPECT_TRUE(wheel.IsSpinning());
}

TEST_F(LuckyWheelTest, CloseRunsTheAutoHookOnlyForAWheelThatOpenedByItself) {
    for (bool bAuto : {false, true}) {
        int autoClosed = 0;
        LuckyWheelDialog& wheel = OpenWheel(bAuto);
        // The hook is set in both rounds, so a count of 0 means that it was not called and not
        // that it was missing.
        wheel.onAutoClosed = [&] { ++autoClosed; };
        Tap(wheel.CloseButton);
        EXPECT_FALSE(wheel.IsShown());
        EXPECT_EQ(autoClosed, bAuto ? 1 : 0);
    }
}

TEST_F(LuckyWheelTest, ScenarioOpenerTakesAnOptionalAuto) {
    RewardsFeature::RegisterOpeners();
    // An opener answers with an empty string on success and a usage text on a wrong argument.
    EXPECT_EQ(DialogOpeners::Open("LuckyWheelDialog", Scene(), {"later"}),
              "usage: dialog LuckyWheelDialog [auto]");
    EXPECT_EQ(DialogOpeners::Open("LuckyWheelDialog", Scene(), {"auto"}), "");
    EXPECT_TRUE(Dialog<LuckyWheelDialog>().IsShown());
    EXPECT_TRUE(Dialog<LuckyWheelDialog>().m_bAuto);
}

}  // namespace
}  // namespace manna
