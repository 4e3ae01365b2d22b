// The build's rasters of the SVG sprites: a large opaque picture becomes a JPEG, any other a
// PNG, a current raster is kept, and the game's sprite cache draws and measures either.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "SpriteRasterizer.h"
#include "engine/OffscreenTarget.h"
#include "engine/SpriteCache.h"
#include "support/TempDir.h"

namespace manna {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary and closes at the end of the statement, so the file is complete when
// the rasterizer reads it.
void WriteSvg(const fs::path& path, int w, int h, double opacity = 1.0) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w
                        << "\" height=\"" << h << "\"><rect x=\"0\" y=\"0\" width=\"" << w
                        << "\" height=\"" << h << "\" fill=\"#203060\" fill-opacity=\"" << opacity
                        << "\"/></svg>";
}

TEST(SpriteRasterizer, LargeOpaquePicturesBecomeJpegsAndTheRestPngs) {
    TempDir sprites;
    TempDir out;
    WriteSvg(sprites.Path() / "bg" / "sky.svg", 320, 240);        // large and opaque
    WriteSvg(sprites.Path() / "icons" / "small.svg", 64, 64);     // small
    WriteSvg(sprites.Path() / "bg" / "veil.svg", 320, 240, 0.5);  // see-through
    std::ofstream(sprites.Path() / "shapes.json") << "{}";

    SpriteRasterizer::Result first = SpriteRasterizer::Run(sprites.Path(), out.Path(), 2);
    EXPECT_TRUE(first.errors.empty());
    // Three pictures, three rasters: shapes.json lies in the same folder but is not counted.
    EXPECT_EQ(first.written, 3);
    EXPECT_TRUE(fs::exists(out.Path() / "bg" / "sky.svg.jpg"));
    EXPECT_TRUE(fs::exists(out.Path() / "icons" / "small.svg.png"));
    EXPECT_TRUE(fs::exists(out.Path() / "bg" / "veil.svg.png"));
    EXPECT_FALSE(fs::exists(out.Path() / "bg" / "sky.svg.png"));
    // The PNG holds the picture as drawn, see-through pixels included.
    SDL_Surface* veil = IMG_Load((out.Path() / "bg" / "veil.svg.png").string().c_str());
    ASSERT_NE(veil, nullptr);
    // Converted to one known layout, so the bytes below are red, green, blue and alpha whatever
    // format the loader chose.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(veil, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 320);
    EXPECT_EQ(rgba->h, 240);
    // The pixel in the middle: row 120, column 160, 4 bytes each. Rows are stepped by pitch, since
    // they may be padded.
    const auto* pixel = static_cast<const Uint8*>(rgba->pixels) + 120 * rgba->pitch + 160 * 4;
    EXPECT_NEAR(pixel[0], 0x20, 2);
    EXPECT_NEAR(pixel[2], 0x60, 2);
    // Half of 255 is about 128. Red stays near 0x20 and is not halved, so the colour is not
    // multiplied by its alpha.
    EXPECT_NEAR(pixel[3], 128, 2);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(veil);

    SpriteRasterizer::Result again = SpriteRasterizer::Run(sprites.Path(), out.Path(), 2);
    EXPECT_EQ(again.written, 0);
    EXPECT_EQ(again.kept, 3);

    // Edited to let the background through, the picture becomes a PNG and its JPEG goes.
    WriteSvg(sprites.Path() / "bg" / "sky.svg", 320, 240, 0.5);
    // The edit may come so soon after the first run that both files carry the same time; ten
    // seconds past the JPEG makes the source clearly newer.
    fs::last_write_time(
        sprites.Path() / "bg" / "sky.svg",
        fs::last_write_time(out.Path() / "bg" / "sky.svg.jpg") + std::chrono::seconds(10));
    // Only the edited picture is drawn again; the other two are still current.
    EXPECT_EQ(SpriteRasterizer::Run(sprites.Path(), out.Path(), 1).written, 1);
    EXPECT_TRUE(fs::exists(out.Path() / "bg" / "sky.svg.png"));
    EXPECT_FALSE(fs::exists(out.Path() / "bg" / "sky.svg.jpg"));

    // Icons are PNGs whatever they show.
    TempDir icons;
    // The last argument asks for PNGs throughout. The output folder is new, so all three are
    // written.
    EXPECT_EQ(SpriteRasterizer::Run(sprites.Path(), icons.Path(), 1, true).written, 3);
    EXPECT_TRUE(fs::exists(icons.Path() / "bg" / "veil.svg.png"));
    // Opaque again and large enough for a JPEG, so only the icon setting can keep it a PNG.
    WriteSvg(sprites.Path() / "bg" / "sky.svg", 320, 240);
    // Without its raster the picture has to be drawn again, whatever the file times say.
    fs::remove(icons.Path() / "bg" / "sky.svg.png");
    EXPECT_EQ(SpriteRasterizer::Run(sprites.Path(), icons.Path(), 1, true).written, 1);
    EXPECT_TRUE(fs::exists(icons.Path() / "bg" / "sky.svg.png"));
}

TEST(SpriteRasterizer, TheGameDrawsAndMeasuresAJpegRasterAsItsSvg) {
    TempDir sprites;
    TempDir out;
    WriteSvg(sprites.Path() / "bg" / "sky.svg", 320, 240);
    std::ofstream(sprites.Path() / "shapes.json") << "{}";
    ASSERT_EQ(SpriteRasterizer::Run(sprites.Path(), out.Path(), 1).written, 1);
    ASSERT_TRUE(fs::exists(out.Path() / "bg" / "sky.svg.jpg"));

    // Supplies the renderer for the cache's textures. Declared first, it is destroyed after the
    // cache.
    OffscreenTarget target(64, 64);
    SpriteCache cache(target.GetRenderer(), sprites.Path(), out.Path());
    EXPECT_EQ(cache.SourceFile("bg/sky.svg"), out.Path() / "bg" / "sky.svg.jpg");
    EXPECT_EQ(cache.NativeSize("bg/sky.svg"), (Vec2{320, 240}));
    // Has to come before Get: asking for the size must not load the picture.
    EXPECT_FALSE(cache.Loaded("bg/sky.svg")) << "measured from the JPEG's header";
    const Sprite* sprite = cache.Get("bg/sky.svg");
    ASSERT_NE(sprite, nullptr);
    // The flag tells that no pixel is see-through, while the texture itself still has an alpha
    // channel, as checked below.
    EXPECT_TRUE(sprite->opaque);
    Uint32 format = 0;
    SDL_QueryTexture(sprite->texture, &format, nullptr, nullptr, nullptr);
    EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(format)) << "in the one format of every sprite";
}

}  // namespace
}  // namespace manna
