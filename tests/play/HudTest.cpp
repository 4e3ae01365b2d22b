// The play screen's head-up parts: the countdown, the prop bar with its badges, the header and
// the right-answer rewards, each built from its own template.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "engine/Image.h"
#include "engine/LayoutLoader.h"
#include "engine/Particles.h"
#include "engine/Text.h"
#include "game/ads/FreeDiamondDialog.h"
#include "game/ads/RewardVideoDialog.h"
#include "game/core/GoldFly.h"
#include "game/core/RewardDialog.h"
#include "game/play/BtProp.h"
#include "game/play/GameHead.h"
#include "game/play/PropButtons.h"
#include "game/play/RightDiamond.h"
#include "game/play/TimeCount.h"
#include "play/PlayWorld.h"

namespace manna::playtest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// Each test builds one or two screen parts from their layouts under a canvas on the "Plain" scene,
// then drives them with simulated time, taps or direct calls. The results are read back from three
// sides: the nodes themselves, the stored player data, and the analytics journal or the recorded
// events. The constructor loads the scene before it creates the canvas, because Place() hangs each
// part under that node. Two recorders listen on the event system from the start, so tests that
// send several batches clear the payloads between steps.
class HudTest : public PlayWorld {
protected:
    HudTest() {
        Load("Plain");
        Canvas = &Scene().CreateChild("Canvas");
        Canvas->size = {kCanvasWidth, kCanvasHeight};
        EnumEventSystem::RegisterEvent(TaskEvent::TaskDone,
                                       EventListener::Bind(&tasks, &BusRecorder::On));
        EnumEventSystem::RegisterEvent(EnumEvent::PlayPause,
                                       EventListener::Bind(&pauses, &BusRecorder::On));
    }

    // Builds the template under the canvas and returns its controller.
    template <class T>
    T* Place(const char* layout) {
        // The loaded tree is moved into the canvas, so the returned controller pointer is only
        // borrowed and stays good while the canvas keeps the node.
        LayoutLoader::Result loaded = LayoutLoader::instance->Instantiate(layout);
        if (!loaded) {
            // ADD_FAILURE records the loader's message without leaving the function. The null
            // result then lets the caller's ASSERT_TRUE end the test before it uses the pointer.
            ADD_FAILURE() << loaded.error;
            return nullptr;
        }
        return Canvas->AddChild(std::move(loaded.root)).Get<T>();
    }

    // Frames of 1/60 s.
    void Frames(int n) { Run(static_cast<float>(n) * kFrame); }

    // Parameters of the analytics events of that name, in order.
    std::vector<nlohmann::json> Params(const std::string& name) const {
        // Copies the parameters in journal order, so a test can compare the whole list and catch a
        // missing, doubled or reordered entry.
        std::vector<nlohmann::json> found;
        for (const auto& e : journal.Entries()) {
            if (e.name == name) {
                found.push_back(e.params);
            }
        }
        return found;
    }

    // TaskDone sends whose kind is `kind`.
    int TaskDones(TaskKind kind) const {
        // The kind travels as an int in the payload's first place, so the enum is cast before it
        // is compared.
        return static_cast<int>(std::count_if(
            tasks.payloads.begin(), tasks.payloads.end(), [kind](const EventPayload& p) {
                return PayloadValue<int>(&p, 0, -1) == static_cast<int>(kind);
            }));
    }

    // A null node counts as not visible, and a hidden parent hides the node too. Tests that care
    // about the node's own switch alone use IsActiveSelf() instead.
    static bool Visible(const Node* node) { return node && node->IsActiveInHierarchy(); }

    // Borrowed from the scene, which holds the node as its child.
    Node* Canvas = nullptr;
    // The event system is given this member's address, so the recorder has to stay in place while
    // events are sent.
    BusRecorder tasks;
    BusRecorder pauses;
};

// The dial's two digits as "tens ones" sprite names.
std::string Digits(const TimeCount& timer) {
    // Both digits go into one string, so a single comparison covers the pair and a failure prints
    // the two names together.
    return timer.ImgTen->sprite + " " + timer.ImgOne->sprite;
}

