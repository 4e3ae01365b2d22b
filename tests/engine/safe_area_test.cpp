// The bottom inset of the layouts (the ad banner's strip): bottom anchors lay out above it,
// and no screen or dialog of the game puts anything under it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"

namespace manna {
namespace {

const std::filesystem::path kPackagedLayouts =
    std::filesystem::path(MANNA_TEST_DATA_DIR) / ".." / ".." / "assets" / "layouts";

using Box = Node::Bounds;

TEST(SafeAreaTest, BottomAnchorsMeasureFromTheTopOfTheInset) {
    LayoutLoader loader(kPackagedLayouts);
    const char* layout = R"({"w": 720, "h": 1280, "children": [
        {"name": "Bar", "anchor": "bottom", "y": 10, "w": 720, "h": 80},
        {"name": "Corner", "anchor": "bottom-right", "x": 10, "y": 10, "w": 40, "h": 40},
        {"name": "Top", "anchor": "top", "y": 10, "w": 40, "h": 40},
        {"name": "Free", "y": -600, "w": 40, "h": 40},
        {"name": "Strip", "anchor": "bottom", "safeArea": false, "w": 720, "h": 100,
         "children": [{"name": "InStrip", "anchor": "bottom", "w": 20, "h": 20}]},
        {"name": "High", "y": 300, "w": 400, "h": 200,
         "children": [{"name": "OnHigh", "anchor": "bottom", "w": 20, "h": 20}]},
        {"name": "Low", "y": -570, "w": 400, "h": 120,
         "children": [{"name": "OnLow", "anchor": "bottom", "w": 20, "h": 20}]},
        {"name": "Half", "y": -560, "w": 400, "h": 200, "scale": 0.5,
         "children": [{"name": "OnHalf", "anchor": "bottom", "w": 20, "h": 20}]}
    ]})";
    struct Case {
        const char* node;
        float withoutInset;  // canvas bottom edge with no inset
        float withInset;     // and with a 100 px inset
    };
    const Case cases[] = {
        {"Bar", -630, -530},
        {"Corner", -630, -530},
        {"Top", 590, 590},
        {"Free", -620, -620},  // not anchored: placed where it says
        {"Strip", -640, -640},
        {"InStrip", -640, -640},
        {"OnHigh", 200, 200},  // its parent ends above the inset
        {"OnLow", -630, -540},
        {"OnHalf", -610, -540},  // the parent's own units are half the canvas'
    };
    for (float inset : {0.0f, 100.0f}) {
        loader.bottomInset = [inset] { return inset; };
        EXPECT_FLOAT_EQ(loader.SafeBottom(), -640 + inset);
        LayoutLoader::Result r = loader.LoadFromString("Insets", layout);
        ASSERT_TRUE(r) << r.error;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.node << " inset " << inset);
            Node* node = r.root->Find(c.node);
            ASSERT_NE(node, nullptr);
            EXPECT_NEAR(node->CanvasBounds().bottom, inset > 0 ? c.withInset : c.withoutInset,
                        0.01f);
        }
    }
}

// Every game component a layout names, so the layouts load here without the game: the check
// is about where the nodes are, not what the components do.
void CollectComponents(const nlohmann::json& node, std::set<std::string>& names) {
    if (node.is_object()) {
        if (auto it = node.find("components"); it != node.end() && it->is_object()) {
            for (const auto& [name, args] : it->items()) {
                names.insert(name);
            }
        }
        for (const auto& [key, value] : node.items()) {
            CollectComponents(value, names);
        }
    } else if (node.is_array()) {
        for (const nlohmann::json& item : node) {
            CollectComponents(item, names);
        }
    }
}

bool Draws(const Node& node) {
    return node.Get<Image>() || node.Get<Text>() || node.Get<Button>() || node.Get<InputField>() ||
           node.Get<ScrollView>();
}

// Collects "path" of every drawing node under root (shown or not: controllers show them)
// whose rectangle reaches into the banner's strip. A layer as large as the canvas (a
// background, a dimming shade) runs under the banner on purpose.
void FindUnderBanner(const Node& node, const Box& banner, std::vector<std::string>& out) {
    Box box = node.CanvasBounds();
    bool wholeCanvas =
        box.left <= -kCanvasWidth / 2 + 0.5f && box.right >= kCanvasWidth / 2 - 0.5f &&
        box.bottom <= -kCanvasHeight / 2 + 0.5f && box.top >= kCanvasHeight / 2 - 0.5f;
    constexpr float kTouch = 0.5f;  // sharing an edge is not overlapping
    bool overlaps = box.left < banner.right - kTouch && box.right > banner.left + kTouch &&
                    box.bottom < banner.top - kTouch && box.top > banner.bottom + kTouch;
    if (Draws(node) && !wholeCanvas && overlaps) {
        out.push_back(node.PathName() + " reaches down to y " + std::to_string(box.bottom));
    }
    for (const auto& child : node.Children()) {
        FindUnderBanner(*child, banner, out);
    }
}

// The layouts lay out on the design canvas, which is letterboxed into every window shape,
// so the design size is where the banner's strip is checked.
TEST(SafeAreaTest, NoScreenOrDialogPutsAVisibleNodeUnderTheBanner) {
    // The simulated ad SDK's own views: the banner itself and the full-screen test ad over it.
    const std::set<std::string> adViews = {"TestBanner", "TestAd"};
    std::set<std::string> components;
    for (const auto& entry : std::filesystem::directory_iterator(kPackagedLayouts)) {
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            CollectComponents(nlohmann::json::parse(in), components);
        }
    }
    for (const std::string& name : components) {
        LayoutLoader::RegisterComponent(
            name, [](Node*, const nlohmann::json&, std::string&) { return true; });
    }

    LayoutLoader loader(kPackagedLayouts);
    LayoutLoader::Result strip = loader.Load("TestBanner");
    ASSERT_TRUE(strip) << strip.error;
    const Box banner = strip.root->CanvasBounds();
    EXPECT_NEAR(banner.bottom, -kCanvasHeight / 2, 0.01f) << "the banner sits on the bottom edge";
    loader.bottomInset = [&banner] { return banner.top - banner.bottom; };

    std::set<std::string> checked;
    for (const auto& entry : std::filesystem::directory_iterator(kPackagedLayouts)) {
        std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".json" || adViews.count(name)) {
            continue;
        }
        LayoutLoader::Result r = loader.Load(name);
        ASSERT_TRUE(r) << r.error;
        // Screens, dialogs and overlays span the canvas; the smaller layouts are parts placed
        // inside them (and checked there) or placed by code.
        if (r.root->size.x < kCanvasWidth || r.root->size.y < kCanvasHeight) {
            continue;
        }
        checked.insert(name);
        std::vector<std::string> under;
        FindUnderBanner(*r.root, banner, under);
        for (const std::string& line : under) {
            ADD_FAILURE() << "layout '" << name << "': " << line;
        }
    }
    for (const char* screen :
         {"Start", "Main", "GuideManager", "LevelCompleteDialog", "DebugConsole"}) {
        EXPECT_TRUE(checked.count(screen)) << screen << " was not checked";
    }
    LayoutLoader::ClearComponents();
}

}  // namespace
}  // namespace manna
