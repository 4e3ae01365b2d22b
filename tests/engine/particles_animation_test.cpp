/*
 * Steps particle emitters and sprite animations by hand and compares them with worked-out values.
 * Each fixture puts its component on a node, a helper calls Update with a fixed frame time, and
 * the tests read back the live particles or the image's sprite. No clock takes part, so time moves
 * when a test asks for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/AnimationPlayer.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "platform/Log.h"

namespace manna {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Both time arguments get the same step, so 60 calls at the default make one second.
void Frames(Component& c, int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) {
        c.Update(dt, dt);
    }
}

class ParticlesTest : public ::testing::Test {
protected:
    // Nothing is emitted until a test calls Play, and without spread the particles leave in one
    // direction.
    ParticlesTest() : fx(node.Add<Particles>()) {
        fx.playOnStart = false;
        fx.spread = 0;
        fx.lifetime = 5;
    }

    // Declared before fx, because the constructor binds fx to a component created on this node.
    Node node{"Fx"};
    Particles& fx;
};

TEST_F(ParticlesTest, EmitsItsBurstAndItsRateForTheDuration) {
    fx.loop = false;
    fx.duration = 1;
    fx.rate = 10;
    fx.burst = 3;
    Frames(fx, 10);
    EXPECT_TRUE(fx.Live().empty()) << "not started";
    EXPECT_FALSE(fx.IsAnimating());
    fx.Play();
    // The burst of 3 appears in Play itself, before any update. One second at 10 per second then
    // adds 10.
    EXPECT_EQ(fx.Live().size(), 3u);
    Frames(fx, 60);
    EXPECT_EQ(fx.Live().size(), 13u);
    EXPECT_FALSE(fx.IsEmitting());
    Frames(fx, 60);
    EXPECT_EQ(fx.Live().size(), 13u);
    EXPECT_TRUE(fx.IsAnimating());
    // The last particle is born at about 1 s and lives for 5. Two seconds have passed, so 5 more
    // clear them all; until then the emitter counts as animating without emitting.
    Frames(fx, 5 * 60);
    EXPECT_TRUE(fx.Live().empty());
    EXPECT_FALSE(fx.IsAnimating());
}

TEST_F(ParticlesTest, ParticlesFlyUnderGravityAndBlendSizeAndColour) {
    fx.rate = 0;
    fx.burst = 1;
    fx.speed = 100;
    fx.direction = 90;
    fx.gravity = {0, -200};
    fx.lifetime = 1;
    fx.startSize = 10;
    fx.endSize = 30;
    fx.startColor = {255, 0, 0, 255};
    fx.endColor = {0, 0, 255, 55};
    fx.Play();
    Frames(fx, 30);
    ASSERT_EQ(fx.Live().size(), 1u);
    const Particle& p = fx.Live()[0];
    EXPECT_NEAR(p.pos.x, 0, 1e-3f);
    // After half a second the height is 50 - 25 = 25 and the upward speed 100 - 200 * 0.5 has
    // reached 0. Size and colour are halfway, with alpha at (255 + 55) / 2 = 155.
    EXPECT_NEAR(p.pos.y, 100 * 0.5f - 100 * 0.25f, 1e-2f);
    EXPECT_NEAR(p.vel.y, 0, 1e-2f);
    EXPECT_NEAR(p.size, 20, 1e-2f);
    EXPECT_NEAR(p.color.r, 128, 1);
    EXPECT_EQ(p.color.g, 0);
    EXPECT_NEAR(p.color.b, 128, 1);
    EXPECT_NEAR(p.color.a, 155, 1);
    Frames(fx, 31);
    EXPECT_TRUE(fx.Live().empty());
}

TEST_F(ParticlesTest, OneBigStepMatchesManySmallOnes) {
    Node other{"Other"};
    auto& twin = other.Add<Particles>();
    for (Particles* p : {&fx, &twin}) {
        p->rate = 40;
        p->spread = 90;
        p->speedJitter = 30;
        p->gravity = {10, -50};
        p->playOnStart = true;
    }
    // Positions agree only if both emitters draw the same random numbers and a particle born
    // within the long step moves just for the time since its birth. 40 per second for 0.5 s gives
    // 20.
    fx.Update(0.5f, 0.5f);
    Frames(twin, 30);
    ASSERT_EQ(fx.Live().size(), 20u);
    ASSERT_EQ(twin.Live().size(), fx.Live().size());
    for (size_t i = 0; i < fx.Live().size(); ++i) {
        EXPECT_NEAR(fx.Live()[i].age, twin.Live()[i].age, 1e-4f);
        EXPECT_NEAR(fx.Live()[i].pos.x, twin.Live()[i].pos.x, 1e-2f);
        EXPECT_NEAR(fx.Live()[i].pos.y, twin.Live()[i].pos.y, 1e-2f);
    }
}

TEST_F(ParticlesTest, EmissionStaysInsideTheConeAndTheSpeedRange) {
    fx.rate = 0;
    fx.burst = 200;
    fx.maxParticles = 500;
    fx.direction = 45;
    fx.spread = 60;
    fx.speed = 100;
    fx.speedJitter = 20;
    fx.Play();
    ASSERT_EQ(fx.Live().size(), 200u);
    float minAngle = 360, maxAngle = -360, minSpeed = 1e9f, maxSpeed = 0;
    for (const Particle& p : fx.Live()) {
        float angle = std::atan2(p.vel.y, p.vel.x) / kDegToRad;
        float v = std::sqrt(p.vel.x * p.vel.x + p.vel.y * p.vel.y);
        minAngle = std::min(minAngle, angle);
        maxAngle = std::max(maxAngle, angle);
        minSpeed = std::min(minSpeed, v);
        maxSpeed = std::max(maxSpeed, v);
    }
    // Half of the 60 degrees lies on either side of 45, so angles run from 15 to 75; speeds run
    // from 80 to 120. The minimum widths fail if spread or jitter is ignored.
    EXPECT_GE(minAngle, 15 - 1e-3f);
    EXPECT_LE(maxAngle, 75 + 1e-3f);
    EXPECT_LT(maxAngle - minAngle, 60);
    EXPECT_GT(maxAngle - minAngle, 50) << "spread is used";
    EXPECT_GE(minSpeed, 80 - 1e-3f);
    EXPECT_LE(maxSpeed, 120 + 1e-3f);
    EXPECT_GT(maxSpeed - minSpeed, 30) << "jitter is used";
}

TEST_F(ParticlesTest, CapStopAndClear) {
    fx.rate = 1000;
    fx.maxParticles = 5;
    fx.Play();
    Frames(fx, 10);
    EXPECT_EQ(fx.Live().size(), 5u);
    // Clear alone would leave the emitter running, and the next frames would fill it again.
    fx.Stop();
    fx.Clear();
    Frames(fx, 10);
    EXPECT_TRUE(fx.Live().empty());
    EXPECT_FALSE(fx.IsAnimating());

    // A hidden emitter does not keep the main loop awake.
    fx.Play();
    node.SetActive(false);
    EXPECT_FALSE(fx.IsAnimating());
    node.SetActive(true);
    EXPECT_TRUE(fx.IsAnimating());
}

class AnimationPlayerTest : public ::testing::Test {
protected:
    AnimationPlayerTest() : image(node.Add<Image>()), anim(node.Add<AnimationPlayer>()) {
        // Name, length in seconds, loop flag and frames. The length covers the whole clip, so walk
        // shows its four frames for 0.25 s each.
        anim.clips = {{"walk", 1.0f, true, {"w0", "w1", "w2", "w3"}},
                      {"jump", 0.5f, false, {"j0", "j1"}},
                      {"idle", 2.0f, false, {}}};
        anim.onComplete = [this](const std::string& clip) { completed.push_back(clip); };
    }
    ~AnimationPlayerTest() override { Node::CollectGarbage(); }

    Node root{"Root"};
    Node& node = root.CreateChild("Hero");
    Image& image;
    AnimationPlayer& anim;
    std::vector<std::string> completed;
};

TEST_F(AnimationPlayerTest, LoopingClipShowsItsFramesInTurnAndWraps) {
    ASSERT_TRUE(anim.Play("walk"));
    EXPECT_EQ(image.sprite, "w0");
    struct Step {
        int frames;
        const char* sprite;
    };
    // The counts add up: 0.3 s, 0.55 s and 1.05 s, which wraps to 0.05 s. These times keep clear
    // of the frame changes, where rounding could decide.
    for (Step s : {Step{18, "w1"}, Step{15, "w2"}, Step{30, "w0"}}) {
        Frames(anim, s.frames);
        EXPECT_EQ(image.sprite, s.sprite) << "at " << anim.Time();
    }
    EXPECT_NEAR(anim.Time(), 63 * kFrame - 1.0f, 1e-4f);
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_TRUE(completed.empty());
}

TEST_F(AnimationPlayerTest, NonLoopingClipEndsOnceAndReports) {
    anim.speed = 2;
    ASSERT_TRUE(anim.Play("jump"));
    // At double speed 14 frames make 0.467 s, and the 15th reaches the clip's 0.5 s.
    Frames(anim, 14);
    EXPECT_TRUE(anim.IsPlaying());
    EXPECT_EQ(image.sprite, "j1");
    Frames(anim, 1);
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_FALSE(anim.IsAnimating());
    EXPECT_FLOAT_EQ(anim.Time(), 0.5f);
    EXPECT_EQ(image.sprite, "j1");
    Frames(anim, 60);
    EXPECT_EQ(completed, (std::vector<std::string>{"jump"}));

    // The clip's own loop flag can be overridden, and a callback may start the next clip.
    anim.speed = 1;
    anim.onComplete = [this](const std::string& clip) {
        completed.push_back(clip);
        // Runs inside the player's own Update, so the ending of walk must not stop the new clip
        // afterwards.
        anim.Play("jump");
    };
    ASSERT_TRUE(anim.Play("walk", false));
    Frames(anim, 61);
    EXPECT_EQ(completed.back(), "walk");
    EXPECT_EQ(anim.Current(), "jump");
    EXPECT_TRUE(anim.IsPlaying());
}

TEST_F(AnimationPlayerTest, FreezeStopAndUnknownClips) {
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    anim.Play("walk");
    Frames(anim, 40);
    anim.FreezeFirstFrame("jump");
    Frames(anim, 60);
    EXPECT_EQ(image.sprite, "j0");
    EXPECT_EQ(anim.Current(), "jump");
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_FLOAT_EQ(anim.Time(), 0);

    // An unknown name leaves the current clip in place and logs one line with the clip and the
    // node's path.
    EXPECT_FALSE(anim.Play("run"));
    EXPECT_EQ(anim.Current(), "jump");
    // The sink refers to a local vector, so it is removed before the test ends.
    Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'run'"), std::string::npos);
    EXPECT_NE(lines[0].find("Root/Hero"), std::string::npos);

    // A clip without frames leaves the sprite alone; Stop keeps the pose and the time.
    ASSERT_TRUE(anim.Play("idle"));
    Frames(anim, 30);
    anim.Stop();
    Frames(anim, 30);
    EXPECT_EQ(image.sprite, "j0");
    EXPECT_NEAR(anim.Time(), 0.5f, 1e-4f);
    EXPECT_TRUE(completed.empty());
}

TEST_F(AnimationPlayerTest, NeverReportsAfterItsNodeIsDestroyed) {
    anim.Play("jump");
    Frames(anim, 10);
    node.Destroy();
    // Without the destruction, jump would end within these frames. anim can still be updated
    // because the collection waits for the fixture's destructor.
    Frames(anim, 60);
    EXPECT_TRUE(completed.empty());
}

}  // namespace
}  // namespace manna
