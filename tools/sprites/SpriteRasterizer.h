#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace manna {

// Renders every SVG sprite once at build time beside the build's other generated assets, so
// the game decodes a raster picture instead of rasterising the vector one at run time: a PNG
// (<out>/<path>.svg.png), or, for an opaque picture of at least kJpegArea pixels, a JPEG
// (<out>/<path>.svg.jpg), which decodes several times faster and has nothing showing through
// it to lose. A raster newer than its SVG is kept; writing one removes the other format's.
class SpriteRasterizer {
public:
    struct Result {
        int written = 0;
        int kept = 0;
        std::vector<std::string> errors;
    };

    static constexpr int kJpegArea = 256 * 256;
    static constexpr int kJpegQuality = 95;

    // pngOnly writes every picture as a PNG (icons, which must be PNGs).
    static Result Run(const std::filesystem::path& spritesDir, const std::filesystem::path& outDir,
                      unsigned threads, bool pngOnly = false);
    // Where the raster of sprite `relative` (an .svg path under the sprites directory) goes,
    // with the extension (".png" or ".jpg").
    static std::filesystem::path RasterPath(const std::filesystem::path& outDir,
                                            const std::filesystem::path& relative,
                                            const char* extension = ".png");

private:
    static bool Render(const std::filesystem::path& svg, const std::filesystem::path& outDir,
                       const std::filesystem::path& relative, bool pngOnly, std::string& error);
};

}  // namespace manna