// The dial shows the remaining seconds rounded up, so 30 stays for a full second and 1 stays until
// the last frame. The test counts frames rather than seconds to pin the exact frame on which the
// value changes and the time-out fires.
TEST_F(HudTest, CountdownReadsThirtyForItsFirstSecondAndTimesOutExactlyAtZero) {
    TimeCount* timer = Place<TimeCount>("TimeCount");
    ASSERT_TRUE(timer);
    EXPECT_EQ(Part<TimeCount>(), timer);
    int timeOuts = 0;
    timer->onTimeOut = [&] { ++timeOuts; };
    ASSERT_FLOAT_EQ(data.Deadline, 30);

    // With the 0.25 s delay and the 0.6 s entrance the time starts at about 0.85 s, so the 0.8 s
    // run below stops just before it.
    timer->Show(0.25f);
    EXPECT_EQ(Digits(*timer), "digits/edge_3.svg digits/edge_0.svg");
    EXPECT_FLOAT_EQ(timer->ImgLoading->fill, 1);
    // The dial pops in (0.25 s delay, 0.6 s) before the time runs.
    Run(0.8f);
    EXPECT_FALSE(timer->m_bRunning);
    EXPECT_FLOAT_EQ(timer->LeftTime, 30);
    int entrance = 0;
    // Steps one frame at a time to find the frame on which counting starts. The limit of 30 frames
    // makes a timer that never starts fail at the next assertion instead of looping forever.
    while (!timer->m_bRunning && entrance < 30) {
        Frames(1);
        ++entrance;
    }
    ASSERT_TRUE(timer->m_bRunning);
    EXPECT_FLOAT_EQ(timer->GetNode()->scale.x, 1);
    // The frame that ends the entrance already counts.
    int ticks = timer->LeftTime < 30 ? 1 : 0;

    // A frame already counted by the entrance is taken off, so 59 frames have elapsed here: 30 -
    // 59/60 is about 29.02, still shown as 30.
    Frames(59 - ticks);
    EXPECT_EQ(timer->DisplayedValue(), 30);
    // The dial uses the "run" digits while time passes and the "edge" digits at the full value and
    // at zero.
    EXPECT_EQ(Digits(*timer), "digits/run_3.svg digits/run_0.svg");
    // Now 61 frames have elapsed: 30 - 61/60 is about 28.98, which rounds up to 29.
    Frames(2);
    EXPECT_EQ(timer->DisplayedValue(), 29);
    EXPECT_FLOAT_EQ(timer->ImgLoading->fill, timer->LeftTime / 30);

    // 1800 frames of 1/60 s are the 30 s: the 1799th leaves one frame, the 1800th ends it.
    Frames(1799 - 61);
    EXPECT_EQ(timeOuts, 0);
    EXPECT_TRUE(timer->m_bRunning);
    EXPECT_EQ(timer->DisplayedValue(), 1);
    Frames(1);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_FALSE(timer->m_bRunning);
    EXPECT_FLOAT_EQ(timer->LeftTime, 0);
    EXPECT_EQ(timer->ShowTime, 0);
    EXPECT_EQ(Digits(*timer), "digits/edge_0.svg digits/edge_0.svg");
    EXPECT_FLOAT_EQ(timer->ImgLoading->fill, 0);
    // Two more seconds after the end show that the time-out callback is not repeated.
    Run(2);
    EXPECT_EQ(timeOuts, 1);
}

TEST_F(HudTest, CountdownHoldsWhileStopped) {
    TimeCount* timer = Place<TimeCount>("TimeCount");
    ASSERT_TRUE(timer);
    timer->Show(0);
    // Without a delay the entrance takes 0.6 s, so about one second of the 30 has been used by the
    // end of this run.
    Run(1.6f);
    float left = timer->LeftTime;
    ASSERT_LT(left, 30);
    timer->SetTimeStatus(false);
    // Three seconds pass while stopped and must not be charged later: after the restart one second
    // of running takes off one second, not four.
    Run(3);
    EXPECT_FLOAT_EQ(timer->LeftTime, left);
    timer->SetTimeStatus(true);
    Run(1);
    EXPECT_NEAR(timer->LeftTime, left - 1, 1e-3f);
}

