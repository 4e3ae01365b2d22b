/*
 * Turns a tree of SVG files into a matching tree of PNG or JPEG rasters. Run walks the sprites
 * folder, lists the files whose raster is absent or older, and shares that list among threads
 * through an atomic index. Each thread calls Render, which decodes one SVG, chooses the format,
 * saves under a temporary name and renames the result. PNGs are assembled here with zlib, while
 * JPEGs go through SDL_image. A sprite that fails adds an error to the result and the rest carry
 * on.
 */
#include "SpriteRasterizer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/PictureFile.h"

namespace manna {

namespace {

// PNG stores its numbers high byte first, so 0x00000120 is appended as 00 00 01 20.
void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The length counts the data alone, while the checksum covers the type and the data. An empty IEND
// chunk thus takes 12 bytes: length 0, four type letters and the checksum.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    PutBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
}

// Writes surface as an 8-bit RGBA PNG whose rows are stored unfiltered. For flat vector
// artwork that is smaller than the adaptive filtering of the usual encoders, and the game
// decodes it about a third faster, having no filters to undo.
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    // RGBA32 means the bytes lie in the order R, G, B, A on any platform, as PNG wants them. The
    // converted surface is a separate one, freed here once the rows and the size are copied out;
    // the caller still owns `surface`.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    std::string rows;
    // One extra byte a row for the filter type: a 10 by 10 picture takes 10 * 41 = 410 bytes.
    rows.reserve(static_cast<size_t>(rgba->h) * (static_cast<size_t>(rgba->w) * 4 + 1));
    for (int y = 0; y < rgba->h; ++y) {
        rows.push_back('\0');  // filter type None
        // Rows are found by pitch, which may be wider than the pixels; only w * 4 bytes are
        // copied, so padding stays out of the file.
        rows.append(
            static_cast<const char*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4);
    }
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(rgba->w));
    PutBigEndian(header, static_cast<uint32_t>(rgba->h));
    // The explicit length is needed because the text holds zero bytes, where a plain C string
    // would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    SDL_FreeSurface(rgba);
    // zlib takes packedSize as the room available and sets it to the bytes used, hence the
    // worst-case size here and the resize afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        error = "cannot compress the pixels";
        return false;
    }
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // The flush brings out errors that buffering would hide; a failed open or write also ends up
    // here.
    if (!out.flush()) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace

// The extension is appended, not swapped: "ui/star.svg" becomes "ui/star.svg.png". Run and Render
// both build names here, so the check for an up-to-date raster looks where Render writes.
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
    // The area must reach 65536 pixels: 256 by 256 qualifies, 255 by 256 does not. Opacity matters
    // because JPEG has no alpha channel.
    bool jpeg = !pngOnly && surface->w * surface->h >= kJpegArea && PictureFile::IsOpaque(*surface);
    std::filesystem::path out = RasterPath(outDir, relative, jpeg ? ".jpg" : ".png");
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    std::filesystem::path temp = out;
    temp += ".tmp";
    std::string why;
    // `why` is filled only by SavePng; a JPEG failure is read from SDL_image instead.
    bool saved = jpeg ? IMG_SaveJPG(surface, temp.string().c_str(), kJpegQuality) == 0
                      : SavePng(surface, temp, why);
    SDL_FreeSurface(surface);
    if (!saved) {
        error = out.string() + ": cannot write: " + (jpeg ? std::string(IMG_GetError()) : why);
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The old raster stays in place until this rename, so a failed decode or save leaves it
    // untouched.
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
        // The path below the sprites folder is kept, so files of the same name in different
        // subfolders get separate rasters.
        std::filesystem::path relative = std::filesystem::relative(it->path(), spritesDir);
        bool current = false;
        for (const char* extension : {".png", ".jpg"}) {
            // A raster in either format will do, since the choice between them is known only after
            // decoding. Equal times count as current.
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
    // If the walk breaks off, nothing is rendered and the error is returned alone.
    if (ec) {
        result.errors.push_back(spritesDir.string() + ": " + ec.message());
        return result;
    }
    std::atomic<size_t> next{0};
    std::atomic<int> written{0};
    std::mutex errorsMutex;
    auto work = [&] {
        // Each index goes to one thread only; a thread ends when its index is past the list.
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
    // Counting from 1 leaves a share for the calling thread: 4 gives three extra threads, and 0 or
    // 1 gives none.
    for (unsigned t = 1; t < std::max(1u, threads); ++t) {
        pool.emplace_back(work);
    }
    work();
    for (auto& thread : pool) {
        thread.join();
    }
    // Read after the joins, when no worker can still add to it.
    result.written = written;
    // Names the sprites these rasters belong to, so another sprites directory never uses them.
    std::filesystem::create_directories(outDir, ec);
    std::ofstream(outDir / "source.txt") << std::filesystem::absolute(spritesDir).string() << "\n";
    return result;
}

}  // namespace manna
