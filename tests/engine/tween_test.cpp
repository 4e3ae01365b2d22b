/*
 * Checks the easing curves and the TweenSystem that plays single tweens and sequences. Tests
 * describe a Tween or Sequence, hand it to Play, step time by hand and then compare node
 * properties, callback order and the number of active tweens with values worked out from the
 * timeline. Describing a tween changes nothing on its node; start values are read when it starts,
 * and changes arrive through Update or a finishing Kill. Many tests use one big step on purpose,
 * because callbacks, loops and dead owners must then be handled inside a single Update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Easing.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "platform/Log.h"

namespace manna {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public ::testing::Test {
protected:
    // box refers to a child of root, so root has to stay declared before it: members are built in
    // declaration order.
    TweenTest() : box(root.CreateChild("Box")) {}
    // Frees nodes that a test destroyed while root and the tween system still exist.
    ~TweenTest() override { Node::CollectGarbage(); }

    // Advances in frames of 1/60 s; returns the number of frames run.
    int Run(float seconds, float frame = kFrame) {
        int frames = 0;
        // The small tolerance keeps rounding in t from adding a frame, so 0.5 s gives 30 frames. A
        // time that is no whole number of frames is rounded up.
        for (float t = 0; t < seconds - 1e-5f; t += frame, ++frames) {
            tweens.Update(frame, frame);
        }
        return frames;
    }

    TweenSystem tweens;
    Node root{"Root"};
    Node& box;
    std::vector<std::string> log;
};

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndRoundTripsItsName) {
    // Relies on the Ease values running without gaps from 0 to OutElastic; a curve added after
    // OutElastic would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::OutElastic); ++i) {
        auto ease = static_cast<Ease>(i);
        std::string name(Easing::Name(ease));
        SCOPED_TRACE(name);
        // Compared exactly, without tolerance, so that a finished tween lands on its target and
        // not just near it. Input outside 0 to 1 is clamped to the same two ends.
        EXPECT_EQ(Easing::Apply(ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Apply(ease, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Apply(ease, -3.0f), 0.0f);
        EXPECT_EQ(Easing::Apply(ease, 7.0f), 1.0f);
        EXPECT_EQ(Easing::FromName(name), ease);
    }
    // Names match whatever their case, but a trailing space or an empty name gives no result.
    EXPECT_EQ(Easing::FromName("OUTQUINT"), Ease::OutQuint);
    EXPECT_EQ(Easing::FromName("outquint "), std::nullopt);
    EXPECT_EQ(Easing::FromName(""), std::nullopt);
}

TEST(EasingTest, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the usual formulas. InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375,
    // OutSine at 1/3 is the sine of 30 degrees, and InExpo at 0.5 is 2^-5 = 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},           {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},         {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},       {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 1.0f / 3.0f, 0.5f},   {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Easing::Apply(c.ease, c.t), c.expected, 1e-5f);
    }
    // Back dips below the start, OutBack and OutElastic overshoot the end.
    EXPECT_LT(Easing::Apply(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Easing::Apply(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(Easing::Apply(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_LT(Easing::Apply(Ease::InOutBack, 0.1f), 0.0f);
    EXPECT_GT(Easing::Apply(Ease::InOutBack, 0.9f), 1.0f);
}

// Every property factory: halfway and at the end, on a node whose parent is offset and
// scaled so world and local coordinates differ.
TEST_F(TweenTest, EachPropertyMovesFromItsStartToItsTarget) {
    // One row per factory: make describes a one-second tween for the node, and read samples the
    // property as a list of floats, so one loop can compare values of one, two or four components.
    struct Case {
        std::string name;
        std::function<Tween(NodeHandle)> make;
        std::function<std::vector<float>(Node&)> read;
        std::vector<float> half;
        std::vector<float> end;
    };
    auto vec = [](Vec2 v) { return std::vector<float>{v.x, v.y}; };
    auto rgba = [](Color c) {
        return std::vector<float>{float(c.r), float(c.g), float(c.b), float(c.a)};
    };
    const std::vector<Case> cases = {
        {"MoveTo",
         [](NodeHandle h) {
             // The node starts at world (1, 1), so halfway to (3, -1) is (2, 0). Writing world
             // values straight into the local position would fail here, since the parent is offset
             // and scaled.
             return Tween::MoveTo(h, {3, -1}, 1);
         },
         [&](Node& n) { return vec(n.WorldPosition()); },
         {2, 0},
         {3, -1}},
        {"MoveBy",
         [](NodeHandle h) {
             // An offset in world units: (1, 1) plus (2, -2) gives the same end point as the
             // MoveTo row.
             return Tween::MoveBy(h, {2, -2}, 1);
         },
         [&](Node& n) { return vec(n.WorldPosition()); },
         {2, 0},
         {3, -1}},
        {"LocalMoveTo",
         [](NodeHandle h) {
             // Works in the parent's coordinates, from (0, 50) to (100, 40), which passes (50,
             // 45).
             return Tween::LocalMoveTo(h, {100, 40}, 1);
         },
         [&](Node& n) { return vec(n.position); },
         {50, 45},
         {100, 40}},
        {"ScaleTo",
         [](NodeHandle h) {
             return Tween::ScaleTo(h, Vec2{3, 0}, 1);
         },
         [&](Node& n) { return vec(n.scale); },
         {2, 0.5f},
         {3, 0}},
        {"ScaleToUniform",
         [](NodeHandle h) { return Tween::ScaleTo(h, 2.0f, 1); },
         [&](Node& n) { return vec(n.scale); },
         {1.5f, 1.5f},
         {2, 2}},
        {"RotateTo",
         [](NodeHandle h) { return Tween::RotateTo(h, -90, 1); },
         [](Node& n) { return std::vector<float>{n.rotation}; },
         {-45},
         {-90}},
        {"FlipTo",
         [](NodeHandle h) { return Tween::FlipTo(h, 180, 1); },
         [](Node& n) { return std::vector<float>{n.flip}; },
         {90},
         {180}},
        {"FadeTo",
         [](NodeHandle h) { return Tween::FadeTo(h, 0, 1); },
         [](Node& n) { return std::vector<float>{n.alpha}; },
         {0.5f},
         {0}},
        {"FillTo",
         [](NodeHandle h) { return Tween::FillTo(h, 0.5f, 1); },
         [](Node& n) { return std::vector<float>{n.Get<Image>()->fill}; },
         {0.75f},
         {0.5f}},
        {"SizeTo",
         [](NodeHandle h) {
             return Tween::SizeTo(h, {200, 0}, 1);
         },
         [&](Node& n) { return vec(n.size); },
         {150, 50},
         {200, 0}},
        {"ColorToImage",
         [](NodeHandle h) {
             // The channels start at 255, so red is 127.5 at the halfway point. The expected 128
             // shows that channels are rounded, not cut off.
             return Tween::ColorTo(h, {0, 55, 255, 0}, 1);
         },
         [&](Node& n) { return rgba(n.Get<Image>()->color); },
         {128, 155, 255, 128},
         {0, 55, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh parent and node for each row, so no property left over from an earlier tween can
        // affect the next.
        Node parent("Parent");
        parent.position = {100, 0};
        parent.scale = {2, 2};
        Node& node = parent.CreateChild("Node");
        node.position = {0, 50};  // world (1, 1)
        node.Add<Image>();
        ASSERT_NE(tweens.Play(c.make(node.Handle())), kNoTween);
        Run(0.5f);
        auto half = c.read(node);
        ASSERT_EQ(half.size(), c.half.size());
        for (size_t i = 0; i < half.size(); ++i) {
            EXPECT_NEAR(half[i], c.half[i], 1e-3f) << "component " << i;
        }
        // Brings the total to 1.1 s, past the one-second duration. The end value must hold after
        // the overrun, and the finished tween must have left the system.
        Run(0.6f);
        auto end = c.read(node);
        for (size_t i = 0; i < end.size(); ++i) {
            EXPECT_NEAR(end[i], c.end[i], 1e-4f) << "component " << i;
        }
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, ColorFallsBackToTextAndValueFeedsItsSetter) {
    // box gets a Text and no Image, so ColorTo has to fall back to the text's colour.
    auto& text = box.Add<Text>();
    text.color = {0, 0, 0, 255};
    float counter = -1;
    tweens.Play(Tween::ColorTo(box.Handle(), {200, 100, 50, 255}, 1));
    tweens.Play(
        Tween::Value(box.Handle(), 10, 20, 1, [&](float v) { counter = v; }).SetEase(Ease::InQuad));
    Run(0.5f);
    EXPECT_EQ(text.color, (Color{100, 50, 25, 255}));
    // InQuad turns 0.5 into 0.25, and 10 + 0.25 * 10 = 12.5.
    EXPECT_NEAR(counter, 12.5f, 1e-3f);
    Run(0.5f);
    EXPECT_EQ(text.color, (Color{200, 100, 50, 255}));
    EXPECT_FLOAT_EQ(counter, 20.0f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsNotWhenDescribed) {
    Tween t = Tween::LocalMoveTo(box.Handle(), {100, 0}, 1).SetDelay(0.5f);
    box.position = {-100, 0};  // before Play
    tweens.Play(t);
    Run(0.25f);
    box.position = {50, 0};  // during the delay: this is the start
    // The first 0.25 s uses up the delay and the rest is half the move: from 50 to 100 that is 75.
    // A start read at Play, from -100, would give 0.
    Run(0.25f + 0.5f);
    EXPECT_NEAR(box.position.x, 75, 1e-3f);

    // An explicit start wins over the node's value; Back overshoots past the target.
    tweens.Play(
        Tween::LocalMoveTo(box.Handle(), {100, 0}, 1).From(Vec2{0, 0}).SetEase(Ease::OutBack));
    // A step of no length still starts the tween and applies its start. The tween above has 0.5 s
    // left, so 0 here also needs the later tween's value to stand over the earlier one's.
    tweens.Update(0, 0);
    EXPECT_FLOAT_EQ(box.position.x, 0);
    // The earlier tween runs out after 0.5 s, so the final value comes from OutBack, which is near
    // 1.08 at 0.7, putting x at about 108.
    Run(0.7f);
    EXPECT_GT(box.position.x, 100);
}

TEST_F(TweenTest, PathMovesAtConstantSpeedThroughThePoints) {
    box.SetWorldPosition({0, 0});
    // The path begins at the node's own position, (0, 0): 3 units to the first point and 1 to the
    // second, at 4 units per second.
    tweens.Play(Tween::PathThrough(box.Handle(), {{3, 0}, {3, 1}}, 1));  // length 4
    struct Sample {
        float advance;
        Vec2 expected;
    };
    // The advances add up. 0.5 s covers 2 units, 0.875 s covers 3.5 units and so lies half a unit
    // up the second leg, and 1.075 s is past the end and stays on the last point.
    for (Sample s : {Sample{0.5f, {2, 0}}, Sample{0.375f, {3, 0.5f}}, Sample{0.2f, {3, 1}}}) {
        tweens.Update(s.advance, s.advance);
        EXPECT_NEAR(box.WorldPosition().x, s.expected.x, 1e-3f);
        EXPECT_NEAR(box.WorldPosition().y, s.expected.y, 1e-3f);
    }
}

TEST_F(TweenTest, LeftOverTimeCarriesIntoTheNextStep) {
    // Moved on before each Update, so a callback records the time at the end of the frame that
    // fired it.
    double clock = 0;
    std::vector<double> fired;
    Sequence s;
    // Append places each item at the current end, so the moves cover 0 to 0.5 and 0.5 to 1.
    // InsertCallback takes an absolute time and leaves the length at 1.
    s.Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 0.5f))
        .AppendCallback([&] { fired.push_back(clock); })
        .Append(Tween::LocalMoveTo(box.Handle(), {100, 100}, 0.5f))
        .InsertCallback(0.25f, [&] { fired.push_back(clock); })
        .OnComplete([&] { fired.push_back(clock); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    tweens.Play(s, root.Ref());
    int frames = 0;
    // The limit of 1000 frames ends the test even if the sequence never finishes.
    while (tweens.ActiveCount() > 0 && frames < 1000) {
        clock += kFrame;
        tweens.Update(kFrame, kFrame);
        ++frames;
    }
    // The second move must start at exactly 0.5 s. If it began only with the frame after the first
    // one ended, the total would grow beyond 60 frames.
    EXPECT_EQ(frames, 60);
    // Each callback fires in the first frame that reaches its time.
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_NEAR(fired[0], 0.25, kFrame);
    EXPECT_GE(fired[0], 0.25);
    EXPECT_NEAR(fired[1], 0.5, kFrame);
    EXPECT_GE(fired[1], 0.5);
    EXPECT_NEAR(fired[2], 1.0, 1e-5);
    EXPECT_EQ(box.position, (Vec2{100, 100}));
}

TEST_F(TweenTest, OneBigStepFiresEveryCallbackInTimeOrderSeeingTheStateOfItsTime) {
    Sequence s;
    s.Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 1))
        .InsertCallback(0.75f,
                        [&] { log.push_back("c@0.75 x=" + std::to_string(int(box.position.x))); })
        .InsertCallback(0.25f,
                        [&] { log.push_back("a@0.25 x=" + std::to_string(int(box.position.x))); })
        .Insert(0.5f, Tween::RotateTo(box.Handle(), 90, 0.5f).OnComplete([&] {
            log.push_back("rotated");
        }))
        .InsertCallback(0.5f,
                        [&] { log.push_back("b@0.5 x=" + std::to_string(int(box.position.x))); })
        .OnComplete([&] { log.push_back("done"); });
    tweens.Play(s, root.Ref());
    // One step passes the whole one-second timeline, yet each callback has to see the box where it
    // was at that callback's time: 25, 50 and 75. At 1.0 the rotation's own completion comes
    // before the sequence's.
    tweens.Update(5.0f, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0.25 x=25", "b@0.5 x=50", "c@0.75 x=75", "rotated",
                                             "done"}));
    EXPECT_FLOAT_EQ(box.rotation, 90);
}

TEST_F(TweenTest, JoinStartsWithThePreviousItemAndIntervalsLeaveGaps) {
    Sequence s;
    // Join puts the fade at 0 beside the move. The interval follows the longer move, from 1.0 to
    // 1.5, and the rotation fills 1.5 to 2.5, so it is half done at 2.0.
    s.Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 1))
        .Join(Tween::FadeTo(box.Handle(), 0, 0.5f))
        .AppendInterval(0.5f)
        .Append(Tween::RotateTo(box.Handle(), 90, 1));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    tweens.Play(s, root.Ref());
    Run(0.5f);
    EXPECT_NEAR(box.alpha, 0, 1e-4f);
    EXPECT_NEAR(box.position.x, 50, 1e-3f);
    Run(0.75f);  // 1.25 s: inside the interval
    EXPECT_FLOAT_EQ(box.rotation, 0);
    Run(0.75f);  // 2.0 s
    EXPECT_NEAR(box.rotation, 45, 1e-3f);
}

TEST_F(TweenTest, RestartLoopsReplayFromTheFirstCapturedStart) {
    int calls = 0;
    bool completed = false;
    box.position = {0, 0};
    Sequence s;
    // Neither move has an explicit start, so each captures one in the first loop: (0, 0) and then
    // (100, 0).
    s.Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 0.5f))
        .Append(Tween::LocalMoveTo(box.Handle(), {100, 100}, 0.5f))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3)
        .OnComplete([&] { completed = true; });
    tweens.Play(s, root.Ref());
    // One loop lasts 1 s, so this is 0.25 s into the second. Reading the start again would begin
    // from (100, 100) and leave x at 100 instead of 50.
    Run(1.25f);  // second loop, halfway through its first step
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(box.position.x, 50, 1e-3f);
    EXPECT_NEAR(box.position.y, 0, 1e-3f);
    // Reaches 3 s, the end of the third loop; the callback fires once per loop, but OnComplete
    // belongs to the whole run.
    Run(1.75f);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(completed);
    EXPECT_EQ(box.position, (Vec2{100, 100}));
}

TEST_F(TweenTest, YoyoLoopsPlayEveryOtherLoopBackwards) {
    std::vector<std::string> seen;
    Sequence s;
    s.Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 1).From(Vec2{0, 0}))
        .InsertCallback(0.25f, [&] { seen.push_back("quarter"); })
        .InsertCallback(1.0f, [&] { seen.push_back("turn"); })
        .SetLoops(2, LoopType::Yoyo);
    tweens.Play(s, root.Ref());
    Run(0.5f);
    EXPECT_NEAR(box.position.x, 50, 1e-3f);
    // In the second loop time is mirrored: 1.5 s maps to 0.5 on the timeline and 1.75 s to 0.25,
    // where the quarter callback is passed again on the way back.
    Run(1.0f);  // 1.5 s: halfway back
    EXPECT_NEAR(box.position.x, 50, 1e-3f);
    Run(0.25f);
    EXPECT_NEAR(box.position.x, 25, 1e-3f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(box.position.x, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // The turning point is passed once, so its callback fires once.
    EXPECT_EQ(seen, (std::vector<std::string>{"quarter", "turn", "quarter"}));
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
    int calls = 0;
    Sequence s;
    s.AppendInterval(0.1f).AppendCallback([&] { ++calls; }).SetLoops(-1);
    TweenId id = tweens.Play(s, root.Ref());
    // 200 frames of 0.05 s make 10 s, or 100 loops of 0.1 s. The tolerance of 1 allows for
    // rounding at the last loop.
    Run(10.0f, 0.05f);
    EXPECT_TRUE(tweens.IsPlaying(id));
    EXPECT_NEAR(calls, 100, 1);
    // A long stall skips whole loops instead of spinning through them.
    tweens.Update(1e6f, 1e6f);
    EXPECT_TRUE(tweens.IsPlaying(id));
    tweens.Kill(id);
    EXPECT_FALSE(tweens.IsPlaying(id));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, RefusesLoopsOfZeroLength) {
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    int calls = 0;
    Sequence endless;
    // A callback takes no time, so a loop of it would never use up the step it is given.
    endless.AppendCallback([&] { ++calls; }).SetLoops(-1);
    EXPECT_EQ(tweens.Play(endless, root.Ref()), kNoTween);
    Sequence twice;
    // Refused even though two loops would end: with zero length, there is no time at which one
    // loop turns into the next.
    twice.Append(Tween::FadeTo(box.Handle(), 0, 0)).SetLoops(2, LoopType::Yoyo);
    EXPECT_EQ(tweens.Play(twice, root.Ref()), kNoTween);
    Log::RemoveSink(sink);
    EXPECT_EQ(lines.size(), 2u);
    // Played once, a zero-length sequence runs its instants at the next update.
    Sequence once;
    once.AppendCallback([&] { ++calls; }).Append(Tween::FadeTo(box.Handle(), 0, 0));
    EXPECT_NE(tweens.Play(once, root.Ref()), kNoTween);
    EXPECT_EQ(calls, 0);
    tweens.Update(0, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box.alpha, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, NestedSequencesKeepTheirOwnLoopsAndTimeScale) {
    Sequence inner;
    // One second out and one back, played at twice the speed, takes 1 s in the outer sequence.
    // With the one-second rotation, an outer loop lasts 2 s.
    inner.Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 1).From(Vec2{0, 0}))
        .SetLoops(2, LoopType::Yoyo)
        .SetTimeScale(2)
        .OnComplete([&] { log.push_back("inner"); });
    EXPECT_FLOAT_EQ(inner.TotalDuration(), 1.0f);
    Sequence outer;
    outer.Append(inner).Append(Tween::RotateTo(box.Handle(), 90, 1)).SetLoops(2);
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    tweens.Play(outer, root.Ref());
    // 0.25 s outside is 0.5 s inside, half the way out. At 0.75 s outside the inner time is 1.5 s,
    // half the way back.
    Run(0.25f);
    EXPECT_NEAR(box.position.x, 50, 1e-3f);
    Run(0.5f);  // 0.75: coming back
    EXPECT_NEAR(box.position.x, 50, 1e-3f);
    Run(0.75f);  // 1.5: rotating
    EXPECT_FLOAT_EQ(box.position.x, 0);
    EXPECT_NEAR(box.rotation, 45, 1e-3f);
    // The second outer loop starts at 2.0 s and puts the rotation back to its captured start of 0
    // while the inner sequence plays again.
    Run(0.75f);  // 2.25: second outer loop, rotation rewound
    EXPECT_NEAR(box.position.x, 50, 1e-3f);
    EXPECT_FLOAT_EQ(box.rotation, 0);
    // Ends past the full 4 s. The inner OnComplete has fired once in each outer loop, although the
    // inner sequence itself has two loops.
    Run(2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner"}));
    EXPECT_FLOAT_EQ(box.rotation, 90);
}

TEST_F(TweenTest, AYoyoParentPlaysALoopingChildBackwards) {
    Sequence inner;
    inner.Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 1).From(Vec2{0, 0}))
        .InsertCallback(0.5f, [&] { log.push_back("half"); })
        .SetLoops(2);
    Sequence outer;
    outer.Append(inner).SetLoops(2, LoopType::Yoyo);
    tweens.Play(outer, root.Ref());
    struct Sample {
        float at;
        float x;
        size_t halves;
    };
    float clock = 0;
    // The inner sequence lasts 2 s, so the outer one turns back at 2 s. Time 2.4 maps to 1.6,
    // which is 0.6 into the second inner loop, giving x = 60. Time 3.25 maps to 0.75, after the
    // callback at 1.5 was passed again, hence 3.
    for (Sample s : {Sample{0.25f, 25, 0}, Sample{1.5f, 50, 2}, Sample{2.4f, 60, 2},
                     Sample{3.25f, 75, 3}, Sample{4.0f, 0, 4}}) {
        // at is an absolute time, so each step is its distance from the previous sample; steps of
        // over a second cross callbacks and loop ends.
        tweens.Update(s.at - clock, s.at - clock);
        clock = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_NEAR(box.position.x, s.x, 1e-3f);
        EXPECT_EQ(log.size(), s.halves);
    }
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceEaseAndTimeScalesShapeTheWholeTimeline) {
    Sequence s;
    // The ease bends the sequence's whole timeline: at half time InQuad has reached 0.25, so the
    // linear move inside stands at 25.
    s.Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 1).From(Vec2{0, 0})).SetEase(Ease::InQuad);
    tweens.Play(s, root.Ref());
    Run(0.5f);
    EXPECT_NEAR(box.position.x, 25, 1e-3f);

    // Removes the first sequence, which would otherwise go on moving the same box.
    tweens.KillAll();
    Sequence fast;
    fast.Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 1).From(Vec2{0, 0})).SetTimeScale(2);
    TweenId id = tweens.Play(fast, root.Ref());
    // The scale set while playing multiplies the sequence's own: 2 * 0.5 = 1, so 0.5 s gives half
    // the move.
    tweens.SetTimeScale(id, 0.5f);
    Run(0.5f);
    EXPECT_NEAR(box.position.x, 50, 1e-3f);
}

TEST_F(TweenTest, UnscaledSequencesRunWhileTheGameIsFrozen) {
    Sequence menu;
    menu.Append(Tween::FadeTo(box.Handle(), 0, 1)).SetUnscaled(true);
    tweens.Play(menu, root.Ref());
    tweens.Play(Tween::RotateTo(box.Handle(), 90, 1));
    for (int i = 0; i < 30; ++i) {
        // Game time stands still while real time advances 0.5 s in total. The unscaled fade gets
        // halfway, and the rotation, scaled by default, does not move.
        tweens.Update(0, kFrame);
    }
    EXPECT_NEAR(box.alpha, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(box.rotation, 0);
}

TEST_F(TweenTest, ControlsById) {
    Sequence s;
    s.Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 1)).SetId("BoxMoveSeq");
    TweenId id = tweens.Play(s, root.Ref());
    EXPECT_EQ(tweens.Find("BoxMoveSeq"), id);
    EXPECT_EQ(tweens.Find("Other"), kNoTween);
    // A paused tween is still active but no longer counts as playing, and with nothing else
    // running the system is not animating.
    tweens.Pause(id);
    EXPECT_FALSE(tweens.IsPlaying(id));
    EXPECT_TRUE(tweens.IsActive(id));
    EXPECT_FALSE(tweens.IsAnimating());
    Run(0.5f);
    EXPECT_FLOAT_EQ(box.position.x, 0);
    tweens.Resume(id);
    EXPECT_TRUE(tweens.IsAnimating());
    // The 0.5 s spent paused is not made up afterwards: the box is at 50, not at the end.
    Run(0.5f);
    EXPECT_NEAR(box.position.x, 50, 1e-3f);
    tweens.Kill("BoxMoveSeq");
    EXPECT_EQ(tweens.Find("BoxMoveSeq"), kNoTween);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_FALSE(tweens.IsPlaying(kNoTween));
}

TEST_F(TweenTest, KillByOwnerAndByTarget) {
    Node& other = root.CreateChild("Other");
    ActionScope scope;
    Sequence mixed;
    // The sequence touches both nodes, so killing by target box must end it as a whole, including
    // its fade of other.
    mixed.Append(Tween::FadeTo(other.Handle(), 0, 1)).Join(Tween::FadeTo(box.Handle(), 0, 1));
    TweenId seqId = tweens.Play(mixed, scope);
    // Played without the scope, so KillOwner below would not reach it; KillTarget has to.
    TweenId boxId = tweens.Play(Tween::RotateTo(box.Handle(), 90, 1));
    TweenId otherId = tweens.Play(Tween::RotateTo(other.Handle(), 90, 1), scope);
    tweens.KillTarget(box.Handle());
    EXPECT_FALSE(tweens.IsActive(seqId));
    EXPECT_FALSE(tweens.IsActive(boxId));
    EXPECT_TRUE(tweens.IsActive(otherId));
    tweens.KillOwner(scope);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFiringWhatIsLeftInOrder) {
    Sequence s;
    s.AppendCallback([&] { log.push_back("start"); })
        .Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 1).OnComplete([&] {
            log.push_back("moved");
        }))
        .AppendCallback([&] { log.push_back("middle"); })
        .Append(Tween::FadeTo(box.Handle(), 0, 1))
        .SetLoops(2)
        .OnComplete([&] { log.push_back("done"); });
    TweenId id = tweens.Play(s, root.Ref());
    Run(0.5f);
    // The remaining half of the first loop and the whole second loop are run through at once,
    // firing their callbacks in timeline order, with OnComplete once at the end.
    tweens.Kill(id, true);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "moved", "middle", "start", "moved", "middle",
                                             "done"}));
    EXPECT_EQ(box.position, (Vec2{100, 0}));
    EXPECT_EQ(box.alpha, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // An endless sequence finishes the loop it is in.
    log.clear();
    Sequence endless;
    endless.AppendInterval(1)
        .AppendCallback([&] { log.push_back("tick"); })
        .SetLoops(-1)
        .OnComplete([&] { log.push_back("done"); });
    id = tweens.Play(endless, root.Ref());
    // One tick has fired at 1 s. The finishing kill completes the second loop, giving one more
    // tick and then done, instead of looping on.
    Run(1.5f);
    tweens.Kill(id, true);
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "tick", "done"}));
}

TEST_F(TweenTest, OwnerGoneMeansNoMoreCallbacksEvenWithinOneUpdate) {
    Node& dialog = root.CreateChild("Dialog");
    Sequence s;
    // Destroys the sequence's owner at 0.1 while the same Update still has the callback at 0.2
    // ahead of it, so the owner has to be checked before each callback.
    s.InsertCallback(0.1f, [&] {
         log.push_back("first");
         dialog.Destroy();
     }).InsertCallback(0.2f, [&] { log.push_back("second"); });
    tweens.Play(s, dialog.Ref());

    ActionScope scope;
    Sequence scoped;
    scoped.InsertCallback(0.1f, [&] { log.push_back("scoped"); });
    tweens.Play(scoped, scope);
    // This owner ends between Play and the first Update, so not even the first callback may run.
    scope.Reset();

    tweens.Update(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, HidingANodeDoesNotPauseItsTweens) {
    box.SetActive(false);
    root.SetActive(false);
    tweens.Play(Tween::FadeTo(box.Handle(), 0, 1));
    Run(1.0f);
    EXPECT_EQ(box.alpha, 0);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweenSilently) {
    ActionScope scope;
    bool completed = false;
    tweens.Play(Tween::FadeTo(box.Handle(), 0, 1).OnComplete([&] { completed = true; }), scope);
    Node& other = root.CreateChild("Other");
    Sequence s;
    // box and other are faded and rotated side by side, so one half of the sequence loses its
    // target while the other half keeps a valid one.
    s.Append(Tween::FadeTo(other.Handle(), 0, 1).OnComplete([&] { log.push_back("other faded"); }))
        .Join(
            Tween::RotateTo(box.Handle(), 90, 1).OnComplete([&] { log.push_back("box rotated"); }))
        .OnComplete([&] { log.push_back("done"); });
    tweens.Play(s, scope);
    Run(0.5f);
    box.Destroy();
    // Frees the node, so from here on the fixture's box reference dangles and the tweens can rely
    // on nothing but their handles.
    Node::CollectGarbage();
    // The lone tween ends without OnComplete. In the sequence only the part on box goes silent;
    // the fade finishes and the sequence still reports done.
    Run(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(log, (std::vector<std::string>{"other faded", "done"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartKillAndDestroyDuringUpdate) {
    // A callback that starts a new tween: it runs from the next update.
    Sequence starter;
    starter.InsertCallback(0.1f, [&] {
        tweens.Play(Tween::LocalMoveTo(box.Handle(), {60, 0}, 1).From(Vec2{0, 0}));
    });
    tweens.Play(starter, root.Ref());
    // The callback is due at 0.1, but the 0.4 s left in this step is not passed to the new tween.
    // The next 0.5 s takes it halfway, to 30.
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(box.position.x, 0);
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    tweens.Update(0.5f, 0.5f);
    EXPECT_NEAR(box.position.x, 30, 1e-3f);
    tweens.KillAll();

    // A callback that kills its own sequence: nothing after it fires.
    TweenId self = kNoTween;
    Sequence killer;
    // The lambda captures self by reference, because the id is known only when Play returns.
    killer
        .InsertCallback(0.1f,
                        [&] {
                            log.push_back("kill");
                            tweens.Kill(self);
                        })
        .InsertCallback(0.2f, [&] { log.push_back("after kill"); })
        .OnComplete([&] { log.push_back("done"); });
    self = tweens.Play(killer, root.Ref());
    tweens.Update(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(tweens.IsActive(self));

    // A finish callback that destroys its own target, with more tweens on the target.
    log.clear();
    Node& card = root.CreateChild("Card");
    Node& face = card.CreateChild("Face");
    // This fade and the rotation below are still running when card is destroyed at 0.5 s. face is
    // a child of card and goes with it, so both have to stop without a word.
    tweens.Play(Tween::FadeTo(face.Handle(), 0, 2));
    tweens.Play(Tween::ScaleTo(card.Handle(), 0.0f, 0.5f).OnComplete([&] {
        log.push_back("card gone");
        card.Destroy();
    }));
    tweens.Play(Tween::RotateTo(card.Handle(), 90, 2));
    Run(1.0f);
    // Frees the destroyed nodes between two runs, so the second run would meet freed memory if a
    // tween on them were still stepped.
    Node::CollectGarbage();
    Run(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"card gone"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    EXPECT_EQ(root.Find("Card"), nullptr);
}

TEST_F(TweenTest, FinishingKillFromACallbackRunsAfterTheStep) {
    TweenId other = tweens.Play(
        Sequence().Append(Tween::LocalMoveTo(box.Handle(), {100, 0}, 1)).AppendCallback([&] {
            log.push_back("other end");
        }),
        root.Ref());
    Sequence trigger;
    trigger.InsertCallback(0.1f, [&] {
        // Called in the middle of a step, a finishing kill is held back until the step is over,
        // which is why asked is logged before the other sequence's end.
        tweens.Kill(other, true);
        log.push_back("asked");
    });
    tweens.Play(trigger, root.Ref());
    tweens.Update(0.2f, 0.2f);
    EXPECT_EQ(log, (std::vector<std::string>{"asked", "other end"}));
    // The other sequence had at most 0.2 s of play from Update; the finishing kill is what takes
    // the box to its target.
    EXPECT_EQ(box.position, (Vec2{100, 0}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, BadInputIsLoggedNotFatal) {
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    // FillTo without an Image: one line naming the node, the rest of the sequence still runs.
    bool done = false;
    Sequence s;
    // box has no Image, so this part can change nothing, but it keeps its 0.5 s on the timeline
    // and the fade follows it.
    s.Append(Tween::FillTo(box.Handle(), 0, 0.5f))
        .Append(Tween::FadeTo(box.Handle(), 0, 0.5f))
        .OnComplete([&] { done = true; });
    tweens.Play(s, root.Ref());
    Run(1.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(box.alpha, 0);
    // A tween with nothing to tie it to, and a dead owner.
    EXPECT_EQ(tweens.Play(Tween::Value(NodeHandle{}, 0, 1, 1, [](float) {})), kNoTween);
    ActionScope scope;
    OwnerRef gone = scope.Ref();
    scope.Reset();
    EXPECT_EQ(tweens.Play(Tween::FadeTo(box.Handle(), 0, 1), gone), kNoTween);
    Log::RemoveSink(sink);
    // One line each for the missing Image, the untied tween and the dead owner. The fill was due
    // in about 30 frames yet logged just once.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Root/Box"), std::string::npos) << lines[0];
}

// Only what can be seen counts as motion: a loop on a hidden node keeps nobody awake, an
// ambient loop alone is ambient, a play tween or a callback makes it full motion.
TEST_F(TweenTest, VisibleMotionCountsOnlyWhatCanBeSeen) {
    ActionScope scope;
    Sequence breath;
    breath.Append(Tween::ScaleTo(box.Handle(), 1.1f, 0.5f)).SetLoops(-1, LoopType::Yoyo);
    EXPECT_EQ(tweens.VisibleMotion(), Motion::None);

    TweenId loop = tweens.Play(breath, scope.Ref());
    EXPECT_EQ(tweens.VisibleMotion(), Motion::Full);
    root.SetActive(false);
    EXPECT_EQ(tweens.VisibleMotion(), Motion::None) << "an inactive ancestor hides it";
    root.SetActive(true);
    box.alpha = 0;
    EXPECT_EQ(tweens.VisibleMotion(), Motion::None) << "fully transparent";
    box.alpha = 1;
    tweens.Kill(loop);

    // Marks a copy as ambient; breath itself is unchanged.
    tweens.Play(Sequence(breath).SetAmbient(true), scope.Ref());
    EXPECT_EQ(tweens.VisibleMotion(), Motion::Ambient);
    Node& hidden = root.CreateChild("Hidden");
    hidden.SetActive(false);
    Sequence intro;
    intro.Append(Tween::FadeTo(hidden.Handle(), 0.5f, 1.0f));
    TweenId fade = tweens.Play(intro, scope.Ref());
    EXPECT_EQ(tweens.VisibleMotion(), Motion::Ambient) << "a fade of a hidden node";
    tweens.Kill(fade);
    // Extends the description that was played and killed above; playing it again starts a new
    // tween. Its fade is still on a hidden node, so the callback alone makes the difference.
    intro.AppendCallback([] {});
    tweens.Play(intro, scope.Ref());
    EXPECT_EQ(tweens.VisibleMotion(), Motion::Full) << "a callback may change anything";
}

// Tweens under a freezing layer are not stepped while covered and catch up when they show
// again, ending where a loop stepped all along would be; what calls back, and what is not
// covered, goes on as ever.
TEST_F(TweenTest, CoveredTweensWaitAndCatchUp) {
    ActionScope scope;
    Node& mover = root.CreateChild("Mover");
    Node& called = root.CreateChild("Called");
    Node& reference = root.CreateChild("Reference");
    Sequence breath;
    breath.Append(Tween::ScaleTo(box.Handle(), 1.1f, 0.5f)).SetLoops(-1, LoopType::Yoyo);
    tweens.Play(Sequence(breath).SetAmbient(true), scope.Ref());
    Sequence same;
    same.Append(Tween::ScaleTo(reference.Handle(), 1.1f, 0.5f)).SetLoops(-1, LoopType::Yoyo);
    tweens.Play(Sequence(same).SetAmbient(true), scope.Ref());
    Sequence move;
    move.Append(Tween::MoveBy(mover.Handle(), {100, 0}, 2.0f));
    tweens.Play(move, scope.Ref());
    Sequence withCall;
    // The same move as mover's, plus an empty callback. The callback keeps it running under cover,
    // so it shows where mover should be after catching up.
    withCall.Append(Tween::MoveBy(called.Handle(), {100, 0}, 2.0f)).AppendCallback([] {});
    tweens.Play(withCall, scope.Ref());

    // The predicate answers whether a node is covered. Here that is everything except reference,
    // whose loop matches box's and so shows where box should end up.
    auto coverAll = [&](const Node& node) { return &node != &reference; };
    auto coverReference = [&](const Node& node) { return &node == &reference; };
    tweens.Update(0.1f, 0.1f);
    float atCover = box.scale.x;
    float moverAtCover = mover.position.x;
    float calledAtCover = called.position.x;
    // 45 frames are 0.75 s. The uncovered loop is then at 0.85 s, 0.15 from its start on the way
    // back, so its scale differs from the one at 0.1 s.
    for (int frame = 0; frame < 45; ++frame) {
        tweens.Update(kFrame, kFrame, coverAll);
    }
    EXPECT_EQ(box.scale.x, atCover) << "covered, it waits";
    EXPECT_EQ(mover.position.x, moverAtCover) << "covered, it waits";
    EXPECT_GT(called.position.x, calledAtCover) << "what calls back goes on";
    EXPECT_NE(reference.scale.x, atCover) << "what is not covered goes on";

    // The first update without a cover adds the missed 0.75 s to this frame, so mover jumps level
    // with called.
    tweens.Update(kFrame, kFrame);
    EXPECT_NEAR(mover.position.x, called.position.x, 1e-3f) << "caught up";
    // Now the roles are swapped: reference waits for 10 frames while box goes on, and the next
    // plain update must bring them together again.
    for (int frame = 0; frame < 10; ++frame) {
        tweens.Update(kFrame, kFrame, coverReference);
    }
    tweens.Update(kFrame, kFrame);
    EXPECT_NEAR(box.scale.x, reference.scale.x, 1e-4f) << "both caught up to the same time";
}

}  // namespace
}  // namespace manna
