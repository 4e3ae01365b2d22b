/*
 * Checks how JSON layouts become node trees, how faults in them are reported, and how a screen
 * binds its pointers to the result. A load gives either a root or an error text, so tests assert
 * on the result before they touch the root. The layouts come from a test data directory, from
 * files written on the spot, or from strings. The binder looks up nodes by name and gathers the
 * misses, and the sprite listing reads a file without a loader object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "support/TempDir.h"

namespace manna {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// MANNA_TEST_DATA_DIR comes from the build. Tests name files in here, such as Dialog and CycleA,
// and the values expected from Dialog repeat what its file holds, so the two must change together.
const std::filesystem::path kLayouts = std::filesystem::path(MANNA_TEST_DATA_DIR) / "layouts";

TEST(LayoutLoaderTest, BuildsNestedNodesComponentsAndTemplates) {
    LayoutLoader loader(kLayouts);
    LayoutLoader::Result r = loader.Load("Dialog");
    ASSERT_TRUE(r) << r.error;
    Node& root = *r.root;
    // The name given in the file wins over the layout name Dialog.
    EXPECT_EQ(root.Name(), "TestDialog");
    EXPECT_EQ(root.size, (Vec2{600, 800}));
    auto* image = root.Get<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, "shape:panel");
    EXPECT_EQ(image->color, (Color{0x11, 0x22, 0x33, 0x80}));
    EXPECT_FLOAT_EQ(image->fill, 0.5f);
    EXPECT_EQ(image->fillMethod, FillMethod::Radial);
    EXPECT_TRUE(image->fillFromEnd);
    EXPECT_EQ(image->sliceBorder, 12);

    // Anchors measure inward from the parent's edge to the node's matching edge.
    Node* title = root.Find("TextTitle");
    ASSERT_NE(title, nullptr);
    // The root is 800 high with its centre at zero, so its top edge is at 400. Positions are
    // centres, so both the margin and half the title's height come off, which leaves 340.
    EXPECT_EQ(title->position, (Vec2{0, 400 - 40 - 20}));
    auto* text = title->Get<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Well <b>done</b>");
    EXPECT_EQ(text->fontSize, 48);
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(text->color, (Color{0xFF, 0xCC, 0x00, 0xFF}));
    EXPECT_EQ(text->hAlign, HAlign::Left);
    EXPECT_EQ(text->vAlign, VAlign::Top);
    EXPECT_EQ(text->outlineWidth, 2);
    EXPECT_FALSE(text->wrap);
    EXPECT_FLOAT_EQ(text->lineSpacing, 1.25f);

    Node* close = root.Find("BtClose");
    EXPECT_EQ(close->position, (Vec2{300 - 30 - 10, 400 - 30 - 10}));
    EXPECT_FALSE(close->Get<Button>()->interactable);
    // From the left and bottom edges, inward means adding: (-150, -370).
    EXPECT_EQ(root.Find("InputName")->position, (Vec2{-300 + 150, -400 + 30}));

    // The scroll view's "Content" child is its content, placed top-left at offset zero.
    Node* list = root.Find("List");
    auto* scroll = list->Get<ScrollView>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->contentSize, (Vec2{500, 1000}));
    Node* content = list->Child("Content");
    EXPECT_EQ(scroll->content.Get(), content);
    // Half the view's height less half of the content's 1000 gives -300.
    EXPECT_EQ(content->position, (Vec2{0, 200 - 500}));

    // Template instances: overrides over the template's root, nested templates inside.
    Node* row1 = content->Child("Row1");
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1->size, (Vec2{480, 90}));
    EXPECT_EQ(row1->position.y, 400);
    EXPECT_NE(row1->Get<Button>(), nullptr);
    EXPECT_EQ(row1->FindPath("Label")->Get<Text>()->text, "row");
    Node* badge = row1->Child("Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->position.x, 200);
    EXPECT_EQ(badge->Get<Image>()->sprite, "shape:badge");
    Node* row2 = content->Child("Row2");
    ASSERT_NE(row2, nullptr);
    EXPECT_FALSE(row2->IsActiveSelf());
    EXPECT_EQ(row2->Get<Image>()->sprite, "shape:row");  // kept from the template
    // The instance changes the colour and the template's sprite survives, so an override replaces
    // single keys, not the whole image block.
    EXPECT_EQ(row2->Get<Image>()->color, (Color{0, 255, 0, 255}));
    // Asserted first because the next line indexes the list.
    ASSERT_EQ(row2->Children().size(), 3u);  // template children first, then the extra one
    EXPECT_EQ(row2->Children()[2]->Name(), "Extra");

    Node* fx = root.Find("Fx");
    EXPECT_EQ(fx->drawOrder, 5);
    EXPECT_FLOAT_EQ(fx->alpha, 0.5f);
    EXPECT_FLOAT_EQ(fx->rotation, 30);
    EXPECT_FLOAT_EQ(fx->flip, 45);
    EXPECT_EQ(fx->scale, (Vec2{2, 2}));
    auto* particles = fx->Get<Particles>();
    ASSERT_NE(particles, nullptr);
    EXPECT_FLOAT_EQ(particles->rate, 5);
    EXPECT_EQ(particles->gravity, (Vec2{0, -100}));
    EXPECT_EQ(particles->startColor, (Color{255, 0, 0, 255}));
    EXPECT_FALSE(particles->loop);
    auto* anim = fx->Get<AnimationPlayer>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FLOAT_EQ(anim->speed, 1.5f);
    ASSERT_EQ(anim->clips.size(), 1u);
    EXPECT_EQ(anim->clips[0].name, "idle");
    EXPECT_TRUE(anim->clips[0].loop);
    EXPECT_EQ(anim->clips[0].frames, (std::vector<std::string>{"a", "b"}));

    // An empty input field shows its placeholder.
    Node* input = root.Find("InputName");
    EXPECT_EQ(input->Get<InputField>()->maxLength, 5u);
    // Nothing here calls Refresh, so the loader itself has to leave the field's children up to
    // date.
    EXPECT_TRUE(input->Child("Placeholder")->IsActiveSelf());
    EXPECT_EQ(input->Child("Placeholder")->Get<Text>()->text, "Your name");
}

TEST(LayoutLoaderTest, EachLoadBuildsFreshNodesFromTheCachedParse) {
    auto dir = std::filesystem::temp_directory_path() / "manna_layout_cache_test";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the loader reads it.
    std::ofstream(dir / "Pop.json") << R"({"w": 10, "children": [{"name": "Label"}]})";
    LayoutLoader loader(dir);
    auto first = loader.Instantiate("Pop");
    ASSERT_TRUE(first) << first.error;
    // Ruining the file proves the cache: the next Instantiate can succeed only from the parse kept
    // by the first. After ClearCache the broken text is read and reported.
    std::ofstream(dir / "Pop.json") << "not json";
    auto second = loader.Instantiate("Pop");
    ASSERT_TRUE(second) << second.error;
    EXPECT_NE(first.root.get(), second.root.get());
    // The file gives no name, so the root takes the layout's.
    EXPECT_EQ(second.root->Name(), "Pop");
    EXPECT_EQ(second.root->size.x, 10);
    loader.ClearCache();
    EXPECT_THAT(loader.Load("Pop").error,
                StartsWith("layout 'Pop': JSON syntax error at byte 2: "));
    std::filesystem::remove_all(dir);
}

TEST(LayoutLoaderTest, RefusesATooDeepOrTooLargeFileInOneLine) {
    TempDir dir;
    // The text before the brackets is 23 bytes long and already opens two objects, so the 63rd
    // bracket would be level 65. It sits at offset 23 + 62 = 85, counted from zero, which is the
    // byte in the message. A longer prefix would move that number.
    const std::string deep(100000, '[');
    // Arguments a hundred thousand arrays deep overflowed the stack when they were copied.
    std::ofstream(dir / "Deep.json")
        << R"({"components": {"Tag": )" << deep << std::string(deep.size(), ']') << "}}";
    std::ofstream(dir / "Big.json") << "{}";
    // The padding is zero bytes, which is not valid JSON, yet the error speaks of the size: the
    // limit is applied before parsing.
    std::filesystem::resize_file(dir / "Big.json", 2 * 1024 * 1024);  // sparse: nothing written
    LayoutLoader loader(dir.Path());
    EXPECT_EQ(loader.Load("Deep").error,
              "layout 'Deep': JSON nested deeper than 64 levels at byte 85");
    EXPECT_EQ(loader.Load("Big").error, "layout 'Big': " + (dir / "Big.json").string() +
                                            " is 2097152 bytes, over the 1 MiB of a layout");
}

TEST(LayoutLoaderTest, NativeSizeTakesTheSpriteSizeWhenKnown) {
    LayoutLoader loader(kLayouts);
    // Returns a zero size for a sprite it does not know; the loader then keeps the w and h of the
    // file.
    loader.nativeSize = [](const std::string& sprite) {
        return sprite == "icon.png" ? Vec2{64, 32} : Vec2{};
    };
    auto r = loader.LoadFromString("Native", R"({"children": [
        {"name": "Known", "w": 5, "h": 5, "anchor": "left", "image": {"sprite": "icon.png", "nativeSize": true}},
        {"name": "Broken", "w": 5, "h": 5, "image": {"sprite": "missing.png", "nativeSize": true}}]})");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.root->Child("Known")->size, (Vec2{64, 32}));
    // The root's left edge is at -50, and half of the native 64 gives -18. The file's width of 5
    // would give -47.5.
    EXPECT_EQ(r.root->Child("Known")->position.x, -50 + 32);  // anchored with the new size
    EXPECT_EQ(r.root->Child("Broken")->size, (Vec2{5, 5}));
}

TEST(LayoutLoaderTest, GameComponentsAreCheckedThenAttachedAfterTheChildren) {
    std::vector<std::string> seen;
    // The callback has two roles. With a null node it only checks the arguments; with a node it
    // also attaches. The loader wraps the error text it sets with the layout, the component and
    // the node's path.
    LayoutLoader::RegisterComponent(
        "Tag", [&seen](Node* node, const nlohmann::json& args, std::string& error) {
            if (!args.contains("label") || !args["label"].is_string()) {
                error = "needs a text 'label'";
                return false;
            }
            if (node) {
                seen.push_back(node->Name() + ":" + args["label"].get<std::string>() + ":" +
                               std::to_string(node->Children().size()));
            }
            return true;
        });
    LayoutLoader loader(kLayouts);
    auto ok = loader.LoadFromString(
        "Tagged", R"({"components": {"Tag": {"label": "a"}}, "children": [{"name": "C"}]})");
    ASSERT_TRUE(ok) << ok.error;
    // Node name, label and number of children at the time of the call: the 1 shows that C was
    // built before the component was attached.
    EXPECT_THAT(seen, ::testing::ElementsAre("Tagged:a:1"));

    auto bad = loader.LoadFromString("BadTag", R"({"components": {"Tag": {}}})");
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error, "layout 'BadTag': component 'Tag': needs a text 'label' at BadTag");
    auto unknown = loader.LoadFromString("NoSuch", R"({"components": {"Nope": {}}})");
    EXPECT_EQ(unknown.error, "layout 'NoSuch': unknown component 'Nope' at NoSuch");
    EXPECT_EQ(seen.size(), 1u);
}

// One faulty layout and the message it must give. Messages are compared in full unless prefixOnly
// is set, which serves those that end in a path or in the parser's own words.
struct ErrorCase {
    // Becomes the last part of the test's name, so it must be unique and use letters, digits or
    // underscores.
    const char* label;
    const char* name;
    const char* json;  // null: load the file of that name
    const char* expected;
    bool prefixOnly;
};

class LayoutErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// A failed load leaves no root, and its message has no line break even when a node's name contains
// one, as in the control character case.
TEST_P(LayoutErrorTest, IsOneLineNamingLayoutAndNode) {
    const ErrorCase& c = GetParam();
    LayoutLoader loader(kLayouts);
    LayoutLoader::Result r = c.json ? loader.LoadFromString(c.name, c.json) : loader.Load(c.name);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.root, nullptr);
    if (c.prefixOnly) {
        EXPECT_THAT(r.error, StartsWith(c.expected));
    } else {
        EXPECT_EQ(r.error, c.expected);
    }
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
}

// The path in a message runs from the layout's root to the node, and a child without a name
// appears as # and its index, as in Bad/#0. In the syntax case the first line takes 10 bytes with
// its newline, and the brace where a value belongs is byte 17, counted from one. The cycle from
// CycleA is reported against CycleB, whose file holds the reference that closes the loop.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutErrorTest,
    ::testing::Values(
        ErrorCase{"MissingFile", "Nope", nullptr, "layout 'Nope': cannot read ", true},
        ErrorCase{"NameLeavesTheDirectory", "../layouts/Row", nullptr,
                  "layout '../layouts/Row': not a valid layout name", false},
        ErrorCase{"SyntaxError", "Bad", "{\"w\": 10,\n \"h\": }",
                  "layout 'Bad': JSON syntax error at byte 17: ", true},
        ErrorCase{"RootNotAnObject", "Bad", "[1, 2]",
                  "layout 'Bad': the file must hold one JSON object, not array", false},
        ErrorCase{"StringForNumber", "Bad", R"({"children": [{"name": "Panel", "x": "10"}]})",
                  "layout 'Bad': key 'x' must be a number, not string at Bad/Panel", false},
        ErrorCase{"ControlCharactersInAName", "Bad",
                  R"({"children": [{"name": "Pa\nnel\u0001", "x": "10"}]})",
                  R"(layout 'Bad': key 'x' must be a number, not string at Bad/Pa\nnel\x01)",
                  false},
        ErrorCase{"WrongTypeInBlock", "Bad",
                  R"({"children": [{"name": "Title", "text": {"size": 3.5}}]})",
                  "layout 'Bad': key 'size' must be an integer, not number in 'text' at Bad/Title",
                  false},
        ErrorCase{"BadColour", "Bad", R"({"image": {"color": "red"}})",
                  "layout 'Bad': key 'color' must be \"#RRGGBB[AA]\" in 'image' at Bad", false},
        ErrorCase{"BadEnum", "Bad", R"({"children": [{"name": "A", "anchor": "middle"}]})",
                  "layout 'Bad': key 'anchor' must be one of "
                  "center|top|bottom|left|right|top-left|top-right|bottom-left|bottom-right "
                  "at Bad/A",
                  false},
        ErrorCase{"UnknownKey", "Bad",
                  R"({"children": [{"name": "List", "children": [{"name": "Panel", "colr": 1}]}]})",
                  "layout 'Bad': unknown key 'colr' at Bad/List/Panel", false},
        ErrorCase{"UnknownKeyInBlock", "Bad", R"({"children": [{"image": {"colour": "#fff"}}]})",
                  "layout 'Bad': unknown key 'colour' in 'image' at Bad/#0", false},
        ErrorCase{"UnknownTemplate", "Bad",
                  R"({"children": [{"template": "NoSuchRow", "name": "Row1"}]})",
                  "layout 'Bad': unknown template 'NoSuchRow' at Bad/Row1", false},
        ErrorCase{"TemplateCycle", "CycleA", nullptr,
                  "layout 'CycleB': template cycle CycleA -> CycleB -> CycleA at CycleB/CycleA",
                  false},
        ErrorCase{"SelfTemplate", "Self", R"({"children": [{"template": "Self"}]})",
                  "layout 'Self': template cycle Self -> Self at Self/Self", false},
        // A broken template reports its own file and node.
        ErrorCase{"BrokenTemplate", "UsesBroken", R"({"children": [{"template": "BrokenRow"}]})",
                  "layout 'BrokenRow': unknown key 'txt' in 'text' at BrokenRow/Label", false}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return param.param.label; });

TEST(LayoutBinderTest, BindsNodesAndComponentsAndReportsEveryMiss) {
    LayoutLoader loader(kLayouts);
    auto r = loader.LoadFromString("Screen", R"({"children": [
        {"name": "BtNext", "button": {}},
        {"name": "TextTitle", "text": {"text": "Hi"}}]})");
    ASSERT_TRUE(r) << r.error;
    // These point into the tree owned by r and are valid as long as it is. The pointer's type
    // decides what is bound: the node itself or a component on it.
    Node* Screen = nullptr;
    Button* BtNext = nullptr;
    Text* TextTitle = nullptr;
    Button* TextTitleAsButton = nullptr;
    Node* BtMissing = nullptr;
    ScrollView stale;
    ScrollView* List = &stale;  // a miss resets the field

    LayoutBinder binder(*r.root, "Screen");
    // The macro uses the variable's name as the node's name. Screen is the root, so the search
    // includes the root itself.
    MANNA_BIND(binder, Screen);
    MANNA_BIND(binder, BtNext);
    MANNA_BIND(binder, TextTitle);
    // This node exists but carries a Text and no Button, which gives a different message from a
    // missing node.
    binder.Bind(TextTitleAsButton, "TextTitle");
    MANNA_BIND(binder, BtMissing);
    MANNA_BIND(binder, List);

    EXPECT_EQ(Screen, r.root.get());
    EXPECT_EQ(BtNext, r.root->Child("BtNext")->Get<Button>());
    EXPECT_EQ(TextTitle->text, "Hi");
    EXPECT_EQ(TextTitleAsButton, nullptr);
    EXPECT_EQ(BtMissing, nullptr);
    EXPECT_EQ(List, nullptr);
    EXPECT_FALSE(binder.Ok());
    // A miss does not stop the binding. Errors are kept in the order of the calls, so one run
    // shows them all.
    EXPECT_EQ(binder.Errors(), (std::vector<std::string>{
                                   "layout 'Screen': node 'TextTitle' has no Button",
                                   "layout 'Screen': missing node 'BtMissing'",
                                   "layout 'Screen': missing node 'List'",
                               }));
    EXPECT_EQ(binder.ErrorText(),
              "layout 'Screen': node 'TextTitle' has no Button; layout 'Screen': missing node "
              "'BtMissing'; layout 'Screen': missing node 'List'");
}

// The pictures of a node's active subtree, read from the layout file alone.
TEST(LayoutLoaderTest, SpritesInANodeAreReadFromTheFile) {
    TempDir dir;
    std::ofstream(dir.Path() / "Screen.json") << R"({"name": "Screen", "children": [
      {"name": "Back", "image": {"sprite": "bg/back.svg"}},
      {"name": "Part", "image": {"sprite": "part.png"}, "children": [
        {"name": "Icon", "image": {"sprite": "shape:star"}},
        {"name": "Plain", "image": {"color": "#FF0000"}},
        {"name": "Hidden", "active": false, "image": {"sprite": "hidden.png"},
         "children": [{"name": "Under", "image": {"sprite": "under.png"}}]},
        {"name": "Row", "template": "Row", "children": [
          {"name": "Cell", "image": {"sprite": "cell.png"}}]}]}]})";
    // The node comes before its children, depth first. Back lies outside Part, Plain has no
    // sprite, and the inactive Hidden takes Under with it. Row names a template that has no file
    // in this directory, and its own child Cell is still listed.
    EXPECT_EQ(LayoutLoader::SpritesIn(dir.Path(), "Screen", "Part"),
              (std::vector<std::string>{"part.png", "shape:star", "cell.png"}));
    // An unknown node, a missing file and a file that breaks off early give an empty list, not an
    // error.
    EXPECT_TRUE(LayoutLoader::SpritesIn(dir.Path(), "Screen", "Nowhere").empty());
    EXPECT_TRUE(LayoutLoader::SpritesIn(dir.Path(), "Missing", "Part").empty());
    std::ofstream(dir.Path() / "Broken.json") << "{\"name\": ";
    EXPECT_TRUE(LayoutLoader::SpritesIn(dir.Path(), "Broken", "Part").empty());
}

}  // namespace
}  // namespace manna