// Five different ways of ending the urgent state run through the same steps. Each must drop the
// urgency within one frame and bring the colour and scale back to rest within the following
// second.
TEST_F(HudTest, CountdownTurnsRedAndPulsesInItsLastFiveSecondsUntilTheQuestionStops) {
    TimeCount* timer = Place<TimeCount>("TimeCount");
    ASSERT_TRUE(timer);
    // One prop in stock lets the "time added" case pay for its extra time.
    data.SetPropTime(1);
    // Calm means not urgent, digit and ring both plain white, and the dial at its normal size.
    auto calm = [&] {
        return !timer->IsUrgent() && timer->ImgOne->color == Color{255, 255, 255, 255} &&
               timer->ImgLoading->color == timer->ImgOne->color &&
               timer->GetNode()->scale.x == 1.0f;
    };
    struct Case {
        const char* name;
        std::function<void()> stop;
    };
    for (const Case& c : {Case{"answered", [&] { timer->SetTimeStatus(false); }},
                          Case{"paused", [&] { timer->SetPaused(true); }},
                          Case{"held by a dialog", [&] { timer->isHeld = [] { return true; }; }},
                          Case{"time added", [&] { timer->AddTime(nullptr); }},
                          Case{"next question", [&] { timer->Show(0.25f); }}}) {
        SCOPED_TRACE(c.name);
        // Undoes what the "paused" and "held by a dialog" cases leave behind. Without these two
        // resets the next case would never reach its countdown.
        timer->SetPaused(false);
        timer->isHeld = nullptr;
        timer->Show(0);
        // Covers the 0.6 s entrance, so the timer is counting before its value is overwritten.
        Run(0.7f);
        ASSERT_TRUE(timer->IsCounting());
        // Jumps close to the limit instead of running 25 s. After 0.1 s the value is 5.1, shown as
        // 6 and still calm; after another 0.15 s it is 4.95, shown as 5 and urgent.
        timer->LeftTime = 5.2f;
        Run(0.1f);
        EXPECT_TRUE(calm()) << "6 is still shown";
        Run(0.15f);
        EXPECT_EQ(timer->DisplayedValue(), 5);
        EXPECT_TRUE(timer->IsUrgent());
        EXPECT_NE(timer->ImgOne->color, (Color{255, 255, 255, 255}));
        EXPECT_EQ(timer->ImgTen->color, timer->ImgOne->color);
        EXPECT_GT(timer->GetNode()->scale.x, 1.0f) << "a pulse on the new second";
        // The value is now about 4.45 and still shows 5, so no new pulse may have started and the
        // scale must be back at 1.
        Run(0.5f);
        EXPECT_FLOAT_EQ(timer->GetNode()->scale.x, 1.0f) << "one pulse per second";
        c.stop();
        Frames(1);
        EXPECT_FALSE(timer->IsUrgent());
        Run(1.0f);
        EXPECT_TRUE(calm());
    }
}

