/*
 * Checks that scene switches wait for ApplyPending, that a failed build leaves the old scene in
 * place, and that parts of a screen find each other through its ScreenContext. The scene fixture
 * registers builders that succeed or report an error, counts successful builds and collects log
 * lines. Tests request a scene, look at the manager before and after the switch, and use handles
 * taken beforehand to see whether old nodes are gone. The ScreenContext test builds two separate
 * node trees and looks parts up by concrete type, by interface and through a provided replacement.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/ScreenContext.h"
#include "platform/Log.h"

namespace manna {
namespace {

// Exposes the action scope a controller's tweens and delayed calls would register with.
class Controller : public Behaviour {
public:
    OwnerRef Scope() const { return scope.Ref(); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this and writes to log_, so TearDown has to remove it before the
        // fixture is destroyed.
        sink_ = Log::AddSink([this](LogLevel, const std::string& line) { log_.push_back(line); });
        Log::SetStderr(false);
        for (const char* name : {"Start", "Main"}) {
            // name is copied as a pointer; it outlives the loop because it points at a string
            // literal.
            scenes_.Register(name, [this, name](std::string&) {
                ++built_[name];
                auto root = std::make_unique<Node>(name);
                root->CreateChild("Child").Add<Controller>();
                return root;
            });
        }
        scenes_.Register("Broken", [](std::string& error) {
            error = "layout 'Broken': missing node 'BtPlay'";
            return std::unique_ptr<Node>{};
        });
        // Returns both a root and an error. The error text alone must make the build count as
        // failed, and the handle lets the test see that this root was destroyed.
        scenes_.Register("HalfBuilt", [this](std::string& error) {
            auto root = std::make_unique<Node>("HalfBuilt");
            halfBuilt_ = root->Handle();
            error = "binding failed";
            return root;
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Log::SetStderr(true);
    }

    SceneManager scenes_;
    std::map<std::string, int> built_;
    std::vector<std::string> log_;
    NodeHandle halfBuilt_;
    int sink_ = 0;
};

TEST_F(SceneManagerTest, SwitchesAtTheEndOfTheFrameAndCancelsTheOldScenesWork) {
    std::vector<std::string> loaded;
    scenes_.onLoaded = [&](const std::string& name) { loaded.push_back(name); };
    scenes_.Load("Start");
    EXPECT_TRUE(scenes_.HasPending());
    // Load only records the request, so before the first ApplyPending there is no current scene at
    // all.
    EXPECT_EQ(scenes_.Current(), nullptr);
    scenes_.ApplyPending();
    ASSERT_NE(scenes_.Current(), nullptr);
    EXPECT_EQ(scenes_.CurrentName(), "Start");

    Node* child = scenes_.Current()->Child("Child");
    NodeHandle oldChild = child->Handle();
    // Taken while the scene is alive: child dangles after the switch, but the handle and the scope
    // reference can still be asked whether their object exists.
    OwnerRef oldScope = child->Get<Controller>()->Scope();
    ASSERT_TRUE(oldScope.Alive());

    scenes_.Load("Main");
    EXPECT_EQ(scenes_.CurrentName(), "Start");  // nothing changes until the frame ends
    EXPECT_TRUE(oldChild);
    scenes_.ApplyPending();
    EXPECT_EQ(scenes_.CurrentName(), "Main");
    EXPECT_FALSE(scenes_.HasPending());
    EXPECT_FALSE(oldChild);
    EXPECT_FALSE(oldScope.Alive());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start", "Main"}));
}

TEST_F(SceneManagerTest, LaterRequestInTheSameFrameReplacesTheEarlierOne) {
    scenes_.Load("Start");
    scenes_.Load("Main");
    scenes_.ApplyPending();
    EXPECT_EQ(scenes_.CurrentName(), "Main");
    // operator[] inserts 0 for a name that was never built, so this shows that the replaced
    // request did not run its builder.
    EXPECT_EQ(built_["Start"], 0);
}

TEST_F(SceneManagerTest, FailedBuildKeepsTheOldSceneAndLogsOneLine) {
    scenes_.Load("Start");
    scenes_.ApplyPending();
    NodeHandle oldRoot = scenes_.Current()->Handle();

    for (const char* failing : {"Broken", "HalfBuilt"}) {
        log_.clear();
        scenes_.Load(failing);
        scenes_.ApplyPending();
        EXPECT_EQ(scenes_.CurrentName(), "Start");
        // Comparing with the earlier handle shows that this is the same root object, not a rebuilt
        // scene that happens to be named Start.
        EXPECT_EQ(scenes_.Current(), oldRoot.Get());
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_THAT(log_[0],
                    ::testing::HasSubstr(std::string("[SceneManager:Load] ") + failing + ": "));
    }
    // log_ is cleared on each pass, so this line comes from the last one, HalfBuilt.
    EXPECT_THAT(log_[0], ::testing::HasSubstr("binding failed"));
    EXPECT_FALSE(halfBuilt_);  // a root built with an error is thrown away
}

TEST_F(SceneManagerTest, FailedFirstBuildLeavesAnEmptyRoot) {
    scenes_.Load("Broken");
    scenes_.ApplyPending();
    // With no old scene to keep, a failure still yields a root without children, so Current() is
    // not null while the name stays empty.
    ASSERT_NE(scenes_.Current(), nullptr);
    EXPECT_TRUE(scenes_.Current()->Children().empty());
    EXPECT_EQ(scenes_.CurrentName(), "");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_THAT(log_[0], ::testing::HasSubstr(
                             "[SceneManager:Load] Broken: layout 'Broken': missing node 'BtPlay'"));
}

TEST_F(SceneManagerTest, UnknownSceneIsLoggedAndChangesNothing) {
    scenes_.Load("Start");
    scenes_.Load("Nowhere");
    // An unknown name is refused inside Load itself, before ApplyPending, and the earlier request
    // for Start stays pending.
    EXPECT_EQ(scenes_.PendingName(), "Start");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_THAT(log_[0], ::testing::HasSubstr("Nowhere"));
    scenes_.ApplyPending();
    EXPECT_EQ(scenes_.CurrentName(), "Start");
}

TEST_F(SceneManagerTest, UnloadDestroysTheSceneAtOnce) {
    scenes_.Load("Start");
    scenes_.ApplyPending();
    NodeHandle child = scenes_.Current()->Child("Child")->Handle();
    scenes_.Load("Main");
    // Unload does not wait for ApplyPending, and it drops the pending request for Main as well.
    scenes_.Unload();
    EXPECT_FALSE(child);
    EXPECT_EQ(scenes_.Current(), nullptr);
    EXPECT_EQ(scenes_.CurrentName(), "");
    EXPECT_FALSE(scenes_.HasPending());
}

}  // namespace
}  // namespace manna

namespace manna {
namespace {

// Parts of a screen for the context: a board and the screen's own interface.
class Board : public Behaviour {};
// Not a Behaviour, so a lookup by Host has to go through a component that also implements it, or
// through Provide.
class Host {
public:
    virtual ~Host() = default;
    virtual int Id() const = 0;
};
class Screen : public Behaviour, public Host {
public:
    int Id() const override { return 7; }
};
// Cannot be added to a node, as it is no Behaviour. Its 9 against Screen's 7 shows which object a
// lookup returned.
class FakeHost : public Host {
public:
    int Id() const override { return 9; }
};

TEST(ScreenContextTest, PartsFindEachOtherWithinTheirOwnScreenOnly) {
    std::unique_ptr<Node> first = std::make_unique<Node>("First");
    std::unique_ptr<Node> second = std::make_unique<Node>("Second");
    ScreenContext& context = first->Add<ScreenContext>();
    second->Add<ScreenContext>();
    Screen& screen = first->Add<Screen>();
    Node& boardNode = first->CreateChild("Canvas").CreateChild("Board");
    Board& board = boardNode.Add<Board>();
    second->CreateChild("Board").Add<Board>();

    // boardNode sits two levels below the node holding the context, so Of has to climb through
    // Canvas.
    EXPECT_EQ(ScreenContext::Of(boardNode), &context);
    EXPECT_EQ(board.Screen(), &context);
    EXPECT_EQ(board.ScreenPart<Board>(), &board) << "not the other screen's board";
    ASSERT_NE(board.ScreenPart<Host>(), nullptr) << "found by an interface it implements";
    EXPECT_EQ(board.ScreenPart<Host>()->Id(), 7);
    EXPECT_EQ(&screen, board.ScreenPart<Screen>());

    // A part made later is found; a destroyed one reads as null at once.
    Node& late = first->CreateChild("Late");
    struct Late : Behaviour {};
    Late& part = late.Add<Late>();
    EXPECT_EQ(board.ScreenPart<Late>(), &part);
    late.Destroy();
    EXPECT_EQ(board.ScreenPart<Late>(), nullptr);

    // A provided stand-in takes precedence for as long as its owner lives.
    auto owner = std::make_unique<Node>("Owner");
    FakeHost fake;
    // owner decides how long the entry lasts, not fake, which is still alive when the lookup falls
    // back to Screen.
    context.Provide<Host>(fake, *owner);
    EXPECT_EQ(board.ScreenPart<Host>()->Id(), 9);
    owner.reset();
    EXPECT_EQ(board.ScreenPart<Host>()->Id(), 7);

    Node loose("Loose");
    EXPECT_EQ(ScreenContext::Of(loose), nullptr);
    Node::CollectGarbage();
}

}  // namespace
}  // namespace manna
