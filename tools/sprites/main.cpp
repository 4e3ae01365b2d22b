// manna-rasterize [--png] SPRITES_DIR OUT_DIR: the build's pre-rendered rasters of the SVG
// sprites (--png: PNGs only).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "SpriteRasterizer.h"

// Returns 2 for wrong arguments, 1 when any sprite failed and 0 otherwise, so a build can tell
// them apart.
int main(int argc, char** argv) {
    bool pngOnly = argc > 1 && std::strcmp(argv[1], "--png") == 0;
    // argc counts the program name too: two folders make 3, and 4 with the flag. "--png" with a
    // single folder therefore prints the usage.
    if (argc != (pngOnly ? 4 : 3)) {
        std::fprintf(stderr, "usage: manna-rasterize [--png] SPRITES_DIR OUT_DIR\n");
        return 2;
    }
    char** dirs = argv + (pngOnly ? 2 : 1);
    auto result = manna::SpriteRasterizer::Run(
        dirs[0], dirs[1], std::max(1u, std::thread::hardware_concurrency()), pngOnly);
    for (const auto& error : result.errors) {
        std::fprintf(stderr, "manna-rasterize: %s\n", error.c_str());
    }
    std::printf("manna-rasterize: %d written, %d up to date\n", result.written, result.kept);
    return result.errors.empty() ? 0 : 1;
}