// A prop in stock is used before any diamonds, and diamonds are taken only when there are at least
// 20. A refused purchase must leave the timer, both balances, the callback and the log untouched.
TEST_F(HudTest, ExtraTimeUsesStockThenDiamondsAndAddsTwentySecondsWithAFullBar) {
    TimeCount* timer = Place<TimeCount>("TimeCount");
    ASSERT_TRUE(timer);
    ASSERT_EQ(data.PropTimeCost, 20);
    struct Case {
        const char* name;
        int stock, diamonds;
        bool paid;
        int wantStock, wantDiamonds;
    };
    // The diamond cases sit on both sides of the price: 25 leaves 5, exactly 20 leaves 0, and 19
    // is refused and stays 19.
    for (Case c :
         {Case{"stock first", 1, 0, true, 0, 0}, Case{"stock before diamonds", 2, 50, true, 1, 50},
          Case{"diamonds", 0, 25, true, 0, 5}, Case{"exact price", 0, 20, true, 0, 0},
          Case{"neither", 0, 19, false, 0, 19}}) {
        SCOPED_TRACE(c.name);
        data.SetPropTime(c.stock);
        data.SetDiamond(c.diamonds);
        journal.Clear();
        tasks.payloads.clear();
        // Puts the timer in a known late state without playing through it. After a purchase 3.5 +
        // 20 = 23.5 becomes both the time left and the full time, so the bar reads 23.5/23.5,
        // which is 1.
        timer->FullTime = 30;
        timer->LeftTime = 3.5f;
        timer->ImgLoading->fill = 3.5f / 30;
        int ended = 0;

        // The callback runs before AddTime() returns when the purchase succeeds, and not at all
        // when it is refused.
        timer->AddTime([&] { ++ended; });

        EXPECT_EQ(data.PropTime(), c.wantStock);
        EXPECT_EQ(data.Diamond(), c.wantDiamonds);
        EXPECT_EQ(ended, c.paid ? 1 : 0);
        EXPECT_EQ(TaskDones(TaskKind::NormalUseProp), c.paid ? 1 : 0);
        if (c.paid) {
            EXPECT_FLOAT_EQ(timer->LeftTime, 23.5f);
            EXPECT_FLOAT_EQ(timer->FullTime, 23.5f);
            EXPECT_FLOAT_EQ(timer->ImgLoading->fill, 1);
        } else {
            EXPECT_FLOAT_EQ(timer->LeftTime, 3.5f);
            EXPECT_FLOAT_EQ(timer->FullTime, 30);
        }
        // The expected log follows from the case: a drop in stock costs one of item 1001, a
        // payment without such a drop costs 20 of item 2001, and a refusal logs nothing.
        std::vector<nlohmann::json> costs;
        if (c.wantStock < c.stock) {
            costs.push_back({{"1001", "1"}});
        } else if (c.paid) {
            costs.push_back({{"2001", "20"}});
        }
        EXPECT_EQ(Params("asset:cost"), costs);
    }
}

// An owned prop shows its count and no price. With none owned the price appears, and the video
// badge joins it only if the diamonds do not cover the price and videos are left: at 30 diamonds
// it is absent, at 29 it reads "AD-3".
TEST_F(HudTest, PropBadgesShowCountPriceOrTheVideoAllowance) {
    PropButtons* bar = Place<PropButtons>("PropButtons");
    ASSERT_TRUE(bar);
    ASSERT_EQ(data.PropHintCost, 30);
    struct Case {
        const char* name;
        int owned, diamonds, drops;
        bool count, price;
        const char* ad;  // null = no allowance badge
    };
    for (Case c : {Case{"owned", 2, 0, 3, true, false, nullptr},
                   Case{"affordable", 0, 30, 3, false, true, nullptr},
                   Case{"short of diamonds", 0, 29, 3, false, true, "AD-3"},
                   Case{"last video", 0, 0, 1, false, true, "AD-1"},
                   Case{"allowance used up", 0, 0, 0, false, true, nullptr}}) {
        SCOPED_TRACE(c.name);
        data.SetPropHint(c.owned);
        data.SetDiamond(c.diamonds);
        ads.hintDrops = c.drops;
        // Every button refreshes when props change.
        EnumEventSystem::SendEvent(EnumEvent::Prop);
        BtProp* hint = bar->BtPropHint;
        EXPECT_EQ(Visible(hint->ImgCount), c.count);
        EXPECT_EQ(Visible(hint->ImgCost), c.price);
        EXPECT_EQ(Visible(hint->AdTipsPart), c.ad != nullptr);
        // The texts are kept up to date even while their badge is hidden, so both are checked in
        // each case.
        EXPECT_EQ(hint->TextCount->text, std::to_string(c.owned));
        EXPECT_EQ(hint->TextCost->text, "30");
        if (c.ad) {
            EXPECT_EQ(hint->DropAdText->text, c.ad);
        }
    }
    // The delete button reads its own stock and price; extra time has no video to offer.
    data.SetPropDeleteAnswer(0);
    data.SetPropTime(0);
    data.SetDiamond(0);
    ads.deleteDrops = 2;
    EnumEventSystem::SendEvent(EnumEvent::Prop);
    EXPECT_EQ(bar->BtPropDelete->TextCost->text, "20");
    EXPECT_EQ(bar->BtPropDelete->DropAdText->text, "AD-2");
    // The extra-time button is itself hidden in this bar, so Visible() would be false whatever the
    // badge did. The badge's own switch is what has to be checked.
    EXPECT_FALSE(bar->BtPropTime->AdTipsPart->IsActiveSelf());
}

