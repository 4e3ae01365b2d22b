#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace manna {

// Picture files as bytes: the size a PNG or JPEG header gives, read before any pixel is (so a
// small file cannot ask for a huge picture, and a picture can be measured without decoding
// it), and a surface encoded as a PNG file.
class PictureFile {
public:
    struct Size {
        int w = 0;
        int h = 0;
    };

    // The size a PNG or JPEG header gives; nullopt for anything else. `type` is "PNG" or
    // "JPG". A PNG's size needs its first 24 bytes.
    static std::optional<Size> HeaderSize(std::string_view bytes, std::string& type);
    // Whether every pixel of the surface is fully opaque (a format without alpha is, unless
    // it has a palette; a format of alpha other than 32 bits is taken for not).
    static bool IsOpaque(SDL_Surface& surface);
    // The PNG file of the picture; nullopt with `error` set when it cannot be encoded.
    static std::optional<std::string> EncodePng(SDL_Surface& surface, std::string& error);
};

}  // namespace manna
