#include "engine/Draggable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/InputRouter.h"
#include "engine/Node.h"

namespace manna {
namespace {

// A 100x100 draggable at the origin under a button that covers the whole root; every call it
// gets is written down with its point.
class DraggableTest : public ::testing::Test {
protected:
    DraggableTest() {
        root.size = {720, 1280};
        Node& below = root.CreateChild("Below");
        below.size = {720, 1280};
        below.Add<Button>().onClick = [this] { calls.push_back("click below"); };
        Node& piece = root.CreateChild("Piece");
        piece.size = {100, 100};
        auto& drag = piece.Add<Draggable>();
        drag.onBeginDrag = [this](Vec2 p) { Note("begin", p); };
        drag.onDrag = [this](Vec2 p) { Note("drag", p); };
        drag.onEndDrag = [this](Vec2 p) { Note("end", p); };
        draggable = &drag;
    }
    void Note(const char* what, Vec2 p) {
        calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
                        std::to_string(static_cast<int>(p.y)));
    }

    Node root{"Root"};
    Draggable* draggable = nullptr;
    InputRouter router;
    std::vector<std::string> calls;
};

TEST_F(DraggableTest, AMovePastTheThresholdDragsAndTheReleaseEndsIt) {
    router.PointerDown(root, {0, 0});
    router.PointerMove(root, {5, 0});  // within the threshold: no drag yet
    EXPECT_TRUE(calls.empty());
    router.PointerMove(root, {40, 10});
    router.PointerMove(root, {200, 300});  // far off the piece: still its drag
    router.PointerUp(root, {210, 320});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"begin 0,0", "drag 40,10", "drag 200,300", "end 210,320"}));
}

TEST_F(DraggableTest, APressWithoutAMoveIsNoDragAndReachesNothingBelow) {
    router.PointerDown(root, {0, 0});
    router.PointerUp(root, {0, 0});
    EXPECT_TRUE(calls.empty());
    // Switched off, the piece still takes the press: nothing moves, nothing below clicks.
    draggable->draggable = false;
    router.PointerDown(root, {0, 0});
    router.PointerMove(root, {100, 0});
    router.PointerUp(root, {100, 0});
    EXPECT_TRUE(calls.empty());
}

TEST_F(DraggableTest, ADragCutShortEndsWhereThePointerWas) {
    router.PointerDown(root, {0, 0});
    router.PointerMove(root, {30, 30});
    router.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"begin 0,0", "drag 30,30", "end 30,30"}));
    calls.clear();
    router.PointerUp(root, {30, 30});  // the release of a dropped drag does nothing
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace manna
