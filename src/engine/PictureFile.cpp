/*
 * Reads picture sizes straight from file bytes, checks surfaces for transparency and encodes a
 * surface as PNG in memory. HeaderSize tries the PNG layout and then the JPEG one, each parser
 * giving nullopt for bytes it does not recognise. EncodePng has SDL_image write through a small
 * hand-made stream whose write callback appends to a string.
 */
#include "engine/PictureFile.h"

#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace manna {

namespace {

// Reads count bytes with the highest first: 00 00 01 2C gives 300. The caller must have checked
// that at + count lies within bytes, as nothing is checked here.
uint32_t BigEndian(std::string_view bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::optional<PictureFile::Size> PngSize(std::string_view bytes) {
    static constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    // The signature, then the IHDR chunk: its length, its type, width and height.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    uint32_t w = BigEndian(bytes, 16, 4);
    uint32_t h = BigEndian(bytes, 20, 4);
    // The size is returned as int, so a larger value would turn negative in the cast.
    if (w > INT32_MAX || h > INT32_MAX) {
        return std::nullopt;
    }
    return PictureFile::Size{static_cast<int>(w), static_cast<int>(h)};
}

// The frame header (SOFn) gives the size; the segments before it are skipped by their length.
std::optional<PictureFile::Size> JpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8) {
        return std::nullopt;
    }
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
            return std::nullopt;
        }
        auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {  // the end or the scan before any frame
            return std::nullopt;
        }
        size_t length = BigEndian(bytes, at + 2, 2);
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Seven bytes cover the length itself (2), the sample precision (1), the height (2)
            // and the width (2).
            if (length < 7 || at + 9 > bytes.size()) {
                return std::nullopt;
            }
            // The height is stored before the width, hence offset 7 for w and 5 for h.
            return PictureFile::Size{static_cast<int>(BigEndian(bytes, at + 7, 2)),
                                     static_cast<int>(BigEndian(bytes, at + 5, 2))};
        }
        // The length counts its own two bytes, so less than 2 is malformed.
        if (length < 2) {
            return std::nullopt;
        }
        // The marker's two bytes are not part of the length: a segment of length 16 moves at on by
        // 18.
        at += 2 + length;
    }
    return std::nullopt;
}

// Appends what SDL writes to a string.
size_t AppendToString(SDL_RWops* context, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(context->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

// The memory writer cannot seek, tell its size or be closed by SDL.
Sint64 NoSeek(SDL_RWops*, Sint64, int) {
    return -1;
}

Sint64 NoSize(SDL_RWops*) {
    return -1;
}

int NoClose(SDL_RWops*) {
    return 0;
}

}  // namespace

std::optional<PictureFile::Size> PictureFile::HeaderSize(std::string_view bytes,
                                                         std::string& type) {
    if (std::optional<Size> size = PngSize(bytes)) {
        type = "PNG";
        return size;
    }
    if (std::optional<Size> size = JpegSize(bytes)) {
        type = "JPG";
        return size;
    }
    return std::nullopt;
}

bool PictureFile::IsOpaque(SDL_Surface& surface) {
    const SDL_PixelFormat* format = surface.format;
    // Without an alpha mask only a palette can still carry transparency, so a palette surface is
    // reported as not opaque.
    if (!format->Amask) {
        return format->palette == nullptr;
    }
    if (format->BytesPerPixel != 4 || SDL_LockSurface(&surface) != 0) {
        return false;
    }
    bool opaque = true;
    for (int y = 0; y < surface.h && opaque; ++y) {
        // Rows are found by pitch in bytes, since a row may be longer than w pixels.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & format->Amask) != format->Amask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(&surface);
    return opaque;
}

std::optional<std::string> PictureFile::EncodePng(SDL_Surface& surface, std::string& error) {
    std::string png;
    SDL_RWops* out = SDL_AllocRW();
    if (!out) {
        error = std::string("cannot encode the picture: ") + SDL_GetError();
        return std::nullopt;
    }
    // Zeroed so that the callbacks not set below, such as read, are null rather than random.
    std::memset(out, 0, sizeof(*out));
    out->type = SDL_RWOPS_UNKNOWN;
    out->write = AppendToString;
    out->seek = NoSeek;
    out->size = NoSize;
    out->close = NoClose;
    out->hidden.unknown.data1 = &png;
    // The last argument 0 tells SDL_image not to close the stream, which is freed here right
    // after, before the result is looked at.
    int result = IMG_SavePNG_RW(&surface, out, 0);
    SDL_FreeRW(out);
    if (result != 0) {
        error = std::string("cannot encode the picture: ") + IMG_GetError();
        return std::nullopt;
    }
    return png;
}

}  // namespace manna
