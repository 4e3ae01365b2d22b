// manna-rasterize SPRITES_DIR OUT_DIR: the build's pre-rendered PNGs of the SVG sprites.
#include <cstdio>
#include <thread>

#include "SpriteRasterizer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: manna-rasterize SPRITES_DIR OUT_DIR\n");
        return 2;
    }
    auto result = manna::SpriteRasterizer::Run(argv[1], argv[2],
                                               std::max(1u, std::thread::hardware_concurrency()));
    for (const auto& error : result.errors) {
        std::fprintf(stderr, "manna-rasterize: %s\n", error.c_str());
    }
    std::printf("manna-rasterize: %d written, %d up to date\n", result.written, result.kept);
    return result.errors.empty() ? 0 : 1;
}