TEST_F(HudTest, PropBarOffersHintDeleteAndVideoAndSlidesIn) {
    PropButtons* bar = Place<PropButtons>("PropButtons");
    ASSERT_TRUE(bar);
    EXPECT_EQ(Part<PropButtons>(), bar);
    EXPECT_FALSE(Visible(bar->BtPropTime->GetNode()));
    EXPECT_TRUE(Visible(bar->BtTheme->GetNode()));
    EXPECT_FALSE(Visible(bar->BtCollect->GetNode()));
    EXPECT_TRUE(Visible(bar->BtPropHint->GetNode()));
    EXPECT_TRUE(Visible(bar->BtPropDelete->GetNode()));
    EXPECT_TRUE(Visible(bar->BtAd->GetNode()));
    EXPECT_TRUE(Visible(bar->FaithButton->GetNode()));
    EXPECT_FALSE(bar->FaithButton->interactable);
    EXPECT_EQ(bar->AdFreeText->text, "Free");
    // These ids tie each button to its prop; 1001 is also the key under which used extra time is
    // logged.
    EXPECT_EQ(bar->BtPropTime->m_type, 1001);
    EXPECT_EQ(bar->BtPropHint->m_type, 1002);
    EXPECT_EQ(bar->BtPropDelete->m_type, 1004);

    // The resting places are read before Show(), because Show() moves the parts aside before they
    // slide in.
    Vec2 hintHome = bar->BtPropHint->GetNode()->position;
    Vec2 faithHome = bar->FaithButtom->position;
    bar->Show(0.3f);
    // Still inside the 0.3 s delay, so the parts wait to the right of their places, the hint by
    // 100 and the faith part by 135. At 0.6 s in total they must be home exactly.
    Run(0.25f);
    EXPECT_FLOAT_EQ(bar->BtPropHint->GetNode()->position.x, hintHome.x + 100);
    EXPECT_FLOAT_EQ(bar->FaithButtom->position.x, faithHome.x + 135);
    Run(0.35f);
    EXPECT_EQ(bar->BtPropHint->GetNode()->position, hintHome);
    EXPECT_EQ(bar->FaithButtom->position, faithHome);

    Tap(bar->BtPropHint->BtSelf);
    Tap(bar->BtPropDelete->BtSelf);
    EXPECT_THAT(Events(), Contains("level:click:hint"));
    EXPECT_THAT(Events(), Contains("level:click:deleteAnswer"));
    EXPECT_TRUE(bar->BtPropHint->Particle->IsAnimating());
}

// The first element of each PlayPause sent.
std::vector<int> PauseValues(const BusRecorder& pauses) {
    // In these values 1 stops play and 0 lets it run again, so the list shows the order of stops
    // and resumes.
    std::vector<int> values;
    for (const EventPayload& p : pauses.payloads) {
        values.push_back(PayloadValue<int>(&p, 0, -1));
    }
    return values;
}

