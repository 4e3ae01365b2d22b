#include "SpriteRasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

namespace manna {

namespace {

bool IsOpaque(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const auto* row =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

}  // namespace

std::filesystem::path SpriteRasterizer::RasterPath(const std::filesystem::path& outDir,
                                                   const std::filesystem::path& relative,
                                                   const char* extension) {
    std::filesystem::path out = outDir / relative;
    out += extension;
    return out;
}

bool SpriteRasterizer::Render(const std::filesystem::path& svg, const std::filesystem::path& outDir,
                              const std::filesystem::path& relative, bool pngOnly,
                              std::string& error) {
    SDL_Surface* surface = IMG_Load(svg.string().c_str());
    if (!surface) {
        error = svg.string() + ": cannot decode: " + IMG_GetError();
        return false;
    }
    bool jpeg = !pngOnly && surface->w * surface->h >= kJpegArea && IsOpaque(surface);
    std::filesystem::path out = RasterPath(outDir, relative, jpeg ? ".jpg" : ".png");
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    std::filesystem::path temp = out;
    temp += ".tmp";
    bool saved = (jpeg ? IMG_SaveJPG(surface, temp.string().c_str(), kJpegQuality)
                       : IMG_SavePNG(surface, temp.string().c_str())) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        error = out.string() + ": cannot write: " + IMG_GetError();
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        error = out.string() + ": " + ec.message();
        return false;
    }
    // The other format's raster of an earlier build would be taken for this one.
    std::filesystem::remove(RasterPath(outDir, relative, jpeg ? ".png" : ".jpg"), ec);
    return true;
}

SpriteRasterizer::Result SpriteRasterizer::Run(const std::filesystem::path& spritesDir,
                                               const std::filesystem::path& outDir,
                                               unsigned threads, bool pngOnly) {
    Result result;
    std::vector<std::filesystem::path> todo;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(spritesDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".svg") {
            continue;
        }
        std::filesystem::path relative = std::filesystem::relative(it->path(), spritesDir);
        bool current = false;
        for (const char* extension : {".png", ".jpg"}) {
            std::filesystem::path raster = RasterPath(outDir, relative, extension);
            std::error_code timeError;
            current = current || (std::filesystem::exists(raster) &&
                                  std::filesystem::last_write_time(raster, timeError) >=
                                      std::filesystem::last_write_time(it->path(), timeError) &&
                                  !timeError);
        }
        if (current) {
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
            if (Render(spritesDir / todo[i], outDir, todo[i], pngOnly, error)) {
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
    // Names the sprites these rasters belong to, so another sprites directory never uses them.
    std::filesystem::create_directories(outDir, ec);
    std::ofstream(outDir / "source.txt") << std::filesystem::absolute(spritesDir).string() << "\n";
    return result;
}

}  // namespace manna
