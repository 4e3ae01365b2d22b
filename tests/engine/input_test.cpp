/*
 * Feeds pointer, key and text events to small node trees and checks which component answers. The
 * fixture joins a root, a router and a click log: a button's callback writes its name to the log,
 * which the test compares after a press and a release. The router remembers the pressed button,
 * the running drag and the focused field between calls, so the order of events matters. Positions
 * are centres measured from the parent's centre, with y growing upwards. The closing tests call
 * the input field and the scroll view directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/InputRouter.h"
#include "engine/KeyEvent.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"

namespace manna {
namespace {

class InputRouterTest : public ::testing::Test {
protected:
    // The callback holds its own copy of the name and a pointer to the fixture, so the button may
    // sit in any tree. With the defaults it covers -50 to 50 on both axes.
    Node& AddButton(Node& parent, const std::string& name, Vec2 pos = {}, Vec2 size = {100, 100}) {
        Node& node = parent.CreateChild(name);
        node.position = pos;
        node.size = size;
        node.Add<Button>().onClick = [this, name] { clicks.push_back(name); };
        return node;
    }
    void TapAt(Vec2 p) {
        router.PointerDown(root, p);
        router.PointerUp(root, p);
    }
    // A 200x200 clipping view at the origin whose content is 200x1000, top-aligned.
    ScrollView& AddList() {
        Node& view = root.CreateChild("List");
        view.size = {200, 200};
        auto& scroll = view.Add<ScrollView>();
        scroll.contentSize = {200, 1000};
        Node& content = view.CreateChild("Content");
        content.size = {200, 1000};
        scroll.content = content.Handle();
        // This call places the content: at offset zero its centre goes to 100 - 500 = -400, which
        // lines up the two top edges.
        scroll.SetOffset({0, 0});
        return scroll;
    }

    Node root{"Root"};
    InputRouter router;
    std::vector<std::string> clicks;
};

TEST_F(InputRouterTest, TopmostByDrawOrderWins) {
    struct Case {
        int liftFirst;
        const char* expected;
    };
    // Both buttons lie under x = 10: Lifted covers -50 to 50, Later -30 to 70. With equal draw
    // orders the later sibling is on top; a draw order of 1 raises Lifted above it, out of its
    // panel.
    for (Case c : {Case{0, "Later"}, Case{1, "Lifted"}}) {
        Node scene("Scene");
        Node& panel = scene.CreateChild("Panel");  // earlier sibling holding the lifted child
        Node& lifted = AddButton(panel, "Lifted");
        lifted.drawOrder = c.liftFirst;
        AddButton(scene, "Later", {20, 0});
        clicks.clear();
        router.PointerDown(scene, {10, 0});
        router.PointerUp(scene, {10, 0});
        EXPECT_EQ(clicks, (std::vector<std::string>{c.expected})) << "lift " << c.liftFirst;
    }
}

// A hidden button lets the press fall through to the one below, while a visible one that is not
// interactable swallows it, so nothing is clicked.
TEST_F(InputRouterTest, WhatTheTopButtonLetsThrough) {
    struct Case {
        const char* label;
        std::function<void(Node&)> setUp;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"plain", [](Node&) {}, {"Top"}},
        {"inactive", [](Node& n) { n.SetActive(false); }, {"Bottom"}},
        {"parent inactive", [](Node& n) { n.Parent()->SetActive(false); }, {"Bottom"}},
        {"transparent", [](Node& n) { n.alpha = 0; }, {"Bottom"}},
        {"not interactable", [](Node& n) { n.Get<Button>()->interactable = false; }, {}},
    };
    for (const Case& c : cases) {
        Node scene("Scene");
        AddButton(scene, "Bottom");
        // The holder is created after Bottom, so Top covers it, and a case can switch the holder
        // off without hiding Bottom.
        Node& top = AddButton(scene.CreateChild("Holder"), "Top");
        c.setUp(top);
        clicks.clear();
        // The pressed flags are checked before the release, which clears them.
        router.PointerDown(scene, {0, 0});
        bool toTop = c.expected == std::vector<std::string>{"Top"};
        bool toBottom = c.expected == std::vector<std::string>{"Bottom"};
        EXPECT_EQ(top.Get<Button>()->pressed, toTop) << c.label;
        EXPECT_EQ(scene.Child("Bottom")->Get<Button>()->pressed, toBottom) << c.label;
        router.PointerUp(scene, {0, 0});
        EXPECT_EQ(clicks, c.expected) << c.label;
    }
}

TEST_F(InputRouterTest, ClickFiresOnReleaseOverTheSameButton) {
    Node& bt = AddButton(root, "Bt");
    AddButton(root, "Other", {300, 0});
    router.PointerDown(root, {0, 0});
    EXPECT_TRUE(bt.Get<Button>()->pressed);
    EXPECT_TRUE(clicks.empty());
    router.PointerUp(root, {0, 0});
    EXPECT_FALSE(bt.Get<Button>()->pressed);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Bt"}));

    clicks.clear();
    // The click belongs to the button that took the press. Other gets the release without a press,
    // so it stays silent too.
    router.PointerDown(root, {0, 0});
    router.PointerMove(root, {300, 0});
    router.PointerUp(root, {300, 0});  // released over another button
    EXPECT_FALSE(bt.Get<Button>()->pressed);
    EXPECT_TRUE(clicks.empty());

    router.PointerDown(root, {0, 0});
    // The release comes before the collection, so the router meets a button that is destroyed but
    // not yet collected.
    bt.Destroy();
    router.PointerUp(root, {0, 0});
    EXPECT_TRUE(clicks.empty());
    Node::CollectGarbage();
}

TEST_F(InputRouterTest, ButtonScrolledOutOfItsClippingViewIsNotTappable) {
    ScrollView& list = AddList();
    Node* content = list.content.Get();
    // Row centred 150 px below the view's centre: outside the 200 px tall view.
    AddButton(*content, "Row", {0, 500 - 250}, {200, 100});
    // The content's centre is at -400, so the row's is at -400 + 250 = -150 and it spans -200 to
    // -100. The tap is within the row but below the view, which ends at -100.
    TapAt({0, -150});
    EXPECT_TRUE(clicks.empty());
    // The row's centre moves from -150 to -50, so it spans -100 to 0. The point -150 is now below
    // both row and view, and -80 is inside both.
    list.SetOffset({0, 100});  // now it straddles the bottom edge: its top half shows
    TapAt({0, -150});
    EXPECT_TRUE(clicks.empty());
    TapAt({0, -80});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Row"}));
}

TEST_F(InputRouterTest, DragBeyondTheThresholdScrollsAndCancelsTheTap) {
    ScrollView& list = AddList();
    Node& row = AddButton(*list.content.Get(), "Row", {0, 450}, {200, 100});
    // Taken before any scrolling: -400 + 450 = 50. Later moves are measured from this fixed point,
    // not from the row, which travels with the content.
    Vec2 rowCentre = row.CanvasPosition();

    router.PointerDown(root, rowCentre);
    router.PointerMove(root, rowCentre + Vec2{0, 8});  // within the threshold: still a tap
    EXPECT_FALSE(router.IsDragging());
    router.PointerUp(root, rowCentre + Vec2{0, 8});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Row"}));
    EXPECT_EQ(list.contentOffset, (Vec2{0, 0}));

    clicks.clear();
    router.PointerDown(root, rowCentre);
    // Unlike the 8 px above, 20 px passes the threshold. The gesture now belongs to the scroll
    // view, so the row loses its pressed state before the release.
    router.PointerMove(root, rowCentre + Vec2{0, 20});
    EXPECT_TRUE(router.IsDragging());
    EXPECT_FALSE(row.Get<Button>()->pressed);
    // The offset ends at the full 50 px from the press point, so the 20 px that started the drag
    // are not lost.
    router.PointerMove(root, rowCentre + Vec2{5, 50});
    router.PointerUp(root, rowCentre + Vec2{5, 50});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(list.contentOffset, (Vec2{0, 50}));  // follows the finger; horizontal is off
    EXPECT_EQ(list.content->position.y, -400 + 50);

    // Pressing the view's empty area drags too; scrolling off keeps it still.
    list.scrolling = false;
    // At offset 50 the row spans 50 to 150, so this press misses it and lands on the view itself.
    router.PointerDown(root, {0, -90});
    router.PointerMove(root, {0, 60});
    router.PointerUp(root, {0, 60});
    EXPECT_EQ(list.contentOffset, (Vec2{0, 50}));
    list.scrolling = true;
    router.PointerDown(root, {0, -90});
    // Asks for 50 + 2090 = 2140, and the limit is 1000 - 200 = 800.
    router.PointerMove(root, {0, 2000});
    router.PointerUp(root, {0, 2000});
    EXPECT_EQ(list.contentOffset, (Vec2{0, 800}));  // clamped to content - view
}

// Logs its name when offered a key and gives a fixed answer, so the log shows who was asked and in
// what order. Returning true takes the key and ends the search. The log belongs to the test and
// must exist whenever a key is sent.
class KeyTaker : public Behaviour {
public:
    KeyTaker(std::vector<std::string>& log, std::string name, bool takes)
        : log_(log), name_(std::move(name)), takes_(takes) {}
    bool OnKey(const KeyEvent&) override {
        log_.push_back(name_);
        return takes_;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool takes_;
};

// Dialog, the later sibling, is asked before Screen and passes the key on by returning false.
// Hidden would come first but is inactive, so it is skipped.
TEST_F(InputRouterTest, KeysGoToBehavioursFromTheTopDown) {
    std::vector<std::string> log;
    Node& screen = root.CreateChild("Screen");
    screen.Add<KeyTaker>(log, "Screen", true);
    Node& dialog = root.CreateChild("Dialog");
    dialog.Add<KeyTaker>(log, "Dialog", false);
    Node& hidden = root.CreateChild("Hidden");
    hidden.Add<KeyTaker>(log, "Hidden", true);
    hidden.SetActive(false);
    screen.drawOrder = 0;

    EXPECT_TRUE(router.Key(root, {Key::Escape}));
    EXPECT_EQ(log, (std::vector<std::string>{"Dialog", "Screen"}));

    log.clear();
    // Behaviours on one node are asked in the order they were added. Dialog2 takes the key, so
    // Screen is not reached.
    dialog.Add<KeyTaker>(log, "Dialog2", true);
    EXPECT_TRUE(router.Key(root, {Key::Escape}));
    EXPECT_EQ(log, (std::vector<std::string>{"Dialog", "Dialog2"}));

    log.clear();
    screen.drawOrder = 1;  // lifted above the dialog
    EXPECT_TRUE(router.Key(root, {Key::Escape}));
    EXPECT_EQ(log, (std::vector<std::string>{"Screen"}));
}

TEST_F(InputRouterTest, FocusedFieldTakesTextAndEditingKeys) {
    std::vector<std::string> keys;
    // Declines what it gets, so a log entry with a false result from Key means that the field let
    // the key through.
    root.Add<KeyTaker>(keys, "Screen", false);
    Node& node = root.CreateChild("InputName");
    node.size = {300, 60};
    auto& field = node.Add<InputField>();
    node.CreateChild("Text").Add<Text>();
    std::vector<std::string> ended;
    field.onEndEdit = [&](const std::string& text) { ended.push_back(text); };

    router.TextInput("ignored");  // nothing focused yet
    TapAt({0, 0});
    ASSERT_EQ(router.Focused(), &field);
    EXPECT_TRUE(field.focused);
    router.TextInput("Ab");
    // A letter comes as a key event and as text. The key is taken without changing the field, or
    // the letter would go in twice; the text "c" then makes "Abc", and Backspace brings back "Ab".
    EXPECT_TRUE(router.Key(root, {Key::C}));        // arrives as text: the screen never sees it
    EXPECT_TRUE(router.Key(root, {Key::Unknown}));  // unnamed keys (punctuation) type too
    router.TextInput("c");
    EXPECT_TRUE(router.Key(root, {Key::Backspace}));
    EXPECT_EQ(field.text, "Ab");
    EXPECT_EQ(node.Child("Text")->Get<Text>()->text, "Ab");
    EXPECT_FALSE(router.Key(root, {Key::F1}));  // not an editing key: goes to the screen
    // One entry, from F1: the earlier keys were kept from the screen.
    EXPECT_EQ(keys, (std::vector<std::string>{"Screen"}));

    EXPECT_TRUE(router.Key(root, {Key::Enter}));
    EXPECT_EQ(router.Focused(), nullptr);
    EXPECT_FALSE(field.focused);
    EXPECT_EQ(ended, (std::vector<std::string>{"Ab"}));

    TapAt({0, 0});
    // The field reaches 30 px from its centre, so this tap misses it. The end is reported even
    // though nothing was edited.
    TapAt({0, 300});  // a tap elsewhere ends editing
    EXPECT_EQ(router.Focused(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"Ab", "Ab"}));
    router.Key(root, {Key::Backspace});
    EXPECT_EQ(field.text, "Ab");
}

TEST_F(InputRouterTest, FieldThatIsNotInteractableTakesNeitherFocusNorTyping) {
    Node& node = root.CreateChild("InputName");
    node.size = {300, 60};
    auto& field = node.Add<InputField>();
    field.SetText("Ruth");
    TapAt({0, 0});
    ASSERT_EQ(router.Focused(), &field);
    field.interactable = false;  // disabled while editing
    router.TextInput("x");
    router.Key(root, {Key::Backspace});
    EXPECT_EQ(field.text, "Ruth");
    field.SetText("Naomi");  // the game still sets it
    EXPECT_EQ(field.text, "Naomi");

    // Ends the editing, so that the next tap tests gaining focus and not keeping it.
    router.Key(root, {Key::Enter});
    TapAt({0, 0});
    EXPECT_EQ(router.Focused(), nullptr);
    field.interactable = true;
    TapAt({0, 0});
    EXPECT_EQ(router.Focused(), &field);
}

// CheckTappable returns an empty text for a node that can be tapped, otherwise a reason. Tap
// follows the same verdict: it clicks once and returns true, or does nothing and returns false.
// Neither takes a position.
TEST(InputRouterTapTest, CheckTappableGivesTheReason) {
    struct Case {
        // Also read by the loop: the label "no button" is what keeps the Button from being added,
        // so the two texts must match.
        const char* label;
        std::function<void(Node& parent, Node& node)> setUp;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"tappable", [](Node&, Node&) {}, ""},
        {"inactive", [](Node&, Node& n) { n.SetActive(false); }, "not active"},
        {"parent inactive", [](Node& p, Node&) { p.SetActive(false); }, "hidden"},
        {"transparent parent", [](Node& p, Node&) { p.alpha = 0; }, "hidden"},
        {"no button", [](Node&, Node& n) { n.SetName("Plain"); }, "no button"},
        {"not interactable", [](Node&, Node& n) { n.Get<Button>()->interactable = false; },
         "not interactable"},
    };
    for (const Case& c : cases) {
        Node parent("Parent");
        Node& node = parent.CreateChild("Bt");
        int clicked = 0;
        if (std::string(c.label) != "no button") {
            node.Add<Button>().onClick = [&] { ++clicked; };
        }
        c.setUp(parent, node);
        EXPECT_EQ(InputRouter::CheckTappable(node), c.reason) << c.label;
        EXPECT_EQ(InputRouter::Tap(node), std::string(c.reason).empty()) << c.label;
        EXPECT_EQ(clicked, std::string(c.reason).empty() ? 1 : 0) << c.label;
    }
}

// A limit of 0 means no limit, and the limit counts code points, not bytes. With a limit of 2, "a"
// and a 4-byte emoji fill the field at 5 bytes, and the "b" after them is refused.
TEST(InputFieldTest, EditsByCodePointWithinMaxLength) {
    struct Case {
        size_t maxLength;
        // Entries go in through separate Insert calls. The first one labels failures, so the list
        // must not be empty.
        std::vector<std::string> typed;
        int backspaces;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, {"h\xC3\xA9llo"}, 0, "h\xC3\xA9llo"},
        {3, {"h\xC3\xA9llo"}, 0, "h\xC3\xA9l"},                       // cut inside the typed text
        {2, {"a", "\xF0\x9F\x98\x80", "b"}, 0, "a\xF0\x9F\x98\x80"},  // a 4-byte emoji is one
        {0, {"a\xC3\xA9"}, 1, "a"},  // backspace drops both bytes of é
        {0, {"\xE2\x82\xAC\xF0\x9F\x98\x80"}, 1, "\xE2\x82\xAC"},
        {0, {"ab"}, 5, ""},                  // backspace on empty is a no-op
        {0, {"line\none\t"}, 0, "lineone"},  // one line: controls dropped
    };
    for (const Case& c : cases) {
        Node node("Field");
        auto& field = node.Add<InputField>();
        field.maxLength = c.maxLength;
        for (const auto& t : c.typed) {
            field.Insert(t);
        }
        for (int i = 0; i < c.backspaces; ++i) {
            field.Backspace();
        }
        EXPECT_EQ(field.text, c.expected) << c.typed[0];
    }
}

TEST(InputFieldTest, NotifiesOnlyRealChangesAndShowsThePlaceholderWhenEmpty) {
    Node node("Field");
    auto& field = node.Add<InputField>();
    field.placeholder = "Your name";
    field.maxLength = 2;
    Node& shown = node.CreateChild("Text");
    shown.Add<Text>();
    Node& hint = node.CreateChild("Placeholder");
    hint.Add<Text>();
    std::vector<std::string> changes;
    field.onValueChanged = [&](const std::string& t) { changes.push_back(t); };
    // The placeholder and the children were added after the field was created, so Refresh has to
    // bring them up to date.
    field.Refresh();
    EXPECT_TRUE(hint.IsActiveSelf());
    EXPECT_EQ(hint.Get<Text>()->text, "Your name");

    field.Insert("ab");
    field.Insert("c");  // full: no change, no call
    EXPECT_FALSE(hint.IsActiveSelf());
    EXPECT_EQ(shown.Get<Text>()->text, "ab");
    // Three calls on two characters: "a", then the empty text, then no change and no notification.
    field.Backspace();
    field.Backspace();
    field.Backspace();
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a", ""}));
    EXPECT_TRUE(hint.IsActiveSelf());

    // Setting the text from code applies the length limit but does not notify, so the count stays
    // at 3.
    field.SetText("xyz");
    EXPECT_EQ(field.text, "xy");
    EXPECT_EQ(changes.size(), 3u);
}

TEST(ScrollViewTest, OffsetIsClampedAndMovesTheContent) {
    Node view("View");
    view.size = {200, 400};
    auto& scroll = view.Add<ScrollView>();
    scroll.horizontal = true;
    scroll.contentSize = {500, 1000};
    Node& content = view.CreateChild("Content");
    scroll.content = content.Handle();

    // The limits are content less view: 500 - 200 = 300 across and 1000 - 400 = 600 down. Both
    // values are out of range and go to the nearest end.
    scroll.SetOffset({-50, 2000});
    EXPECT_EQ(scroll.contentOffset, (Vec2{0, 600}));
    EXPECT_EQ(scroll.MaxOffset(), (Vec2{300, 600}));
    EXPECT_FLOAT_EQ(scroll.NormalizedY(), 1.0f);
    // Content top-left on the view's top-left, moved up by the offset.
    EXPECT_EQ(content.position, (Vec2{-100 + 250, 200 - 500 + 600}));

    scroll.SetNormalizedY(0.25f);
    EXPECT_EQ(scroll.contentOffset.y, 150);
    // The axes differ in sign: x goes from 0 to 30, y from 150 to 100.
    scroll.ScrollBy({-30, -50});  // finger left and down: shows more to the right, goes up
    EXPECT_EQ(scroll.contentOffset, (Vec2{30, 100}));

    view.scale = {2, 2};  // a drag of canvas pixels is half as many of the view's own
    scroll.ScrollBy({0, 40});
    EXPECT_EQ(scroll.contentOffset.y, 120);

    scroll.contentSize = {0, 100};  // smaller than the view: nothing to scroll
    scroll.SetOffset({10, 10});
    EXPECT_EQ(scroll.contentOffset, (Vec2{0, 0}));
    // There is no range to divide by here, and the result is 0.
    EXPECT_FLOAT_EQ(scroll.NormalizedY(), 0.0f);
}

}  // namespace
}  // namespace manna