// The first tap opens an offer dialog and later ones go straight to the video. Play must stay
// stopped from the start of the video until the reward is collected, with no resume in between.
TEST_F(HudTest, FreeDiamondVideoOffersTheDialogFirstThenPaysFiftyThroughTheRewardDialog) {
    PropButtons* bar = Place<PropButtons>("PropButtons");
    ASSERT_TRUE(bar);
    data.SetDiamond(0);

    // Not declined yet: the offer dialog, no video.
    data.SetIsShowVideoDialog(false);
    Tap(bar->BtAd);
    EXPECT_THAT(Events(), Contains("level:word:video"));
    EXPECT_TRUE(Dialog<FreeDiamondDialog>().IsShown());
    EXPECT_TRUE(ads.videos.empty());
    Dialog<FreeDiamondDialog>().Hide();
    // Drops whatever the offer dialog sent, so the lists below hold only what the video and the
    // reward dialog send.
    pauses.payloads.clear();

    // Afterwards: play stops and the video plays; watched, the reward dialog pays 50 and
    // resumes play when collected.
    data.SetIsShowVideoDialog(true);
    bar->OnClickBtAd();
    EXPECT_THAT(ads.videos, ElementsAre(VideoType::Changzhu));
    EXPECT_THAT(PauseValues(pauses), ElementsAre(1));
    ads.Pay();
    RewardDialog& reward = Dialog<RewardDialog>();
    EXPECT_TRUE(reward.IsShown());
    // The 50 diamonds are already stored when the reward dialog appears; collecting them only
    // plays the flight and resumes play.
    EXPECT_EQ(data.Diamond(), 50);
    EXPECT_EQ(reward.TextDiamondCount->text, "x50");
    EXPECT_THAT(PauseValues(pauses), ElementsAre(1, 1)) << "the reward dialog holds play too";
    Run(0.8f);
    reward.OnClickBtClose();
    Run(1.0f);  // the diamonds fly home
    EXPECT_THAT(PauseValues(pauses), ElementsAre(1, 1, 0));

    // A video that fails or is closed early pays nothing and resumes play.
    for (auto end : {&FakeAds::Fail, &FakeAds::Close}) {
        pauses.payloads.clear();
        bar->OnClickBtAd();
        (ads.*end)();
        EXPECT_EQ(data.Diamond(), 50);
        EXPECT_THAT(PauseValues(pauses), ElementsAre(1, 0));
    }
}

TEST_F(HudTest, HeaderSlidesInShowsLevelAndBalanceAndAnswersItsButtons) {
    data.SetDiamond(37);
    GameHead* head = Place<GameHead>("GameHead");
    ASSERT_TRUE(head);
    EXPECT_EQ(Part<GameHead>(), head);
    // The same part must also be found through the HeaderView type, so code that knows only that
    // type reaches this header.
    EXPECT_EQ(Part<HeaderView>(), head);
    // RightDiamond looks its flight target up by this path, so moving the icon in the header
    // layout without changing the path breaks the reward.
    EXPECT_EQ(Scene().FindPath(RightDiamond::kHeaderDiamondPath), head->Diamond);
    // At the top of the canvas, waiting above it.
    EXPECT_FLOAT_EQ(head->GetNode()->position.y, kCanvasHeight / 2 - 60);
    EXPECT_FLOAT_EQ(head->Container->position.y, 120);
    EXPECT_EQ(head->TextDiamond->text, "37");

    head->Show();
    // The buttons are off while the header slides in and come back once it rests.
    EXPECT_FALSE(head->BtSetting->interactable);
    Run(0.55f);
    EXPECT_FLOAT_EQ(head->Container->position.y, 0);
    EXPECT_TRUE(head->BtSetting->interactable);
    EXPECT_TRUE(head->BtDiamond->interactable);

    // Levels are numbered across chapters of four: chapter 2, level 3 gives 4 + 3 = 7.
    SetCursor(2, 3);
    head->SetLevel();
    EXPECT_EQ(head->TextLevel->text, "Level 7");
    data.SetDiamond(40);
    BusRecorder props;
    EnumEventSystem::RegisterEvent(EnumEvent::Prop, EventListener::Bind(&props, &BusRecorder::On));
    // Init() reads the balance again and sends one Prop event, so the other parts refresh with it.
    head->Init();
    EXPECT_EQ(head->TextDiamond->text, "40");
    EXPECT_EQ(props.payloads.size(), 1u);

    int settings = 0;
    head->openSettings = [&] { ++settings; };
    Tap(head->BtSetting);
    EXPECT_EQ(settings, 1);
    EXPECT_THAT(Events(), Contains("level:click:pause"));
    Tap(head->BtDiamond);
    EXPECT_TRUE(Dialog<RewardVideoDialog>().IsShown());
    Dialog<RewardVideoDialog>().Hide();

    head->Hide();
    Run(0.55f);
    EXPECT_FLOAT_EQ(head->Container->position.y, 120);
}

