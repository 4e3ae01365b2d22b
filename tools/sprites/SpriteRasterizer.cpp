#include "SpriteRasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

namespace manna {

std::filesystem::path SpriteRasterizer::RasterPath(const std::filesystem::path& outDir,
                                                   const std::filesystem::path& relative) {
    std::filesystem::path out = outDir / relative;
    out += ".png";
    return out;
}

bool SpriteRasterizer::Render(const std::filesystem::path& svg, const std::filesystem::path& png,
                              std::string& error) {
    SDL_Surface* surface = IMG_Load(svg.string().c_str());
    if (!surface) {
        error = svg.string() + ": cannot decode: " + IMG_GetError();
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(png.parent_path(), ec);
    std::filesystem::path temp = png;
    temp += ".tmp";
    bool saved = IMG_SavePNG(surface, temp.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        error = png.string() + ": cannot write: " + IMG_GetError();
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, png, ec);
    if (ec) {
        error = png.string() + ": " + ec.message();
        return false;
    }
    return true;
}

SpriteRasterizer::Result SpriteRasterizer::Run(const std::filesystem::path& spritesDir,
                                               const std::filesystem::path& outDir,
                                               unsigned threads) {
    Result result;
    std::vector<std::filesystem::path> todo;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(spritesDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".svg") {
            continue;
        }
        std::filesystem::path relative = std::filesystem::relative(it->path(), spritesDir);
        std::filesystem::path png = RasterPath(outDir, relative);
        std::error_code timeError;
        if (std::filesystem::exists(png) &&
            std::filesystem::last_write_time(png, timeError) >=
                std::filesystem::last_write_time(it->path(), timeError) &&
            !timeError) {
            ++result.kept;
            continue;
        }
        todo.push_back(relative);
    }
    if (ec) {
        result.errors.push_back(spritesDir.string() + ": " + ec.message());
        return result;
    }
    std::atomic<size_t> next{0};
    std::atomic<int> written{0};
    std::mutex errorsMutex;
    auto work = [&] {
        for (size_t i = next++; i < todo.size(); i = next++) {
            std::string error;
            if (Render(spritesDir / todo[i], RasterPath(outDir, todo[i]), error)) {
                ++written;
            } else {
                std::lock_guard lock(errorsMutex);
                result.errors.push_back(error);
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::max(1u, threads); ++t) {
        pool.emplace_back(work);
    }
    work();
    for (auto& thread : pool) {
        thread.join();
    }
    result.written = written;
    // Names the sprites these PNGs belong to, so another sprites directory never uses them.
    std::filesystem::create_directories(outDir, ec);
    std::ofstream(outDir / "source.txt") << std::filesystem::absolute(spritesDir).string() << "\n";
    return result;
}

}  // namespace manna
