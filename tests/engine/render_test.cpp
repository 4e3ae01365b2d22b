/*
 * Drives the 2D drawing stack end to end: a test builds a small node tree, renders it into an
 * offscreen surface and compares single pixels, counters or captured log lines with expected
 * values. The shared fixture owns the target, the sprite, font and text caches and the renderer,
 * so a test adds nodes under one root, draws, and probes by canvas point. Canvas coordinates have
 * their origin in the centre with y pointing up, on a 720×1280 canvas, while surface pixels count
 * from the top-left. Pictures come from a temporary directory that the fixture fills first and
 * removes last. Further tests check the viewport, the shape rasterizer, the caches and the
 * engine's preloading on their own.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <cstring>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/FontCache.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/OffscreenTarget.h"
#include "engine/Particles.h"
#include "engine/Renderer.h"
#include "engine/ScrollView.h"
#include "engine/ShapeRasterizer.h"
#include "engine/SpriteCache.h"
#include "engine/Text.h"
#include "engine/TextRenderer.h"
#include "engine/Viewport.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes running side by side apart, and the counter keeps calls
// within one process apart, so two fixtures do not share files. The caller has to remove the
// directory.
fs::path MakeTempDir() {
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() /
                   ("manna_render_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(dir);
    return dir;
}

// Creates the parent directories first, because opening an output stream does not. Binary mode
// keeps the bytes as given, and the temporary stream closes at the end of its statement, so the
// file is complete on return. An existing file is overwritten.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Reads four bytes in the order red, green, blue, alpha, which matches SDL_PIXELFORMAT_RGBA32 and
// no other layout; surfaces loaded from files are converted before they come here. Rows are
// stepped by pitch, since SDL may pad them. There is no bounds check, so x and y must lie inside
// the surface.
Color PixelOf(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Compares each colour channel on its own and ignores alpha, so a test that cares about
// transparency has to check it separately. With the default tolerance, 200 matches 194 to 206.
bool Near(Color a, Color b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Formats a colour for failure messages, alpha included, because a failed pixel comparison is hard
// to understand without the value that was read.
std::string Show(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Writes a w×h PNG whose left half is `left` and right half `right`, framed by a
// `border`-pixel edge of `edge` when border > 0.
void WritePng(const fs::path& path, int w, int h, Color left, Color right, int border = 0,
              Color edge = {}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Integer division puts the seam at w / 2: a 32-pixel picture has columns 0 to 15 in
            // the left colour and 16 to 31 in the right one.
            Color c = x < w / 2 ? left : right;
            // The frame wins over both halves. With a border of 0 none of the four conditions can
            // hold, so the halves reach the edges.
            if (x < border || y < border || x >= w - border || y >= h - border) {
                c = edge;
            }
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    // A fatal assertion leaves only the function it stands in, so this helper has to return void,
    // and a failed save marks the test as failed without stopping the caller.
    ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0);
    SDL_FreeSurface(s);
}

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kGreen{0, 200, 0, 255};
// Also stands for "nothing drawn": untouched parts of the output are expected to read as black.
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};

// Tests name these entries as "shape:grad" and "shape:disc". The gradient is only 4×64 and gets
// stretched to the full canvas where it serves as a background.
const char* kTestShapes = R"({
  "grad": {"kind": "gradient", "w": 4, "h": 64, "colors": ["#203060", "#E8B64C"]},
  "disc": {"kind": "circle", "w": 64, "h": 64, "fill": "#FFFFFF"}
})";

// A temporary sprites directory with a few test shapes and pictures.
struct SpriteDir {
    // Writes the files before the fixture's sprite cache is built on this path. The framed picture
    // is a 16×16 white middle inside an 8-pixel red edge, which the slicing test relies on.
    SpriteDir() : path(MakeTempDir()) {
        WriteFile(path / "shapes.json", kTestShapes);
        WritePng(path / "halves.png", 32, 32, kRed, kBlue);
        WritePng(path / "framed.png", 32, 32, kWhite, kWhite, 8, kRed);
    }
    ~SpriteDir() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the test program; a failed cleanup is ignored.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// A headless output with the whole drawing stack and an empty root.
class RenderTest : public ::testing::Test {
protected:
    // Members are initialised in their declaration order, whatever the order of this list, and
    // each one uses those declared above it: the sprite cache needs the target's renderer and the
    // filled directory, and the drawing renderer needs both caches. The default size equals the
    // canvas, so one canvas unit is one pixel and no bars appear.
    explicit RenderTest(int w = 720, int h = 1280)
        : target_(w, h),
          sprites_(target_.GetRenderer(), spriteDir_.path),
          texts_(target_.GetRenderer(), fonts_),
          renderer_(target_.GetRenderer(), sprites_, texts_),
          dir_(spriteDir_.path) {}

    // Uses the same fit as the pixel probe below, so both agree on where a canvas point lands.
    void Draw() { renderer_.Render(root_, Viewport::Fit(target_.Width(), target_.Height())); }

    // The output pixel under a canvas point.
    Color At(float cx, float cy) {
        // On the default target (0, 300) becomes pixel (360, 340), since y is flipped around the
        // centre row 640. Fractions are cut off, and the point has to fall inside the output
        // because the pixel read does not check.
        SDL_FPoint p = Viewport::Fit(target_.Width(), target_.Height()).CanvasToScreen({cx, cy});
        return PixelOf(target_.Surface(), static_cast<int>(p.x), static_cast<int>(p.y));
    }

    // The position is the centre of the picture relative to its parent, and later children are
    // drawn over earlier ones. Without a sprite name the image is a plain rectangle of the given
    // colour. The reference is good only until the node is destroyed.
    Node& AddImage(Node& parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
                   const std::string& sprite = "") {
        Node& n = parent.CreateChild(name);
        n.position = pos;
        n.size = size;
        Image& image = n.Add<Image>();
        image.color = color;
        image.sprite = sprite;
        return n;
    }

    // The order of these members matters in both directions: construction runs downwards, and
    // destruction runs upwards, so the caches release their textures while the target's SDL
    // renderer still exists, and the directory goes last.
    SpriteDir spriteDir_;
    OffscreenTarget target_;
    SpriteCache sprites_;
    FontCache fonts_;
    TextRenderer texts_;
    Renderer renderer_;
    fs::path dir_;
    // Declared last and therefore destroyed first, before the caches and the renderer that drew
    // its nodes.
    Node root_{"Root"};
};

TEST(Viewport, LetterboxesAndMapsBothWays) {
    struct Case {
        int w, h;
        float scale;
        SDL_Rect rect;
    } cases[] = {
        {720, 1280, 1.0f, {0, 0, 720, 1280}},
        {1000, 1280, 1.0f, {140, 0, 720, 1280}},  // bars left and right
        {720, 1600, 1.0f, {0, 160, 720, 1280}},   // bars top and bottom
        {360, 640, 0.5f, {0, 0, 360, 640}},
        {1440, 1440, 1.125f, {315, 0, 810, 1440}},
    };
    for (const Case& c : cases) {
        // The scale is the smaller of w / 720 and h / 1280, and the leftover is split evenly. For
        // 1440×1440 that is min(2, 1.125) = 1.125, giving a canvas 810 wide with (1440 - 810) / 2
        // = 315 pixels on each side.
        Viewport v = Viewport::Fit(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        EXPECT_EQ(v.canvasRect.x, c.rect.x);
        EXPECT_EQ(v.canvasRect.y, c.rect.y);
        EXPECT_EQ(v.canvasRect.w, c.rect.w);
        EXPECT_EQ(v.canvasRect.h, c.rect.h);
        // The canvas' top-left corner and centre, and back.
        SDL_FPoint corner = v.CanvasToScreen({-360, 640});
        // Canvas point (-360, 640) is the top-left corner because y points up. Half a pixel of
        // slack allows for the rectangle being held in whole pixels.
        EXPECT_NEAR(corner.x, static_cast<float>(c.rect.x), 0.5f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.rect.y), 0.5f);
        SDL_FPoint centre = v.CanvasToScreen({0, 0});
        EXPECT_NEAR(centre.x, c.w / 2.0f, 0.01f);
        EXPECT_NEAR(centre.y, c.h / 2.0f, 0.01f);
        // Going to the screen and back has to return the same point; an asymmetric one is used so
        // that swapped axes or a lost sign would show.
        Vec2 back =
            v.ScreenToCanvas(v.CanvasToScreen({123, -456}).x, v.CanvasToScreen({123, -456}).y);
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, -456, 1e-3);
    }
    // HiDPI: a 2× drawable of a 360×640 window; window point (90, 160) is canvas (-180, 320).
    Vec2 p = Viewport::Fit(720, 1280).WindowToCanvas(90, 160, 2.0f);
    // The window point is multiplied by the pixel ratio to (180, 320) before mapping: x is 180 -
    // 360 = -180 and y is 640 - 320 = 320.
    EXPECT_NEAR(p.x, -180, 1e-3);
    EXPECT_NEAR(p.y, 320, 1e-3);
    // A minimised window keeps the mapping finite.
    Vec2 q = Viewport::Fit(0, 0).ScreenToCanvas(0, 0);
    // A 0×0 output would give a scale of 0, and dividing by it would spread infinities or NaN into
    // pointer positions.
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

// Runs on the assets that ship with the engine rather than on test data, so it fails when an edit
// to the real shape file breaks an entry.
TEST(ShapeRasterizer, ShippedShapesAllLoadAndDraw) {
    LogCapture log;
    ShapeRasterizer shapes;
    ASSERT_TRUE(shapes.LoadFile(fs::path(MANNA_DEFAULT_ASSET_DIR) / "sprites" / "shapes.json"));
    // The streamed message is evaluated only if the check fails, that is, when there is at least
    // one text; taking the front of an empty list would be undefined.
    EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();
    // These names have to exist under exactly this spelling; the loop after it covers whatever
    // else the file defines.
    for (const char* name :
         {"panel", "button_gold", "button_blue", "button_grey", "circle", "ring", "star", "diamond",
          "heart", "tick", "cross", "lock", "arrow", "bg_gradient", "card"}) {
        EXPECT_NE(shapes.Find(name), nullptr) << name;
    }
    for (const std::string& name : shapes.Names()) {
        SDL_Surface* s = shapes.Rasterize(name);
        ASSERT_NE(s, nullptr) << name;
        int opaque = 0;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                opaque += PixelOf(s, x, y).a > 128 ? 1 : 0;
            }
        }
        // At least a twentieth of the pixels must be more than half opaque, about 204 of 4096 for
        // a 64×64 shape. The bound is low enough for thin shapes such as a ring, yet catches one
        // that draws nothing.
        EXPECT_GT(opaque, s->w * s->h / 20) << name << " is (almost) empty";
        // A rasterized surface belongs to the caller, so each one is freed here.
        SDL_FreeSurface(s);
    }
}

TEST(ShapeRasterizer, BadEntriesAreLoggedAndSkipped) {
    LogCapture log;
    ShapeRasterizer shapes;
    // Loading succeeds although six of the seven entries are bad: one faulty entry costs only
    // itself. A stack with a single invalid layer, here the number 3, is dropped as a whole
    // instead of being drawn in part.
    ASSERT_TRUE(shapes.LoadJson(R"({
        "good": {"kind": "circle", "w": 16, "h": 16},
        "badKind": {"kind": "hexagon", "w": 16, "h": 16},
        "badColour": {"kind": "roundrect", "w": 16, "h": 16, "fill": "#12"},
        "noPoints": {"kind": "polygon", "w": 16, "h": 16},
        "badLayer": {"kind": "stack", "w": 16, "h": 16, "layers": [{"kind": "circle"}, 3]},
        "huge": {"kind": "roundrect", "w": 100000, "h": 16},
        "notObject": 7
    })",
                                "test.json"));
    EXPECT_NE(shapes.Find("good"), nullptr);
    EXPECT_EQ(shapes.Count(), 1u);
    ASSERT_EQ(log.Texts().size(), 6u);
    for (const char* name : {"badKind", "badColour", "noPoints", "badLayer", "huge", "notObject"}) {
        // Each message has to name both the source label and the entry, so that an author can find
        // the mistake in the file.
        EXPECT_EQ(log.Count(std::string("test.json: entry \"") + name + "\""), 1) << name;
    }

    LogCapture broken;
    // Text that does not parse and JSON whose top level is not an object both fail the whole load,
    // with one message each.
    EXPECT_FALSE(shapes.LoadJson("{ not json", "broken.json"));
    EXPECT_FALSE(shapes.LoadJson("[1, 2]", "list.json"));
    EXPECT_EQ(broken.Texts().size(), 2u);
    EXPECT_EQ(broken.Count("broken.json"), 1);
}

TEST(ShapeRasterizer, EdgesAreSmoothAndFillsLandWhereDefined) {
    ShapeRasterizer shapes;
    ASSERT_TRUE(shapes.LoadJson(R"({
        "disc": {"kind": "circle", "w": 64, "h": 64, "fill": "#FFFFFF"},
        "ring": {"kind": "circle", "w": 64, "h": 64, "thickness": 8, "fill": "#FFFFFF"},
        "grad": {"kind": "gradient", "w": 8, "h": 100, "colors": ["#FF0000", "#0000FF"]},
        "hgrad": {"kind": "roundrect", "w": 100, "h": 8,
                  "fill": {"colors": ["#FF0000", "#0000FF"], "direction": "horizontal"}},
        "framed": {"kind": "roundrect", "w": 64, "h": 64, "radius": 8, "fill": "#FFFFFF",
                   "border": {"width": 6, "color": "#FF0000"}},
        "shadowed": {"kind": "roundrect", "w": 64, "h": 64, "fill": "#FFFFFF",
                     "shadow": {"offset": [0, 6], "blur": 6, "color": "#000000FF"}},
        "tri": {"kind": "polygon", "w": 64, "h": 64, "points": [[0, 64], [64, 64], [64, 0]]}
    })",
                                "t.json"));
    // One pixel to read from a shape. Points are chosen well inside or outside an area: x 3 lies
    // within the ring's 8-pixel thickness, x 2 within the 6-pixel border, and (60, 60) on the
    // filled side of the triangle's diagonal x + y = 64.
    struct Probe {
        const char* shape;
        int x, y;
        Color expect;  // alpha checked too
    } probes[] = {
        {"disc", 32, 32, {255, 255, 255, 255}}, {"disc", 0, 0, {0, 0, 0, 0}},
        {"ring", 32, 32, {0, 0, 0, 0}},         {"ring", 3, 32, {255, 255, 255, 255}},
        {"grad", 4, 0, {255, 0, 0, 255}},       {"grad", 4, 99, {0, 0, 255, 255}},
        {"hgrad", 0, 4, {255, 0, 0, 255}},      {"hgrad", 99, 4, {0, 0, 255, 255}},
        {"framed", 2, 32, {255, 0, 0, 255}},    {"framed", 32, 32, {255, 255, 255, 255}},
        {"tri", 60, 60, {255, 255, 255, 255}},  {"tri", 4, 4, {0, 0, 0, 0}},
    };
    for (const Probe& p : probes) {
        SDL_Surface* s = shapes.Rasterize(p.shape);
        ASSERT_NE(s, nullptr);
        Color got = PixelOf(s, p.x, p.y);
        EXPECT_NEAR(got.a, p.expect.a, 8) << p.shape << " at " << p.x << "," << p.y;
        // Colour is compared only where something should be drawn, because the colour bytes of a
        // fully transparent pixel have no visible meaning.
        if (p.expect.a > 0) {
            EXPECT_TRUE(Near(got, p.expect, 16)) << p.shape << " " << Show(got);
        }
        SDL_FreeSurface(s);
    }
    // Anti-aliased: the circle's rim has partly covered pixels.
    SDL_Surface* disc = shapes.Rasterize("disc");
    // Row 10 crosses the rim twice, once on the left and once on the right, so at least two pixels
    // must be partly covered. The limits 20 and 235 leave out values that are almost empty or
    // almost full.
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        uint8_t a = PixelOf(disc, x, 10).a;
        partial += a > 20 && a < 235 ? 1 : 0;
    }
    EXPECT_GE(partial, 2);
    SDL_FreeSurface(disc);
    // The shadow falls below the body, inside the picture.
    SDL_Surface* shadowed = shapes.Rasterize("shadowed");
    Color below = PixelOf(shadowed, 32, 56);
    // Some alpha shows that the shadow reaches this row, and the low red value tells the black
    // shadow from the white body.
    EXPECT_GT(below.a, 20);
    EXPECT_LT(below.r, 60);
    SDL_FreeSurface(shadowed);
    // An unknown name gives null and no surface to free.
    EXPECT_EQ(shapes.Rasterize("nothing"), nullptr);
}

// Covers the whole path from node tree to PNG file: the picture is read back from disk rather than
// from the target, so saving is tested along with drawing.
TEST_F(RenderTest, ScreenshotOfASmallTreeShowsShapesAndRedText) {
    AddImage(root_, "Background", {0, 0}, {720, 1280}, kWhite, "shape:grad");
    AddImage(root_, "Disc", {0, 300}, {300, 300}, Color{0xE8, 0xB6, 0x4C, 255}, "shape:disc");
    Node& label = root_.CreateChild("Label");
    label.position = {0, -200};
    label.size = {600, 120};
    Text& text = label.Add<Text>();
    // Only the tagged word is red; the rest keeps the label's default colour. The red pixels
    // counted later can therefore come from nothing but a parsed tag.
    text.text = "<color=#FF0000>red</color> text";
    text.fontSize = 72;

    Draw();
    // The "shots" directory does not exist yet, so saving has to create it.
    fs::path file = dir_ / "shots" / "tree.png";
    ASSERT_TRUE(target_.SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks a pixel format that suits the file, so the picture is converted to the byte
    // order the pixel reader expects. Conversion makes a new surface, and the loaded one can be
    // freed at once.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(shot->w, 720);
    ASSERT_EQ(shot->h, 1280);

    std::set<uint32_t> colours;
    int redInLabel = 0;
    int redElsewhere = 0;
    for (int y = 0; y < shot->h; ++y) {
        for (int x = 0; x < shot->w; ++x) {
            Color c = PixelOf(shot, x, y);
            // Packs the channels into one number so that a set can count distinct colours. More
            // than 100 of them show that the gradient is blended and the edges are smoothed, not
            // drawn in a few flat tones.
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            // The limits are loose because smoothed glyph edges mix red with the background; gold,
            // with a green value near 182, stays well outside them.
            bool red = c.r > 200 && c.g < 70 && c.b < 70;
            // The label spans canvas x -300..300, y -260..-140: screen rows 780..900.
            bool inLabel = x >= 60 && x < 660 && y >= 780 && y < 900;
            (inLabel ? redInLabel : redElsewhere) += red ? 1 : 0;
        }
    }
    SDL_FreeSurface(shot);
    EXPECT_GT(colours.size(), 100u);
    EXPECT_GT(redInLabel, 300);
    // A red pixel anywhere else would mean that the label is misplaced or that its colour leaked
    // into another picture.
    EXPECT_EQ(redElsewhere, 0);
    // The disc is gold at its centre; the gradient runs from blue at the top to gold below.
    EXPECT_TRUE(Near(At(0, 300), Color{0xE8, 0xB6, 0x4C, 255}, 10)) << Show(At(0, 300));
    // The probe sits 20 pixels from the left and 10 from the top, slightly into the gradient,
    // hence the wider tolerance.
    EXPECT_TRUE(Near(At(-340, 630), Color{0x20, 0x30, 0x60, 255}, 12)) << Show(At(-340, 630));
    EXPECT_TRUE(Near(At(-340, -630), Color{0xE8, 0xB6, 0x4C, 255}, 12)) << Show(At(-340, -630));
}

// A covers x -150 to 50 and B covers -50 to 150, so the centre lies in both while -120 and 120 lie
// in only one. The plain round is the control: it proves that the later sibling wins unless the
// draw order is raised.
TEST_F(RenderTest, LiftedNodeDrawsOverALaterSibling) {
    for (bool lifted : {false, true}) {
        Node& a = AddImage(root_, "A", {-50, 0}, {200, 200}, kRed);
        AddImage(root_, "B", {50, 0}, {200, 200}, kBlue);
        a.drawOrder = lifted ? 1 : 0;
        Draw();
        EXPECT_TRUE(Near(At(0, 0), lifted ? kRed : kBlue)) << "lifted " << lifted;
        EXPECT_TRUE(Near(At(-120, 0), kRed));
        EXPECT_TRUE(Near(At(120, 0), kBlue));
        // Takes nodes off the end until none are left, which relies on Destroy removing a node
        // from its parent's list at once. The tree must be empty before the second round, or the
        // old pair would be drawn too.
        while (!root_.Children().empty()) {
            root_.Children().back()->Destroy();
        }
        Node::CollectGarbage();
    }
}

TEST_F(RenderTest, FillCutsThePicture) {
    struct Case {
        const char* name;
        FillMethod method;
        // False starts from the left, the bottom or clockwise from the top, depending on the
        // method; true starts from the opposite side or runs the other way.
        bool fromEnd;
        float fill;
        std::vector<std::pair<Vec2, bool>> probes;  // canvas point, drawn?
    } cases[] = {
        {"horizontal half",
         FillMethod::Horizontal,
         false,
         0.5f,
         {{{-150, 0}, true}, {{-10, 90}, true}, {{10, 0}, false}, {{150, 0}, false}}},
        {"horizontal half from the right",
         FillMethod::Horizontal,
         true,
         0.5f,
         {{{-150, 0}, false}, {{150, 0}, true}}},
        {"vertical quarter from the bottom",
         FillMethod::Vertical,
         false,
         0.25f,
         {{{0, -150}, true}, {{0, -80}, false}, {{0, 150}, false}}},
        {"vertical half from the top",
         FillMethod::Vertical,
         true,
         0.5f,
         {{{0, 150}, true}, {{0, -150}, false}}},
        {"radial quarter clockwise from noon",
         FillMethod::Radial,
         false,
         0.25f,
         {{{150, 150}, true}, {{-150, 150}, false}, {{150, -150}, false}, {{-150, -150}, false}}},
        {"radial quarter the other way",
         FillMethod::Radial,
         true,
         0.25f,
         {{{-150, 150}, true}, {{150, 150}, false}}},
        {"radial three quarters",
         FillMethod::Radial,
         false,
         0.75f,
         {{{150, 150}, true}, {{150, -150}, true}, {{-150, -150}, true}, {{-150, 150}, false}}},
        {"empty", FillMethod::Horizontal, false, 0.0f, {{{0, 0}, false}}},
    };
    for (const Case& c : cases) {
        // The picture spans -200 to 200 on both axes. A vertical fill of 0.25 from the bottom
        // therefore keeps y -200 to -100: -150 is drawn and -80 is not. Three quarters clockwise
        // from the top cover the right half and the lower left, leaving out only the upper left.
        Node& n = AddImage(root_, "Fill", {0, 0}, {400, 400}, kGreen);
        Image* image = n.Get<Image>();
        image->fillMethod = c.method;
        image->fillFromEnd = c.fromEnd;
        image->fill = c.fill;
        Draw();
        for (const auto& [point, drawn] : c.probes) {
            Color got = At(point.x, point.y);
            // Compares two truth values, so a pixel drawn where it should be cut fails just like a
            // missing one.
            EXPECT_EQ(Near(got, kGreen), drawn)
                << c.name << " at " << point.x << "," << point.y << " " << Show(got);
        }
        // The node is removed after each case, otherwise a larger fill would still show under the
        // next, smaller one.
        n.Destroy();
        Node::CollectGarbage();
    }
}

// Half of a 400-wide bar covers x -200 to 0 and shows only the red half of the sprite. If the
// sprite were squashed into that space instead, the red would end at -100 and the probe at -20
// would be blue.
TEST_F(RenderTest, HorizontalFillCropsTheSpriteInsteadOfSquashingIt) {
    Node& n = AddImage(root_, "Bar", {0, 0}, {400, 100}, kWhite, "halves.png");
    n.Get<Image>()->fill = 0.5f;
    Draw();
    EXPECT_TRUE(Near(At(-150, 0), kRed, 10)) << Show(At(-150, 0));
    EXPECT_TRUE(Near(At(-20, 0), kRed, 10)) << Show(At(-20, 0));
    EXPECT_TRUE(Near(At(100, 0), kBlack)) << Show(At(100, 0));
}

TEST_F(RenderTest, PreserveAspectFitsThePictureInsideTheRectangle) {
    // A square picture in a 400×100 rectangle: drawn 100×100 in the middle.
    Node& n = AddImage(root_, "Icon", {0, 0}, {400, 100}, kWhite, "halves.png");
    // The scale is the smaller of 400 / 32 and 100 / 32, that is 3.125 in both directions. The
    // colours still meet at x = 0, so the picture is shrunk as a whole and not cropped.
    n.Get<Image>()->preserveAspect = true;
    Draw();
    EXPECT_TRUE(Near(At(-30, 0), kRed, 10)) << Show(At(-30, 0));
    EXPECT_TRUE(Near(At(30, 0), kBlue, 10)) << Show(At(30, 0));
    EXPECT_TRUE(Near(At(-100, 0), kBlack)) << Show(At(-100, 0));
    EXPECT_TRUE(Near(At(100, 0), kBlack)) << Show(At(100, 0));
}

TEST_F(RenderTest, SlicedSpriteKeepsItsCorners) {
    // Slice 0 serves as the control. A plain stretch multiplies the 8-pixel frame by 400 / 32 =
    // 12.5 horizontally, whereas slicing keeps the frame at its own width and stretches only what
    // lies between.
    for (int slice : {0, 8}) {
        Node& n = AddImage(root_, "Panel", {0, 0}, {400, 100}, kWhite, "framed.png");
        n.Get<Image>()->sliceBorder = slice;
        Draw();
        // 40 px inside the left edge: inside the 8 px frame only when sliced; a plain stretch
        // widens the frame to 100 px.
        EXPECT_TRUE(Near(At(-160, 0), slice ? kWhite : kRed, 10))
            << "slice " << slice << " " << Show(At(-160, 0));
        // Three pixels inside the left edge is frame either way, which shows that slicing has not
        // dropped the border.
        EXPECT_TRUE(Near(At(-197, 0), kRed, 10)) << Show(At(-197, 0));
        EXPECT_TRUE(Near(At(0, 0), kWhite, 10));
        n.Destroy();
        Node::CollectGarbage();
    }
}

// Puts several independent effects into one frame, each in its own area, so that a transform or
// tint leaking from one node to a sibling would spoil another probe.
TEST_F(RenderTest, TransformsAlphaAndButtonsShapeThePicture) {
    // Rotated a quarter turn: a wide bar becomes a tall one.
    Node& bar = AddImage(root_, "Bar", {0, 0}, {400, 40}, kGreen);
    bar.rotation = 90;
    // Flipped by 60°: drawn at half height.
    Node& flipped = AddImage(root_, "Flip", {-250, -400}, {100, 200}, kGreen);
    flipped.flip = 60;
    // Half-transparent group.
    Node& group = root_.CreateChild("Group");
    group.alpha = 0.5f;
    AddImage(group, "Faded", {250, 400}, {100, 100}, kWhite);
    // Pressed button squeezes with its child; a disabled one is tinted.
    Node& pressed = AddImage(root_, "Pressed", {250, -400}, {200, 200}, kBlue);
    // The button is set up directly, without input events: while pressed, it scales its node and
    // everything below it by pressedScale.
    pressed.Add<Button>().pressed = true;
    pressed.Get<Button>()->pressedScale = 0.5f;
    AddImage(pressed, "Dot", {80, 0}, {20, 20}, kRed);
    Node& disabled = AddImage(root_, "Disabled", {-250, 400}, {100, 100}, kWhite);
    Button& button = disabled.Add<Button>();
    button.interactable = false;
    button.disabledTint = {100, 100, 100, 255};
    Draw();

    // After the turn the bar reaches from -200 to 200 vertically but only from -20 to 20
    // horizontally.
    EXPECT_TRUE(Near(At(0, 150), kGreen));
    EXPECT_TRUE(Near(At(150, 0), kBlack));
    // The flip scales the height by cos 60° = 0.5, so 200 becomes 100 and the picture ends 50 from
    // its centre: 40 is inside and 60 outside.
    EXPECT_TRUE(Near(At(-250, -400 + 40), kGreen));
    EXPECT_TRUE(Near(At(-250, -400 + 60), kBlack));
    // White at half alpha over black gives 255 × 0.5, about 128. The child has full alpha of its
    // own, so the value has to come from the group.
    EXPECT_TRUE(Near(At(250, 400), Color{128, 128, 128, 255}, 3)) << Show(At(250, 400));
    EXPECT_TRUE(Near(At(250 + 70, -400), kBlack)) << "squeezed to 100 px";
    // The dot's offset of 80 is halved to 40 along with its size, so it stays at the same relative
    // place on the button.
    EXPECT_TRUE(Near(At(250 + 40, -400), kRed)) << "the child squeezes with it";
    // The tint multiplies the white picture, 255 × 100 / 255, which leaves 100 in each channel.
    EXPECT_TRUE(Near(At(-250, 400), Color{100, 100, 100, 255}, 3)) << Show(At(-250, 400));
}

// Clip rectangles of nested scroll views have to be combined, not replaced: the inner view alone
// would let its content show up to x 300, beyond the outer edge at 200. The sibling added after
// the inner view proves that the outer clip is back in force once the inner subtree is done.
TEST_F(RenderTest, ClippersCutTheirSubtreeAndIntersect) {
    Node& outer = root_.CreateChild("Outer");
    outer.size = {400, 400};
    outer.Add<ScrollView>();
    Node& inner = outer.CreateChild("Inner");
    inner.position = {200, 0};  // covers x 100..300: only 100..200 is inside the outer
    inner.size = {200, 200};
    inner.Add<ScrollView>();
    AddImage(inner, "Content", {0, 0}, {1000, 1000}, kGreen);
    AddImage(outer, "Loose", {0, -300}, {100, 300}, kRed);  // under the outer clip only
    Draw();
    EXPECT_TRUE(Near(At(150, 0), kGreen));
    EXPECT_TRUE(Near(At(250, 0), kBlack)) << "outside the outer clipper";
    EXPECT_TRUE(Near(At(50, 0), kBlack)) << "outside the inner clipper";
    EXPECT_TRUE(Near(At(150, 150), kBlack));
    // The loose picture covers y -450 to -150 and the outer view ends at -200, so only the strip
    // between -200 and -150 remains. This probe lies on its first row and the next one falls
    // beyond the clip.
    EXPECT_TRUE(Near(At(0, -150), kRed));
    EXPECT_TRUE(Near(At(0, -250), kBlack));
}

TEST_F(RenderTest, OffScreenImagesAreSkipped) {
    AddImage(root_, "Far", {5000, 0}, {100, 100}, kRed);
    AddImage(root_, "Near", {0, 0}, {100, 100}, kRed);
    Draw();
    // The far picture starts at x 4950 while the canvas ends at 360. It is counted as culled and
    // not as drawn, so the two counters do not overlap.
    EXPECT_EQ(renderer_.LastFrame().images, 1);
    EXPECT_EQ(renderer_.LastFrame().culled, 1);
}

// The same stack on an output wider than the canvas, which leaves a bar of (1000 - 720) / 2 = 140
// pixels on each side.
class WideRenderTest : public RenderTest {
protected:
    WideRenderTest() : RenderTest(1000, 1280) {}
};

TEST_F(WideRenderTest, LetterboxBarsStayClear) {
    // Larger than the whole output, so only clipping to the canvas can keep it out of the bars.
    AddImage(root_, "Wide", {0, 0}, {3000, 3000}, kGreen);
    Draw();
    SDL_Surface* s = target_.Surface();
    // Probes by surface pixel, because the bars lie outside the canvas. They cover columns 0 to
    // 139 and 860 to 999; the green probes at 145 and 855 sit five pixels inside the canvas.
    EXPECT_TRUE(Near(PixelOf(s, 70, 640), kBlack));
    EXPECT_TRUE(Near(PixelOf(s, 930, 640), kBlack));
    EXPECT_TRUE(Near(PixelOf(s, 145, 640), kGreen));
    EXPECT_TRUE(Near(PixelOf(s, 855, 640), kGreen));
}

// Covers four ways to fail: no such file, a path leading out of the sprites directory, an unknown
// shape, and a file that is not a picture.
TEST_F(RenderTest, MissingSpritesLogOnceAndDrawNothing) {
    LogCapture log;
    AddImage(root_, "Missing", {0, 0}, {200, 200}, kRed, "nope.png");
    AddImage(root_, "Escaping", {0, 0}, {200, 200}, kRed, "../outside.png");
    AddImage(root_, "NoShape", {0, 0}, {200, 200}, kRed, "shape:nothing");
    WriteFile(dir_ / "broken.png", "not a picture");
    AddImage(root_, "Broken", {0, 0}, {200, 200}, kRed, "broken.png");
    // Repeated frames show that a failure is remembered; without that, each frame would try the
    // load again and fill the log with 30 copies of each message.
    for (int frame = 0; frame < 30; ++frame) {
        Draw();
    }
    EXPECT_TRUE(Near(At(0, 0), kBlack));
    EXPECT_EQ(log.Texts().size(), 4u);
    for (const char* name : {"nope.png", "../outside.png", "shape:nothing", "broken.png"}) {
        EXPECT_EQ(log.Count(std::string("[SpriteCache:Load] ") + name + ": "), 1) << name;
    }
    // A failed sprite reads as null with a size of zero, so callers must check the pointer before
    // using it.
    EXPECT_EQ(sprites_.Get("nope.png"), nullptr);
    EXPECT_EQ(sprites_.NativeSize("nope.png"), (Vec2{0, 0}));
}

TEST_F(RenderTest, LoadsSvgAndPngSprites) {
    WriteFile(dir_ / "icons" / "mark.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
              R"(<rect width="40" height="20" fill="#00FF00"/></svg>)");
    // An SVG's size comes from its width and height attributes, a shape's from its JSON entry.
    EXPECT_EQ(sprites_.NativeSize("icons/mark.svg"), (Vec2{40, 20}));
    EXPECT_EQ(sprites_.NativeSize("halves.png"), (Vec2{32, 32}));
    // Layout can therefore ask for sizes without paying for decoding or a texture.
    EXPECT_FALSE(sprites_.Loaded("halves.png")) << "a PNG is measured from its header";
    EXPECT_EQ(sprites_.NativeSize("shape:disc"), (Vec2{64, 64}));
    // Only the first four bytes of a PNG signature, too few to hold a header with a size.
    WriteFile(dir_ / "short.png", "\x89PNG");
    // Starts capturing only here, so the count concerns the truncated file alone.
    LogCapture log;
    EXPECT_EQ(sprites_.NativeSize("short.png"), (Vec2{0, 0}));  // left to the decoder
    EXPECT_EQ(log.Count("[SpriteCache:Load] short.png"), 1);
    AddImage(root_, "Mark", {0, 0}, {200, 100}, kWhite, "icons/mark.svg");
    Draw();
    EXPECT_TRUE(Near(At(0, 0), Color{0, 255, 0, 255}, 10)) << Show(At(0, 0));
}

// "<sprite>@<N>" is the sprite scaled down to fit N × N: a small texture for a picture shown
// small, never enlarged; a malformed fit is a name like any other.
TEST_F(RenderTest, AFitNameScalesASpriteDownOnly) {
    // A fit of 16 halves the 32-pixel picture, whereas 64 would enlarge it and so leaves it at 32.
    EXPECT_EQ(sprites_.NativeSize("halves.png@16"), (Vec2{16, 16}));
    EXPECT_EQ(sprites_.NativeSize("halves.png@64"), (Vec2{32, 32}));
    EXPECT_EQ(sprites_.NativeSize("shape:disc@32"), (Vec2{32, 32}));
    EXPECT_EQ(SpriteCache::SplitFit("chapters/c.svg@256"),
              (std::pair<std::string, int>{"chapters/c.svg", 256}));
    // Rejected in turn: no number, zero, letters after the digits, no sprite name before the sign,
    // and a number that is too long. A fit of 0 means that the name is taken as it stands.
    for (const char* plain : {"a.png@", "a.png@0", "a.png@1x", "@12", "a.png@123456"}) {
        EXPECT_EQ(SpriteCache::SplitFit(plain).second, 0) << plain;
    }
    AddImage(root_, "Thumb", {0, 0}, {200, 200}, kWhite, "halves.png@8");
    Draw();
    // The exact colour is left open, since the probe lies on the seam where red and blue blend
    // once the tiny texture is stretched.
    EXPECT_FALSE(Near(At(0, 0), kBlack)) << "the scaled sprite draws";
}

// The pictures a frame shows for the first time are decoded together, on several threads:
// each comes out as one loaded alone would, a name asked twice is loaded once, and a missing
// file is logged once and reads as null.
TEST_F(RenderTest, PicturesShownTogetherLoadAsEachWouldAlone) {
    // Fully transparent, so the comparison of the opaque flag further down has a picture that is
    // not opaque.
    WritePng(dir_ / "clear.png", 20, 10, Color{0, 0, 0, 0}, Color{0, 0, 0, 0});
    std::vector<std::string> names = {
        "halves.png", "framed.png@16", "shape:disc", "clear.png", "missing.png", "halves.png", ""};
    std::vector<SpriteUse> uses;
    for (const std::string& name : names) {
        uses.push_back({name, {}});
    }
    // The reference cache loads pictures one by one through Get from the same directory, with its
    // own memory of what has failed.
    SpriteCache alone(target_.GetRenderer(), dir_);
    LogCapture log;
    sprites_.LoadTogether(uses);
    // Seven names give five entries: the repeated one and the empty one add nothing, while the
    // missing file counts because its failure is remembered.
    EXPECT_EQ(sprites_.LoadedCount(), 5u);
    EXPECT_EQ(log.Count("[SpriteCache:Load] missing.png"), 1);
    for (const std::string& name : names) {
        const Sprite* together = sprites_.Get(name);
        const Sprite* one = alone.Get(name);
        // A fatal check, because the comparisons below read both sprites and must not run when
        // only one of them exists.
        ASSERT_EQ(together == nullptr, one == nullptr) << name;
        if (together) {
            EXPECT_EQ(together->w, one->w) << name;
            EXPECT_EQ(together->h, one->h) << name;
            EXPECT_EQ(together->opaque, one->opaque) << name;
        }
    }
    EXPECT_EQ(log.Count("[SpriteCache:Load] missing.png"), 2) << "once here, once in `alone`";

    // A first frame loads its pictures that way and draws them.
    SpriteCache fresh(target_.GetRenderer(), dir_);
    Renderer drawer(target_.GetRenderer(), fresh, texts_);
    AddImage(root_, "Left", {-200, 0}, {200, 200}, kWhite, "halves.png");
    AddImage(root_, "Right", {200, 0}, {200, 200}, kWhite, "framed.png");
    drawer.Render(root_, Viewport::Fit(target_.Width(), target_.Height()));
    EXPECT_EQ(fresh.LoadedCount(), 2u);
    // The left picture spans x -300 to -100 with its seam at -200, so these two probes fall in the
    // red and the blue half.
    EXPECT_TRUE(Near(At(-250, 0), kRed)) << Show(At(-250, 0));
    EXPECT_TRUE(Near(At(-150, 0), kBlue)) << Show(At(-150, 0));
    EXPECT_TRUE(Near(At(200, 0), kWhite)) << Show(At(200, 0));
}

// Pictures from files are kept with the pixels the output shows of them, in steps of 1/8 and
// never more than their own, with their own sizes; a new step loads them again, a shape and a
// picture put by the game are kept.
TEST_F(RenderTest, PicturesAreKeptAtTheOutputScaleWithTheirOwnSize) {
    // Asks SDL for the pixels actually held, which can differ from the size a sprite reports. A
    // failed load yields 0×0, so it cannot pass for a match.
    auto textureSize = [&](const std::string& name, Vec2 shown = {}) {
        int w = 0;
        int h = 0;
        const Sprite* sprite = sprites_.Get(name, shown);
        if (sprite) {
            SDL_QueryTexture(sprite->texture, nullptr, nullptr, &w, &h);
        }
        return std::pair<int, int>{w, h};
    };
    SDL_Surface* banner = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(sprites_.Put("banner:1", banner));
    // Freed right after being put, so the cache must not depend on the caller's surface later on.
    SDL_FreeSurface(banner);
    struct Case {
        float scale;
        // The requested scale is rounded up to the next eighth and capped at 1: 0.52 × 8 = 4.16
        // becomes 5 / 8 = 0.625. Zero counts as full scale, and 0.01 becomes the smallest step,
        // 0.125.
        float kept;
        int halves;  // texture side of the 32-pixel picture
        int thumb;   // and of its 16-pixel fit
    };
    for (const Case& c :
         {Case{0.5f, 0.5f, 16, 8}, Case{0.52f, 0.625f, 20, 10}, Case{0.6f, 0.625f, 20, 10},
          Case{2.0f, 1.0f, 32, 16}, Case{0.0f, 1.0f, 32, 16}, Case{0.01f, 0.125f, 4, 2}}) {
        sprites_.SetScale(c.scale);
        EXPECT_EQ(sprites_.Scale(), c.kept) << c.scale;
        // The texture side is the picture's side times the kept scale, 32 × 0.625 = 20, while the
        // reported size stays 32. Layout therefore does not shift when the output size changes.
        EXPECT_EQ(textureSize("halves.png"), (std::pair<int, int>{c.halves, c.halves})) << c.scale;
        EXPECT_EQ(textureSize("halves.png@16"), (std::pair<int, int>{c.thumb, c.thumb})) << c.scale;
        EXPECT_EQ(sprites_.NativeSize("halves.png"), (Vec2{32, 32})) << c.scale;
        EXPECT_EQ(sprites_.NativeSize("halves.png@16"), (Vec2{16, 16})) << c.scale;
        // Shapes and put pictures keep their full pixels at each of these scales.
        EXPECT_EQ(textureSize("shape:disc"), (std::pair<int, int>{64, 64})) << c.scale;
        EXPECT_EQ(textureSize("banner:1"), (std::pair<int, int>{40, 20})) << c.scale;
    }

    // Shown larger than itself, a picture keeps the pixels that size shows, and gets more
    // when it is shown larger later.
    sprites_.SetScale(0.5f);
    // At scale 0.5 a picture shown 48 wide needs 24 pixels. Showing it at 40 would need only 20,
    // so the larger texture stays; 64 needs 32 and loads it again. Resolution grows but does not
    // shrink while the scale is unchanged, which avoids reloading during a size animation.
    EXPECT_EQ(textureSize("framed.png", {48, 48}), (std::pair<int, int>{24, 24}));
    EXPECT_EQ(textureSize("framed.png", {40, 40}), (std::pair<int, int>{24, 24})) << "kept";
    EXPECT_EQ(textureSize("framed.png", {64, 64}), (std::pair<int, int>{32, 32}));
    EXPECT_EQ(textureSize("framed.png", {16, 16}), (std::pair<int, int>{32, 32})) << "kept";
    EXPECT_EQ(sprites_.NativeSize("framed.png"), (Vec2{32, 32}));

    // Drawn at half the canvas, the half-size texture shows the same picture.
    AddImage(root_, "Halves", {0, 0}, {400, 400}, kWhite, "halves.png");
    Draw();
    EXPECT_TRUE(Near(At(-150, 0), kRed)) << Show(At(-150, 0));
    EXPECT_TRUE(Near(At(150, 0), kBlue)) << Show(At(150, 0));
}

// A picture that cannot be seen (transparent, or off the output like a bar slid away) is not
// loaded; it is once it shows.
TEST_F(RenderTest, PicturesNotSeenAreNotLoadedUntilTheyShow) {
    // Alpha 0 in the image's colour hides it although it lies in the middle of the canvas; the
    // other hidden picture is visible in itself but far above the top edge at 640.
    Node& veiled =
        AddImage(root_, "Veiled", {0, 0}, {100, 100}, Color{255, 255, 255, 0}, "halves.png");
    Node& away = AddImage(root_, "Away", {0, 2000}, {100, 100}, kWhite, "framed.png");
    AddImage(root_, "Shown", {0, -300}, {100, 100}, kWhite, "shape:disc");
    Draw();
    EXPECT_FALSE(sprites_.Loaded("halves.png"));
    EXPECT_FALSE(sprites_.Loaded("framed.png"));
    EXPECT_TRUE(sprites_.Loaded("shape:disc"));
    // Both obstacles are lifted before the second frame, which must load the pictures without a
    // separate request.
    veiled.Get<Image>()->color = kWhite;
    away.position = {0, 300};
    Draw();
    EXPECT_TRUE(sprites_.Loaded("halves.png"));
    EXPECT_TRUE(sprites_.Loaded("framed.png"));
    EXPECT_TRUE(Near(At(0, 300), kWhite)) << Show(At(0, 300));
}

// Pictures decoded ahead, before the renderer exists, are what their first load takes; the
// ones never asked for are dropped, and a failure is reported when the picture is asked for.
TEST_F(RenderTest, PicturesDecodedAheadServeTheirFirstLoad) {
    WritePng(dir_ / "soon.png", 24, 12, kGreen, kGreen);
    // Decoding needs only memory, but a texture needs a renderer. The cache can therefore start
    // without one, and the renderer has to be set before the first Get.
    SpriteCache cache(nullptr, dir_);
    cache.DecodeAhead({"soon.png", "halves.png@16", "shape:disc", "missing.png", "framed.png"});
    cache.SetRenderer(target_.GetRenderer());
    const Sprite* thumb = cache.Get("halves.png@16");  // waits for the whole batch
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->w, 16);
    // The decoder may be reading files until the batch is finished, so deleting one is sound only
    // after the Get above has waited. With the file gone, the next Get can succeed only from the
    // decoded pixels.
    fs::remove(dir_ / "soon.png");
    const Sprite* soon = cache.Get("soon.png");
    ASSERT_NE(soon, nullptr) << "decoded before its file went";
    EXPECT_EQ(soon->w, 24);
    EXPECT_TRUE(soon->opaque);
    EXPECT_NE(cache.Get("shape:disc"), nullptr);
    // Capturing begins after the batch has finished, so the message found must come from asking
    // for the picture and not from decoding it.
    LogCapture log;
    EXPECT_EQ(cache.Get("missing.png"), nullptr);
    EXPECT_EQ(log.Count("[SpriteCache:Load] missing.png"), 1);
    // Gives up the decoded pictures nobody has taken, here the framed one. Its file still exists,
    // so a later Get reads it afresh.
    cache.DropAhead();
    EXPECT_FALSE(cache.Loaded("framed.png"));
    EXPECT_NE(cache.Get("framed.png"), nullptr) << "decoded anew once dropped";
}

// A picture the game decoded itself is drawn by its name; putting the name again replaces
// it, and a texture that cannot be made leaves what was there.
TEST_F(RenderTest, PutPicturesAreDrawnByNameAndReplaced) {
    // This format packs a pixel as 0xRRGGBBAA in one integer, so 0x00FF00FF is opaque green. It is
    // not the byte order used elsewhere in these tests, which makes the cache convert what it is
    // given. The caller frees the surface.
    auto surface = [](int w, int h, Uint32 rgba) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
        SDL_FillRect(s, nullptr, rgba);
        return s;
    };
    SDL_Surface* green = surface(40, 20, 0x00FF00FF);
    SDL_Surface* blue = surface(30, 30, 0x0000FFFF);
    ASSERT_TRUE(sprites_.Put("banner:1", green));
    AddImage(root_, "Banner", {0, 0}, {200, 100}, kWhite, "banner:1");
    Draw();
    EXPECT_TRUE(Near(At(0, 0), Color{0, 255, 0, 255}, 10)) << Show(At(0, 0));
    ASSERT_TRUE(sprites_.Put("banner:1", blue));
    // A different size for the second picture shows that the reported size is replaced together
    // with the pixels.
    EXPECT_EQ(sprites_.NativeSize("banner:1"), (Vec2{30, 30}));
    Draw();
    EXPECT_TRUE(Near(At(0, 0), Color{0, 0, 255, 255}, 10)) << Show(At(0, 0));
    LogCapture log;
    // No surface means no texture: the call fails and is logged, and the check after it finds the
    // earlier 30×30 picture still in place.
    EXPECT_FALSE(sprites_.Put("banner:1", nullptr));
    EXPECT_EQ(log.Count("[SpriteCache:Put] banner:1"), 1);
    EXPECT_EQ(sprites_.NativeSize("banner:1"), (Vec2{30, 30}));
    SDL_FreeSurface(green);
    SDL_FreeSurface(blue);
}

TEST_F(RenderTest, AnSvgComesFromItsRenderedPngOnlyWhenThatIsCurrentAndItsOwn) {
    const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                      R"(<rect width="40" height="20" fill="#00FF00"/></svg>)";
    WriteFile(dir_ / "icons" / "mark.svg", svg);
    fs::path raster = MakeTempDir();
    fs::create_directories(raster / "icons");
    // The rendered copy has the SVG's relative path with ".png" added. Its 16×16 size differs from
    // the SVG's 40×20, so the reported size alone tells which of the two was used.
    WritePng(raster / "icons" / "mark.svg.png", 16, 16, kRed, kRed);
    struct Case {
        const char* what;
        // Content of the marker file in the raster directory, naming the sprites directory the
        // copies were made from. A mismatch makes the cache ignore them, since another directory
        // can hold a different picture under the same name.
        std::string marker;
        bool older;
        Vec2 size;
    };
    for (const Case& c : {Case{"current and own", dir_.string(), false, {16, 16}},
                          Case{"another directory's", (raster / "x").string(), false, {40, 20}},
                          Case{"older than the SVG", dir_.string(), true, {40, 20}}}) {
        WriteFile(raster / SpriteCache::kRasterSourceFile, c.marker + "\n");
        auto png = raster / "icons" / "mark.svg.png";
        // The time is set relative to the SVG's own, not to the clock. Ten seconds either way is
        // far more than the resolution of common file systems, so the comparison cannot end in a
        // tie.
        fs::last_write_time(png, fs::last_write_time(dir_ / "icons" / "mark.svg") +
                                     std::chrono::seconds(c.older ? -10 : 10));
        // A new cache for each case, so that a size found in the previous one cannot carry over.
        SpriteCache cache(target_.GetRenderer(), dir_, raster);
        EXPECT_EQ(cache.NativeSize("icons/mark.svg"), c.size) << c.what;
    }
    std::error_code ec;
    fs::remove_all(raster, ec);
}

TEST_F(RenderTest, ParticlesAreDrawnInTheEmitterSpace) {
    Node& emitter = root_.CreateChild("Emitter");
    emitter.position = {200, 0};
    Particles& p = emitter.Add<Particles>();
    p.burst = 5;
    // With no steady rate, no speed and no looping, only the burst of five exists and it stays at
    // the emitter's origin, which makes its place on the canvas predictable.
    p.rate = 0;
    p.speed = 0;
    p.startSize = p.endSize = 40;
    p.startColor = p.endColor = kRed;
    p.loop = false;
    p.Play();
    // A short step is enough for the burst to appear but leaves the particles alive for drawing.
    p.Update(0.01f, 0.01f);
    ASSERT_FALSE(p.Live().empty());
    Draw();
    // The particles sit at (0, 0) in the emitter's own space, so they must appear at its canvas
    // position, 200 to the right; red in the canvas centre would mean that the node's transform
    // was left out.
    EXPECT_TRUE(Near(At(200, 0), kRed, 10)) << Show(At(200, 0));
    EXPECT_TRUE(Near(At(0, 0), kBlack));
    EXPECT_EQ(renderer_.LastFrame().particles, static_cast<int>(p.Live().size()));
}

// --- text ------------------------------------------------------------------------------

Text MakeText(const std::string& s, int size = 32) {
    Text t;
    t.text = s;
    t.fontSize = size;
    return t;
}

TEST_F(RenderTest, WrappedTextStaysWithinTheWidth) {
    const std::string verse =
        "In the beginning God created the heaven and the earth. And the earth was without "
        "form, and void; and darkness was upon the face of the deep.";
    Text one = MakeText("Amen");
    // A width of 0 puts no limit on the line, so this gives the natural height of a single line,
    // the unit for the checks that follow.
    float lineHeight = texts_.Measure(one, 0).y;
    ASSERT_GT(lineHeight, 30);
    struct Case {
        std::string text;
        float width;
        int minLines;
    } cases[] = {
        {verse, 300, 5},
        {verse, 120, 10},
        {"<size=60>Big</size> and <b>bold</b> words that wrap around", 200, 3},
        {"Unbreakablewordthatislongerthanthebox", 100, 3},  // broken between letters
        {"Ἐν ἀρχῇ ἦν ὁ λόγος, καὶ ὁ λόγος ἦν πρὸς τὸν θεόν", 150, 3},
    };
    for (const Case& c : cases) {
        Text t = MakeText(c.text);
        Vec2 size = texts_.Measure(t, c.width);
        EXPECT_LE(size.x, c.width) << c.text;
        // The lower bound guards against wrapping too early: a layout with one word per line would
        // also stay within the width.
        EXPECT_GT(size.x, c.width * 0.5f) << c.text;
        EXPECT_GE(size.y, lineHeight * static_cast<float>(c.minLines) - 1) << c.text;
    }
    // An address breaks after its last '/' that fits rather than inside a name.
    Text head = MakeText("https://store.example/");
    Text cut = MakeText("https://store.example/deta");
    Text address = MakeText("https://store.example/details");
    // The limit is wide enough for the address up to "deta", so a break by letters would give a
    // wider first line. The result has to equal the width of the part up to the slash instead.
    EXPECT_EQ(texts_.Measure(address, texts_.Measure(cut, 0).x + 2).x, texts_.Measure(head, 0).x);
    // No wrapping: one line however narrow the width; "\n" always breaks.
    Text single = MakeText(verse);
    single.wrap = false;
    EXPECT_NEAR(texts_.Measure(single, 100).y, lineHeight, 1);
    EXPECT_GT(texts_.Measure(single, 100).x, 1000);
    Text broken = MakeText("one\ntwo\n\nfour");
    broken.wrap = false;
    // The empty line between the two breaks takes a full line height too, which makes four.
    EXPECT_NEAR(texts_.Measure(broken, 0).y, 4 * lineHeight, 2);
    Text spaced = MakeText("one\ntwo");
    spaced.lineSpacing = 2.0f;
    // Spacing stretches the step from one line to the next but not the last line: two lines at 2.0
    // take 2 + 1 = 3 line heights.
    EXPECT_NEAR(texts_.Measure(spaced, 0).y, 3 * lineHeight, 2);
}

TEST_F(RenderTest, BestFitShrinksIntoTheBox) {
    Text t = MakeText("A long answer that will never fit this box at full size", 48);
    t.bestFit = true;
    const TextRenderer::Block* block = texts_.Render(t, {300, 120}, 1.0f);
    ASSERT_NE(block, nullptr);
    EXPECT_LT(block->fit, 1.0f);
    // The factor may drop to half the font size at most, so that text stays readable. The half
    // pixel allowed on the box covers rounding of glyph sizes.
    EXPECT_GE(block->fit, 0.5f);
    EXPECT_LE(block->size.x, 300.5f);
    EXPECT_LE(block->size.y, 120.5f);
    Text fits = MakeText("Yes", 48);
    fits.bestFit = true;
    // A text that already fits keeps factor 1; fitting does not enlarge it to fill the box.
    EXPECT_EQ(texts_.Render(fits, {300, 120}, 1.0f)->fit, 1.0f);
}

TEST_F(RenderTest, PlainTextShowsItsTagsAsWritten) {
    Text tagged = MakeText("<size=60>Eve</size>");
    Text plain = tagged;
    // Without rich text the tag is ordinary content: 19 characters at size 32 are wider than three
    // letters at size 60, yet no taller than an untagged label.
    plain.richText = false;
    Text written = MakeText("Eve");
    // Parsed, only "Eve" shows, large; plain, every character shows at the label's size.
    EXPECT_GT(texts_.Measure(tagged, 0).y, texts_.Measure(written, 0).y + 10);
    EXPECT_GT(texts_.Measure(plain, 0).x, texts_.Measure(tagged, 0).x);
    EXPECT_NEAR(texts_.Measure(plain, 0).y, texts_.Measure(written, 0).y, 1);
}

TEST_F(RenderTest, AlignmentAndOutlinePlaceTheGlyphs) {
    struct Case {
        HAlign h;
        VAlign v;
        Vec2 inside;  // canvas point that must be red; the box is 600×400 at the centre
        Vec2 outside;
    } cases[] = {
        {HAlign::Left, VAlign::Top, {-280, 180}, {280, -180}},
        {HAlign::Right, VAlign::Bottom, {280, -180}, {-280, 180}},
    };
    for (const Case& c : cases) {
        Node& n = root_.CreateChild("Label");
        n.size = {600, 400};
        Text& t = n.Add<Text>();
        // Full blocks are solid areas, so a probe hits colour and not the gap inside a letter.
        t.text = "\xE2\x96\x88\xE2\x96\x88";  // two full blocks
        t.color = kRed;
        t.fontSize = 80;
        t.hAlign = c.h;
        t.vAlign = c.v;
        Draw();
        int red = 0;
        // Samples an 11×11 grid 4 pixels apart, because the exact top and side of a glyph depend
        // on font metrics. More than 10 of 121 hits prove that the text is in this corner without
        // fixing its edge.
        for (int dy = -20; dy <= 20; dy += 4) {
            for (int dx = -20; dx <= 20; dx += 4) {
                red += Near(At(c.inside.x + dx, c.inside.y + dy), kRed, 40) ? 1 : 0;
            }
        }
        EXPECT_GT(red, 10);
        EXPECT_TRUE(Near(At(c.outside.x, c.outside.y), kBlack));
        n.Destroy();
        Node::CollectGarbage();
    }
    // An outline draws its colour around white glyphs.
    Node& n = root_.CreateChild("Outlined");
    n.size = {600, 200};
    Text& t = n.Add<Text>();
    t.text = "I";
    t.fontSize = 120;
    t.outlineWidth = 6;
    t.outlineColor = kBlue;
    Draw();
    int blue = 0;
    int white = 0;
    // Scans one row through the middle of the letter. An outline of 6 on both sides of the stem
    // gives about 12 blue pixels, and asking for 8 leaves room for smoothed edges.
    for (int x = -60; x <= 60; ++x) {
        Color c = At(static_cast<float>(x), 0);
        blue += Near(c, kBlue, 30) ? 1 : 0;
        white += Near(c, kWhite, 30) ? 1 : 0;
    }
    EXPECT_GE(blue, 8);
    EXPECT_GE(white, 8);
}

// Text is costly to lay out and rasterize, so an unchanged label must come from the cache. The
// render counter rises only when a block is really made.
TEST_F(RenderTest, StaticScreensRenderTextOnceAndTheCacheIsBounded) {
    Node& n = root_.CreateChild("Label");
    n.size = {400, 100};
    Text& t = n.Add<Text>();
    t.text = "Score: <b>10</b>";
    Draw();
    size_t rendered = texts_.RenderCount();
    EXPECT_EQ(rendered, 1u);
    for (int frame = 0; frame < 5; ++frame) {
        Draw();
    }
    EXPECT_EQ(texts_.RenderCount(), rendered);
    t.text = "Score: <b>11</b>";
    Draw();
    EXPECT_EQ(texts_.RenderCount(), rendered + 1);
    t.color = kRed;
    Draw();
    // A colour change renders the text again, so colour is part of what identifies a cached block.
    EXPECT_EQ(texts_.RenderCount(), rendered + 2);

    // A separate renderer holding at most four blocks; ten different strings then force six of
    // them out.
    TextRenderer small(target_.GetRenderer(), fonts_, 4);
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(small.Render(MakeText("n" + std::to_string(i)), {100, 50}, 1.0f), nullptr);
    }
    EXPECT_EQ(small.CachedCount(), 4u);
    // The most recent entries survive.
    small.Render(MakeText("n9"), {100, 50}, 1.0f);
    // The last string is asked for again without raising the count, so it was still cached and
    // older blocks were the ones dropped.
    EXPECT_EQ(small.RenderCount(), 10u);
}

TEST_F(RenderTest, MissingFontDrawsNothingAndLogsOnce) {
    LogCapture log;
    // Points at a directory that was never created, so opening a face has to fail.
    FontCache none(dir_ / "no-fonts");
    TextRenderer texts(target_.GetRenderer(), none);
    Text t = MakeText("hello");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts.Render(t, {100, 50}, 1.0f), nullptr);
        // Three rounds of rendering and measuring make six attempts, all answered with null or a
        // zero size but logged only once.
        EXPECT_EQ(texts.Measure(t, 100), (Vec2{0, 0}));
    }
    EXPECT_EQ(log.Count("[FontCache:Open] "), 1) << (log.Texts().empty() ? "" : log.Texts()[0]);
    EXPECT_EQ(log.Count("DejaVuSans.ttf"), 1);
}

TEST_F(RenderTest, EachCharacterIsDrawnByAFaceThatHasIt) {
    struct Case {
        char32_t cp;
        bool own;        // the family's own face draws it
        char32_t drawn;  // the code point drawn
        bool covered;
    };
    const Case cases[] = {
        {U'A', true, U'A', true},
        {0x05D0, false, 0x05D0, true},  // Hebrew alef: DejaVu Serif lacks it, Sans has it
        {0xFF01, true, U'!', true},     // the full-width "！" as its compatibility form
        {0x4E00, true, 0x4E00, false},  // no DejaVu face has CJK: the own face's box
    };
    // Size 32 and bold, from the serif family. The stack tries the family's own face first and
    // then the fallbacks.
    FontCache::Stack& serif = fonts_.StackOf("serif", 32, true);
    ASSERT_NE(serif.Primary(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.cp));
        FontCache::Glyph glyph = serif.Find(c.cp);
        ASSERT_NE(glyph.face, nullptr);
        // The same face pointer means that the family's own face was chosen and not a fallback.
        EXPECT_EQ(glyph.face == serif.Primary(), c.own);
        EXPECT_EQ(glyph.codepoint, c.drawn);
        // Find returns a face even for a character no font has, so a non-null face does not prove
        // coverage; this call is what tells a real glyph from the box drawn in its place.
        EXPECT_EQ(serif.Covers(c.cp), c.covered);
        if (c.covered) {
            EXPECT_TRUE(TTF_GlyphIsProvided32(glyph.face, glyph.codepoint));
        }
    }

    // A label mixing faces lays out as its glyphs do: the full-width mark takes the place of
    // "!", not of a box, and the alef adds its own width.
    Text t = MakeText("All Level Cleared\xEF\xBC\x81Try More");
    t.font = "serif";
    t.bold = true;
    Text plain = t;
    plain.text = "All Level Cleared!Try More";
    // Exact equality is intended: both strings must end up with the same glyphs from the same
    // face.
    EXPECT_EQ(texts_.Measure(t, 0), texts_.Measure(plain, 0));
    Text alef = plain;
    // The UTF-8 bytes of the Hebrew alef, which pulls a second face into the same line.
    alef.text += "\xD7\x90";
    EXPECT_GT(texts_.Measure(alef, 0).x, texts_.Measure(plain, 0).x);
    EXPECT_NE(texts_.Render(alef, {900, 100}, 1.0f), nullptr);
}

TEST_F(RenderTest, ScreenshotsFromAnyRendererAndFailuresAreReported) {
    AddImage(root_, "Block", {0, 0}, {100, 100}, kRed);
    Draw();
    fs::path file = dir_ / "read-back.png";
    // Reads the pixels back through an SDL renderer, unlike the member function, which saves the
    // target itself. The frame has to be drawn first.
    ASSERT_TRUE(OffscreenTarget::SaveRendererScreenshot(target_.GetRenderer(), file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_TRUE(Near(PixelOf(shot, 360, 640), kRed));
    EXPECT_TRUE(Near(PixelOf(shot, 10, 10), kBlack));
    SDL_FreeSurface(shot);
    SDL_FreeSurface(loaded);

    LogCapture log;
    // A regular file where a directory is needed makes the save fail on any system, without
    // touching permissions.
    WriteFile(dir_ / "plain-file", "x");
    EXPECT_FALSE(target_.SaveScreenshot(dir_ / "plain-file" / "shot.png"));
    EXPECT_FALSE(OffscreenTarget::SaveRendererScreenshot(nullptr, dir_ / "x.png"));
    // Both failures are logged, so a caller that ignores the result still leaves a trace.
    EXPECT_EQ(log.Count("[OffscreenTarget:Screenshot]"), 2);
}

// What lies under an opaque picture over the whole canvas is neither drawn nor loaded; a
// picture that lets anything through hides nothing.
TEST_F(RenderTest, AnOpaquePictureOverTheCanvasHidesWhatIsUnderIt) {
    AddImage(root_, "Hidden", {0, 0}, {720, 1280}, Color{255, 255, 255, 255}, "framed.png");
    Node& cover = AddImage(root_, "Cover", {0, 0}, {720, 1280}, kWhite, "halves.png");
    AddImage(root_, "Above", {0, 0}, {100, 100}, Color{0, 255, 0, 255});
    Viewport viewport = Viewport::Fit(720, 1280);
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    // Two images out of three: the cover and the small one above it. The centre pixel then
    // confirms that what is drawn after the cover is kept.
    EXPECT_EQ(renderer_.LastFrame().images, 2);
    EXPECT_EQ(At(0, 0), (Color{0, 255, 0, 255}));

    // An alpha of 200 lets the bottom picture show through, so all three have to be drawn again.
    cover.Get<Image>()->color.a = 200;
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    EXPECT_EQ(renderer_.LastFrame().images, 3);
}

// Under a shown freezing layer changes are not drawn; over it they are, and once the layer
// goes the screen under it is drawn as it is again.
TEST_F(RenderTest, AFreezingLayerKeepsWhatIsUnderItAsItWas) {
    AddImage(root_, "Back", {0, 0}, {720, 1280}, Color{40, 80, 120, 255});
    Node& under = AddImage(root_, "Under", {0, 300}, {200, 200}, Color{200, 40, 40, 255});
    Node& dialog = AddImage(root_, "Dialog", {0, 0}, {720, 1280}, Color{0, 0, 0, 128});
    Node& body = AddImage(dialog, "Body", {0, -300}, {200, 200}, Color{250, 250, 250, 255});
    // Marks the dialog as the freezing layer: its siblings beneath are frozen, while it and its
    // child count as lying over them.
    dialog.freezesBelow = true;
    Viewport viewport = Viewport::Fit(720, 1280);
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    Color before = At(0, 300);

    under.scale = {1.2f, 1.2f};
    // Render returns false when it has nothing new to draw; the frozen change does not count as
    // one.
    EXPECT_FALSE(renderer_.Render(root_, viewport)) << "a change under the layer";
    body.position.x += 50;
    ASSERT_TRUE(renderer_.Render(root_, viewport)) << "a change over it";
    EXPECT_EQ(At(0, 300), before);
    // The redraw took the frozen part from the cached layer and did not draw it again.
    EXPECT_GT(renderer_.LastFrame().cachedBatches, 0);

    dialog.SetActive(false);
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    EXPECT_EQ(At(0, 300), (Color{200, 40, 40, 255}));
    // The node is 200 wide and reaches x 100. Scaled by 1.2 it reaches 120, so a hit at 110 shows
    // that the change made during the freeze is now visible.
    EXPECT_EQ(At(110, 300), (Color{200, 40, 40, 255})) << "drawn grown";
}

// Frames drawn through the cached static layer equal frames drawn in full, through a layer
// being built, reused, and built again when a cached batch changes; an unchanged frame is
// skipped.
TEST_F(RenderTest, CachedLayerFramesEqualFullFramesAndUnchangedFramesAreSkipped) {
    AddImage(root_, "Back", {0, 0}, {720, 1280}, Color{40, 80, 120, 255});
    Node& under = AddImage(root_, "Under", {0, 300}, {400, 200}, Color{200, 40, 40, 255});
    // Partly transparent, like the picture over it: a batch drawn twice, left out or blended in
    // the wrong order would change the result, which opaque colours could hide.
    Node& mover = AddImage(root_, "Mover", {-100, 0}, {200, 200}, Color{20, 200, 60, 160});
    Node& over = AddImage(root_, "Over", {0, 0}, {300, 100}, Color{250, 250, 250, 128});
    Node& apart = AddImage(root_, "Apart", {0, -500}, {300, 100}, Color{250, 200, 0, 255}, "");

    OffscreenTarget full(720, 1280);
    // The reference renderer draws to another target but shares the sprite cache. An SDL texture
    // belongs to the renderer that made it, so the images in this test use plain colours and name
    // no sprite.
    Renderer direct(full.GetRenderer(), sprites_, texts_);
    direct.SetLayerCache(false);
    Viewport viewport = Viewport::Fit(720, 1280);
    auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        // The third argument forces a full draw even when the tree has not changed since the last
        // call, so the reference is current at each step.
        ASSERT_TRUE(direct.Render(root_, viewport, true));
        SDL_Surface* a = target_.Surface();
        SDL_Surface* b = full.Surface();
        ASSERT_EQ(a->h * a->pitch, b->h * b->pitch);
        // Compares all bytes without tolerance, alpha included. The size check before it keeps the
        // comparison within both buffers.
        EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->h * a->pitch)), 0);
    };

    ASSERT_TRUE(renderer_.Render(root_, viewport));
    EXPECT_FALSE(renderer_.Render(root_, viewport)) << "nothing changed";
    // Several frames are needed: the layer is built once it is known what stays still and is then
    // reused, which the checks after the loop look for.
    for (int frame = 0; frame < 4; ++frame) {
        mover.position.x += 10;
        ASSERT_TRUE(renderer_.Render(root_, viewport));
        same("the mover moves");
    }
    EXPECT_TRUE(renderer_.LastFrame().cachedBatches > 0);
    EXPECT_FALSE(renderer_.LastFrame().cacheRebuilt) << "the layer is reused";
    // Background, under and apart come from the layer; the mover and what lies over it not.
    EXPECT_LT(renderer_.LastFrame().pixels, renderer_.LastFrame().fullPixels);

    // The mover moves as well, so the frame combines a stale layer with ordinary motion; keeping
    // the old layer would leave the previous colour on screen.
    under.Get<Image>()->color = Color{10, 10, 200, 255};
    mover.position.x += 10;
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    same("a cached batch changed");
    over.SetActive(false);
    mover.position.x += 10;
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    same("a cached batch went");
    // From y -500 to 100, so it covers 50 to 150 and overlaps the mover's -100 to 100. Being later
    // in the tree it has to be drawn over the mover and can no longer come from a layer beneath
    // it.
    apart.position.y += 600;  // now over the mover, after it
    mover.position.x += 10;
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    same("a batch moved over the mover");
    // Nothing has changed since the last call, which alone would skip the frame; the force flag
    // draws it anyway.
    ASSERT_TRUE(renderer_.Render(root_, viewport, true));
    same("forced");
}

// Queued pictures load a given number at a time, in order, each once: names already loaded,
// queued twice or taken early by Get are not loaded again, and a missing one takes its turn.
TEST_F(RenderTest, QueuedPicturesLoadAFewAtATimeAndOnlyOnce) {
    // Loaded before queueing, so the queue has to leave this name out.
    sprites_.Get("framed.png");
    sprites_.QueuePreload(
        {"halves.png", "", "framed.png", "shape:disc", "halves.png", "missing.png", "shape:grad"});
    EXPECT_EQ(sprites_.QueuedCount(), 4u) << "halves, disc, missing, grad";
    // The return value is the number still waiting: one load leaves three, and two pictures are
    // loaded, this one and the framed one.
    EXPECT_EQ(sprites_.LoadQueued(1), 3u);
    EXPECT_EQ(sprites_.LoadedCount(), 2u);
    sprites_.Get("shape:disc");  // wanted before its turn
    EXPECT_EQ(sprites_.LoadQueued(1), 1u) << "disc is skipped, missing takes the turn";
    // The four are framed, halves, disc and the missing one, whose remembered failure counts as an
    // entry.
    EXPECT_EQ(sprites_.LoadedCount(), 4u);
    // Asking for more than is queued loads what is there, and a further call on the empty queue
    // returns 0.
    EXPECT_EQ(sprites_.LoadQueued(5), 0u);
    EXPECT_EQ(sprites_.LoadedCount(), 5u);
    EXPECT_EQ(sprites_.LoadQueued(1), 0u);
    ASSERT_NE(sprites_.Get("shape:grad"), nullptr);
    EXPECT_EQ(sprites_.Get("missing.png"), nullptr);
}

// A view shown later has the pictures of its active parts queued, one decoded a frame once a
// first frame is drawn; a view shown once gives back the pictures that nothing else in its
// scene shows, hidden or not.
TEST(EnginePictures, AViewPreloadsWhatItShowsAndAViewGoneReleasesWhatIsOnlyItsOwn) {
    fs::path assets = MakeTempDir();
    fs::create_directories(assets / "sprites");
    WriteFile(assets / "sprites" / "shapes.json",
              R"({"a": {"kind": "circle", "w": 8, "h": 8, "fill": "#FFFFFF"},
                  "b": {"kind": "circle", "w": 8, "h": 8, "fill": "#FF0000"},
                  "c": {"kind": "circle", "w": 8, "h": 8, "fill": "#0000FF"}})");
    // Declared before the engine that holds on to it, so it is also destroyed after it.
    MainThreadQueue queue;
    EngineConfig config;
    config.headless = true;
    config.audio = false;
    config.assetsDir = assets;
    Engine engine(config, queue);
    std::string error;
    ASSERT_TRUE(engine.Init(error)) << error;
    SpriteCache& sprites = *engine.Sprites();

    Node root("Root");
    Node& loading = root.CreateChild("Loading");
    loading.CreateChild("PicA").Add<Image>().sprite = "shape:a";
    loading.CreateChild("SharedB").Add<Image>().sprite = "shape:b";
    Node& home = root.CreateChild("Home");
    // The view as a whole is hidden because it is shown later. Preloading looks past this and
    // skips only the parts switched off inside it.
    home.SetActive(false);
    home.CreateChild("BtnB").Add<Image>().sprite = "shape:b";
    Node& hidden = home.CreateChild("HiddenC");
    hidden.Add<Image>().sprite = "shape:c";
    hidden.SetActive(false);

    engine.PreloadInSteps(home);
    EXPECT_EQ(sprites.QueuedCount(), 1u) << "the hidden button's picture is left out";
    // A step before the first rendered frame must not load anything, so that start-up is not
    // delayed.
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(sprites.QueuedCount(), 1u) << "the first frame waits for nothing";
    engine.Render();
    // With a frame drawn, one step loads one picture, which empties the queue of "shape:b".
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(sprites.QueuedCount(), 0u);
    EXPECT_EQ(sprites.LoadedCount(), 1u);

    // Loads the other two directly, so that all three are present before the release.
    sprites.Get("shape:a");
    sprites.Get("shape:c");
    ASSERT_EQ(sprites.LoadedCount(), 3u);
    engine.ReleaseSprites(loading);
    EXPECT_EQ(sprites.LoadedCount(), 2u) << "only a goes: b and c are shown elsewhere";
    // Asking again for b and c tells which pictures survived: had either been released, loading it
    // anew would raise the count to 3.
    sprites.Get("shape:b");
    sprites.Get("shape:c");
    EXPECT_EQ(sprites.LoadedCount(), 2u);
    std::error_code ec;
    fs::remove_all(assets, ec);
}

// The static layer's output-size texture is held only while it holds something: it goes when
// everything moves, and when the layer is switched off.
TEST_F(RenderTest, TheLayerTextureIsFreedWhenNothingIsCached) {
    Node& back = AddImage(root_, "Back", {0, 0}, {720, 1280}, Color{40, 80, 120, 255});
    Node& mover = AddImage(root_, "Mover", {-100, 0}, {200, 200}, Color{20, 200, 60, 160});
    Viewport viewport = Viewport::Fit(720, 1280);
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    EXPECT_FALSE(renderer_.HoldsLayer()) << "a first frame has nothing known to stay";
    mover.position.x += 10;
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    ASSERT_TRUE(renderer_.HoldsLayer()) << "the background is cached under the mover";

    // Background and mover both change in this frame, so nothing is left to cache and the texture
    // goes.
    back.Get<Image>()->color = Color{10, 10, 200, 255};
    mover.position.x += 10;
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    EXPECT_FALSE(renderer_.HoldsLayer()) << "everything changed";
    // The probe lies above the mover, whose top edge is at y 100, so it shows the background alone
    // and would reveal a stale layer.
    EXPECT_EQ(At(0, 300), (Color{10, 10, 200, 255}));

    // The background has kept its new colour since the last frame, so it can be cached again.
    mover.position.x += 10;
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    ASSERT_TRUE(renderer_.HoldsLayer());
    // Switching the cache off frees the texture at once, without waiting for the next frame, and
    // the frame drawn afterwards must not create it again.
    renderer_.SetLayerCache(false);
    EXPECT_FALSE(renderer_.HoldsLayer());
    mover.position.x += 10;
    ASSERT_TRUE(renderer_.Render(root_, viewport));
    EXPECT_FALSE(renderer_.HoldsLayer());
    EXPECT_EQ(At(0, 300), (Color{10, 10, 200, 255}));
}

}  // namespace
}  // namespace manna
