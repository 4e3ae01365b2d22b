#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace manna {

// Renders every SVG sprite once at build time into a PNG beside the build's other generated
// assets (<out>/<path>.svg.png), so the game decodes a PNG instead of rasterising the vector
// picture at run time. A PNG newer than its SVG is kept.
class SpriteRasterizer {
public:
    struct Result {
        int written = 0;
        int kept = 0;
        std::vector<std::string> errors;
    };

    static Result Run(const std::filesystem::path& spritesDir, const std::filesystem::path& outDir,
                      unsigned threads);
    // Where the PNG of sprite `relative` (an .svg path under the sprites directory) goes.
    static std::filesystem::path RasterPath(const std::filesystem::path& outDir,
                                            const std::filesystem::path& relative);

private:
    static bool Render(const std::filesystem::path& svg, const std::filesystem::path& png,
                       std::string& error);
};

}  // namespace manna