// The payment and its picture are separate: the balance and the log change inside Show(), while
// the header keeps its old number until the diamonds arrive.
TEST_F(HudTest, RightAnswerPaysTwoDiamondsAtOnceAndFliesThemToTheHeader) {
    data.SetDiamond(10);
    GameHead* head = Place<GameHead>("GameHead");
    RightDiamond* reward = Place<RightDiamond>("RightDiamond");
    ASSERT_TRUE(head && reward);
    head->Show();
    // Lets the header finish its slide, so the icon is at its final place before the diamonds aim
    // at it.
    Run(0.6f);
    journal.Clear();

    Vec2 answer{0.5f, -2.0f};
    reward->Show(answer);
    EXPECT_EQ(data.Diamond(), 12);
    EXPECT_THAT(Params("asset:add"), ElementsAre(nlohmann::json{{"2001", "2"}}));
    EXPECT_EQ(head->TextDiamond->text, "10");  // the header counts when the fly lands

    // The "+2" rises from just above the answer, fading in and out.
    Run(0.4f);
    EXPECT_NEAR(reward->DiamondLabel->WorldPosition().y, answer.y + 0.4f, 1e-4f);
    EXPECT_GT(reward->Container->alpha, 0.9f);
    EXPECT_TRUE(reward->m_goldFly->IsFlying());
    // Diamond 0 is at the header's icon 0.4 s into the fly.
    Run(0.5f);
    Vec2 gold = reward->m_goldFly->Golds[0]->WorldPosition();
    Vec2 icon = head->Diamond->WorldPosition();
    EXPECT_NEAR(gold.x, icon.x, 0.02f);
    EXPECT_NEAR(gold.y, icon.y, 0.02f);
    EXPECT_FLOAT_EQ(reward->Container->alpha, 0);
    Run(0.5f);
    EXPECT_EQ(head->TextDiamond->text, "12");
    EXPECT_FALSE(reward->m_goldFly->GetNode()->IsActiveSelf());
    // The landing updates the header's text alone: the balance is still 12 and the log still has
    // one entry, so nothing is paid twice.
    EXPECT_EQ(data.Diamond(), 12);
    EXPECT_EQ(Params("asset:add").size(), 1u);
}

TEST_F(HudTest, FaithRewardFliesToTheFaithButtonAndPulsesIt) {
    PropButtons* bar = Place<PropButtons>("PropButtons");
    RightDiamond* reward = Place<RightDiamond>("RightDiamond");
    ASSERT_TRUE(bar && reward);
    // Moves the bar well below the answer, so the flight has a real distance to cover.
    bar->GetNode()->position = {0, -520};
    Node* faith = reward->m_faithObject;
    Node* button = bar->FaithButton->GetNode();
    Vec2 answer{0, 1};

    reward->ShowFaith(answer);
    EXPECT_TRUE(Visible(faith));
    EXPECT_EQ(reward->TextFaith->text, "+5");
    EXPECT_EQ(faith->WorldPosition(), answer);
    Run(0.25f);
    EXPECT_NEAR(faith->scale.x, 1.2f, 0.02f);
    // Straight at the button, at an even pace: half way at 0.4 s, there at 0.8 s.
    Run(0.15f);
    // 0.25 + 0.15 = 0.4 s have passed, half of the 0.8 s flight, so the expected point is the
    // middle of the line from the answer to the button.
    Vec2 target = button->WorldPosition();
    Vec2 half = answer + (target - answer) * 0.5f;
    EXPECT_NEAR(faith->WorldPosition().x, half.x, 0.02f);
    EXPECT_NEAR(faith->WorldPosition().y, half.y, 0.02f);
    // At 0.85 s the flight is over and the flying part is hidden. The button's pulse follows: near
    // its 1.2 peak at 1.05 s and back to 1 by 1.35 s.
    Run(0.45f);
    EXPECT_FALSE(Visible(faith));
    Run(0.2f);
    EXPECT_NEAR(button->scale.x, 1.2f, 0.02f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(button->scale.x, 1);
}

}  // namespace
}  // namespace manna::playtest
