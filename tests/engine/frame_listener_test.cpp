// Frame listeners: stepped every frame in the order added for as long as their registration
// lives, never after it goes, and a registration that outlives its engine does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FrameListener.h"
#include "engine/FrameListenerRegistration.h"
#include "platform/MainThreadQueue.h"

namespace manna {
namespace {

class Counting : public FrameListener {
public:
    Counting(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnFrame(float, float) override {
        log_.push_back(name_);
        if (onFrame) {
            onFrame();
        }
    }
    std::function<void()> onFrame;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class FrameListenerTest : public ::testing::Test {
protected:
    void Step() { engine->Step(1.0f / 60.0f); }

    MainThreadQueue queue;
    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(EngineConfig{true, {}, {}, 450, 800, "Manna", false}, queue);
    std::vector<std::string> log;
};

TEST_F(FrameListenerTest, SteppedInOrderWhileTheRegistrationLives) {
    Counting a(log, "a");
    Counting b(log, "b");
    FrameListenerRegistration first = engine->AddFrameListener(&a);
    std::optional<FrameListenerRegistration> second = engine->AddFrameListener(&b);
    EXPECT_TRUE(first);
    // The same listener again (or none) is refused: it is stepped once.
    EXPECT_FALSE(engine->AddFrameListener(&a));
    EXPECT_FALSE(engine->AddFrameListener(nullptr));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    second.reset();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a"}));

    // A moved registration keeps the listener; the one moved from removes nothing.
    FrameListenerRegistration moved = std::move(first);
    EXPECT_FALSE(first);
    first.Reset();
    Step();
    EXPECT_EQ(log.size(), 4u);
    moved = FrameListenerRegistration();
    Step();
    EXPECT_EQ(log.size(), 4u) << "assigning over a registration removes its listener";
}

TEST_F(FrameListenerTest, OneRemovedDuringAFrameIsNotCalledAgain) {
    Counting a(log, "a");
    Counting b(log, "b");
    FrameListenerRegistration second;
    FrameListenerRegistration first = engine->AddFrameListener(&a);
    second = engine->AddFrameListener(&b);
    a.onFrame = [&] { second.Reset(); };
    Step();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
}

TEST_F(FrameListenerTest, ARegistrationThatOutlivesItsEngineDoesNothing) {
    Counting a(log, "a");
    FrameListenerRegistration registration = engine->AddFrameListener(&a);
    engine.reset();
    EXPECT_FALSE(registration);
    registration.Reset();  // must not reach the engine that is gone
    // A new engine does not step the old listener.
    engine = std::make_unique<Engine>(EngineConfig{true, {}, {}, 450, 800, "Manna", false}, queue);
    Step();
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace manna
