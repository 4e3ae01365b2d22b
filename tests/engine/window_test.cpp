/*
 * Checks how a window's size and place are chosen, saved and restored, and that a headless run
 * renders at the size asked for. The geometry cases are tables of rectangles in desktop
 * coordinates, compared as text through Show. Saving and loading go through a real file in a
 * temporary directory, and the last test starts an engine and measures its screenshot.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <SDL_image.h>

#include "engine/Engine.h"
#include "engine/WindowGeometry.h"
#include "platform/FileSystem.h"
#include "platform/MainThreadQueue.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

// Gives a missing rectangle a text of its own, so one string comparison covers both outcomes and a
// failure prints the numbers.
std::string Show(const std::optional<WindowRect>& r) {
    if (!r) {
        return "none";
    }
    return std::to_string(r->x) + "," + std::to_string(r->y) + " " + std::to_string(r->w) + "x" +
           std::to_string(r->h);
}

TEST(WindowGeometry, AFirstWindowIsPortraitAndFitsTheDisplay) {
    struct Case {
        const char* display;
        WindowRect usable;
        WindowRect expected;
    };
    // On the laptop 768 * 0.8 = 614.4 gives 614 high, and 614.4 * 9 / 16 = 345.6 rounds to 346
    // wide. Centring adds the usable area's own origin: 27 + (1053 - 842) / 2 = 132, the half
    // pixel dropped.
    const Case cases[] = {
        // 80% of the usable height, 9:16, centred in the area below a top panel.
        {"full HD under a panel", {0, 27, 1920, 1053}, {723, 132, 474, 842}},
        {"4K, second display", {3840, 0, 3840, 2160}, {5274, 216, 972, 1728}},
        {"a laptop", {0, 0, 1366, 768}, {510, 77, 346, 614}},
        // A narrow display: 90% of the width decides.
        {"narrow and tall", {0, 0, 400, 1400}, {20, 380, 360, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        WindowRect fit = WindowGeometry::Fit(c.usable);
        EXPECT_EQ(Show(fit), Show(c.expected));
        // Whole pixels rarely hit 9:16 exactly: 346 / 614 is about 0.5635 against 0.5625.
        EXPECT_NEAR(static_cast<double>(fit.w) / fit.h, 9.0 / 16.0, 0.005);
    }
}

TEST(WindowGeometry, AKeptPlaceIsRestoredOnlyWhereItCanBeReached) {
    const std::vector<WindowRect> two = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        WindowRect saved;
        std::vector<WindowRect> displays;
        std::optional<WindowRect> expected;
    };
    // At x 1850 the 1920 wide display shows 70 pixels of the window and the place is refused. At
    // 1700 it shows 220, and the window is pulled back to 1920 - 450 = 1470. The oversized window
    // keeps its width of 1500 and has its height cut to 1050.
    const std::vector<Case> cases = {
        {"on the first display", {100, 80, 450, 800}, two, WindowRect{100, 80, 450, 800}},
        {"on the second display", {2200, 50, 450, 800}, two, WindowRect{2200, 50, 450, 800}},
        {"the second display is gone", {2200, 50, 450, 800}, {two[0]}, std::nullopt},
        {"title bar above the display", {100, -40, 450, 800}, two, std::nullopt},
        {"only a sliver across", {1850, 80, 450, 800}, {two[0]}, std::nullopt},
        {"partly off the right edge, enough shows",
         {1700, 80, 450, 800},
         {two[0]},
         WindowRect{1470, 80, 450, 800}},
        {"larger than the display it is on",
         {0, 0, 1500, 2600},
         {two[0]},
         WindowRect{0, 0, 1500, 1050}},
        {"too small to be a window", {100, 80, 20, 30}, two, std::nullopt},
        {"no display known", {100, 80, 450, 800}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Show(WindowGeometry::Restore(c.saved, c.displays)), Show(c.expected));
    }
}

TEST(WindowGeometry, SizesParseAndThePlaceSurvivesARun) {
    EXPECT_EQ(WindowGeometry::ParseSize("1280x720"), (std::pair{1280, 720}));
    // 99999 is a well-formed number, so refusing it pins an upper limit as well as the syntax.
    for (const char* bad :
         {"", "1280", "1280x", "x720", "0x720", "-5x720", "12a0x720", "1280x720x2", "99999x720"}) {
        EXPECT_EQ(WindowGeometry::ParseSize(bad), std::nullopt) << bad;
    }

    TempDir dir;
    const auto file = dir.Path() / "window.json";
    EXPECT_EQ(WindowGeometry::Load(file), std::nullopt);
    // A display left of the main one has negative coordinates, so the sign must survive the file.
    ASSERT_TRUE(WindowGeometry::Save(file, {-300, 40, 500, 880}));
    EXPECT_EQ(Show(WindowGeometry::Load(file)), Show(WindowRect{-300, 40, 500, 880}));
    for (const char* bad :
         {"not json", "[1,2,3,4]", R"({"x":1,"y":2,"w":3})", R"({"x":1,"y":2,"w":"wide","h":4})",
          R"({"x":1,"y":2,"w":3,"h":1e12})"}) {
        // Asserted because a failed write would leave the previous content, and the check below
        // would judge the wrong text.
        ASSERT_TRUE(FileSystem::WriteFileAtomic(file, bad));
        EXPECT_EQ(WindowGeometry::Load(file), std::nullopt) << bad;
    }
}

// Headless runs can show the game as a window of another shape would.
TEST(WindowGeometry, AHeadlessOutputHasTheAskedSize) {
    LogCapture log;
    TempDir dir;
    MainThreadQueue queue;
    EngineConfig config;
    config.headless = true;
    config.audio = false;
    config.outputWidth = 1280;
    config.outputHeight = 720;
    Engine engine(config, queue);
    std::string error;
    ASSERT_TRUE(engine.Init(error)) << error;
    ASSERT_TRUE(engine.SaveScreenshot(dir.Path() / "shot.png", error)) << error;
    // The caller owns the loaded surface and frees it below; the null check must end the test
    // before its fields are read.
    SDL_Surface* shot = IMG_Load((dir.Path() / "shot.png").c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1280);
    EXPECT_EQ(shot->h, 720);
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace manna
