/*
 * Checks when the Scheduler fires delayed and repeating calls, driving it with explicit game and
 * real time steps instead of a clock. Note builds a callback that appends a label to the shared
 * log, so comparing the log with a list checks both which calls ran and in what order. Calls are
 * tied to an owner, a node or an ActionScope, and several tests end that owner to see its calls
 * dropped. Large single steps put many due times into one Update, where ordering and cancelling
 * matter most.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "platform/Log.h"

namespace manna {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SchedulerTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so nodes that a test destroyed are freed while root
    // still exists.
    ~SchedulerTest() override { Node::CollectGarbage(); }

    // dt is game time and unscaledDt is real time; passing 0 for dt freezes the game while real
    // time goes on.
    void Frames(int count, float dt = kFrame, float unscaledDt = kFrame) {
        for (int i = 0; i < count; ++i) {
            scheduler.Update(dt, unscaledDt);
        }
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }

    Scheduler scheduler;
    Node root{"Root"};
    std::vector<std::string> log;
};

TEST_F(SchedulerTest, DelayFiresOnceInTheFrameThatReachesIt) {
    scheduler.Delay(root.Ref(), 0.5f, Note("half"));
    // 29 frames are about 0.483 s, short of 0.5. The 30th must reach it even though 1/60 is
    // rounded in float.
    Frames(29);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"half"}));
    Frames(60);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST_F(SchedulerTest, CallsDueInOneUpdateFireInDueOrderAcrossClocks) {
    // Time scale 2: one update of 1 s real time is 2 s of game time.
    scheduler.Delay(root.Ref(), 1.0f, Note("game 1.0 (real 0.5)"));
    scheduler.Delay(root.Ref(), 0.75f, Note("real 0.75"), true);
    scheduler.Delay(root.Ref(), 0.25f, Note("real 0.25"), true);
    scheduler.Delay(root.Ref(), 1.0f, Note("game 1.0, added later"));
    scheduler.Delay(root.Ref(), 1.9f, Note("game 1.9 (real 0.95)"));
    scheduler.Delay(root.Ref(), 2.5f, Note("game 2.5: next update"));
    // Game times are halved to compare them with real ones: 1.0 falls at 0.5 and 1.9 at 0.95,
    // either side of real 0.75. The two calls at game 1.0 tie and keep the order they were added
    // in.
    scheduler.Update(2.0f, 1.0f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"real 0.25", "game 1.0 (real 0.5)", "game 1.0, added later",
                                        "real 0.75", "game 1.9 (real 0.95)"}));
    EXPECT_EQ(scheduler.PendingCount(), 1u);
}

TEST_F(SchedulerTest, RepeatCatchesUpAndStopsAfterItsCount) {
    int ticks = 0;
    scheduler.Repeat(
        root.Ref(), 0.1f, [&] { ++ticks; }, 5);
    // Due times 0.1, 0.2 and 0.3 fit into 0.35 s. The next full second has room for ten more
    // ticks, but the count of 5 leaves two.
    scheduler.Update(0.35f, 0.35f);
    EXPECT_EQ(ticks, 3);
    scheduler.Update(1.0f, 1.0f);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(scheduler.PendingCount(), 0u);

    // Interleaved with a delay by due time, forever until cancelled.
    CallId forever = scheduler.Repeat(root.Ref(), 0.2f, Note("tick"));
    scheduler.Delay(root.Ref(), 0.3f, Note("delay"));
    scheduler.Update(0.5f, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "delay", "tick"}));
    // 600 frames are 10 s, or 50 ticks of 0.2 s. The next tick is 0.1 s away at this point, which
    // keeps the count clear of rounding at either end.
    Frames(600);
    scheduler.Cancel(forever);
    size_t seen = log.size();
    EXPECT_EQ(seen, 3u + 50u);
    Frames(60);
    EXPECT_EQ(log.size(), seen);
}

TEST_F(SchedulerTest, CallsAddedDuringUpdateWaitForTheNextOne) {
    scheduler.Delay(root.Ref(), 0.1f, [&] {
        log.push_back("outer");
        // Even a zero delay waits for the next Update; otherwise a callback that keeps
        // rescheduling itself this way would hold one Update forever.
        scheduler.Delay(root.Ref(), 0.0f, Note("inner"));
    });
    scheduler.Update(1.0f, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(scheduler.PendingCount(), 1u);
    scheduler.Update(0.0f, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(SchedulerTest, CancelledCallsNeverFireEvenWhenDueInTheSameUpdate) {
    CallId later = kNoCall;
    CallId repeat = kNoCall;
    // Captures the ids by reference because they are assigned further down. This call is due at
    // 0.1, before repeat at 0.15 and later at 0.2.
    scheduler.Delay(root.Ref(), 0.1f, [&] {
        log.push_back("first");
        scheduler.Cancel(later);
        scheduler.Cancel(repeat);
    });
    later = scheduler.Delay(root.Ref(), 0.2f, Note("later"));
    repeat = scheduler.Repeat(root.Ref(), 0.15f, Note("repeat"));
    CallId before = scheduler.Delay(root.Ref(), 0.05f, Note("cancelled before"));
    scheduler.Cancel(before);
    scheduler.Update(1.0f, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(SchedulerTest, OwnerGoneMeansNeverFires) {
    Node& dialog = root.CreateChild("Dialog");
    Node& button = dialog.CreateChild("Button");
    ActionScope scope;
    scheduler.Delay(dialog.Ref(), 0.1f, [&] {
        log.push_back("dialog closes");
        dialog.Destroy();  // takes the button with it
    });
    scheduler.Delay(button.Ref(), 0.2f, Note("button"));
    scheduler.Delay(scope, 0.2f, Note("scope"));
    scheduler.Repeat(scope, 0.05f, Note("scope repeat"));
    // Ends both calls tied to the scope so far, but the scope stays usable: the call added next
    // does fire.
    scope.Reset();
    scheduler.Delay(scope, 0.3f, Note("after reset"));
    scheduler.Update(1.0f, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog closes", "after reset"}));

    // Hidden owners still run their calls.
    log.clear();
    root.SetActive(false);
    scheduler.Delay(root.Ref(), 0.1f, Note("hidden"));
    // The scope has no calls left here, so this shows that cancelling one owner leaves root's call
    // alone.
    scheduler.CancelOwner(scope);
    scheduler.Update(1.0f, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"hidden"}));
}

// A controller whose delayed call belongs to its own scope.
class Pending : public Behaviour {
public:
    void Plan(Scheduler& scheduler, float seconds, std::function<void()> fn) {
        scheduler.Delay(scope, seconds, std::move(fn));
    }
};

TEST_F(SchedulerTest, DestroyingANodeStopsItsControllersCallsInTheSameFrame) {
    Node& dialog = root.CreateChild("Dialog");
    Pending& controller = dialog.Add<Pending>();
    controller.Plan(scheduler, 0.1f, Note("late"));
    dialog.Destroy();  // freed only at the end of the frame
    Frames(30);
    EXPECT_TRUE(log.empty());
    // Work asked of it after the destroy never runs either.
    controller.Plan(scheduler, 0.1f, Note("later"));
    Frames(30);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, FrozenGameTimeHoldsScaledCallsOnly) {
    scheduler.Delay(root.Ref(), 0.5f, Note("scaled"));
    scheduler.Delay(root.Ref(), 0.5f, Note("unscaled"), true);
    // One second of real time and none of game time, so the scaled call still needs its full 0.5
    // s, which the 30 frames below supply.
    Frames(60, 0.0f, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled"}));
    Frames(30, kFrame, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(SchedulerTest, NextDueInReportsTheEarliestPendingCall) {
    EXPECT_EQ(scheduler.NextDueIn(), std::nullopt);
    scheduler.Delay(root.Ref(), 2.0f, Note("a"));
    CallId soon = scheduler.Delay(root.Ref(), 0.5f, Note("b"), true);
    scheduler.Update(0.25f, 0.25f);
    ASSERT_TRUE(scheduler.NextDueIn().has_value());
    // After 0.25 s, b has 0.25 s left and a has 1.75 s, which becomes the answer once b is
    // cancelled.
    EXPECT_NEAR(*scheduler.NextDueIn(), 0.25f, 1e-5f);
    scheduler.Cancel(soon);
    EXPECT_NEAR(*scheduler.NextDueIn(), 1.75f, 1e-5f);
    EXPECT_EQ(scheduler.PendingCount(), 1u);
}

TEST_F(SchedulerTest, RefusesCallsThatCouldNeverRunProperly) {
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    ActionScope scope;
    OwnerRef gone = scope.Ref();
    scope.Reset();
    // The refusals cover a dead owner, an empty owner, a zero interval, which would never move the
    // due time on, and a zero count. Each logs one line.
    EXPECT_EQ(scheduler.Delay(gone, 0.1f, Note("x")), kNoCall);
    EXPECT_EQ(scheduler.Delay(OwnerRef{}, 0.1f, Note("x")), kNoCall);
    EXPECT_EQ(scheduler.Repeat(root.Ref(), 0.0f, Note("x")), kNoCall);
    EXPECT_EQ(scheduler.Repeat(root.Ref(), 0.1f, Note("x"), 0), kNoCall);
    Log::RemoveSink(sink);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

}  // namespace
}  // namespace manna
