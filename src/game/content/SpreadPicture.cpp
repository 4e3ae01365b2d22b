/*
 * Turns encoded picture bytes into an owned SDL surface, letting SDL_image at the pixels only once
 * the size read from the header has passed the limits.
 */
#include "game/content/SpreadPicture.h"

#include <SDL_image.h>

#include "engine/PictureFile.h"

namespace manna {

SpreadPicture::Surface SpreadPicture::Decode(std::string_view bytes, std::string& error) {
    std::string type;
    std::optional<PictureFile::Size> size = PictureFile::HeaderSize(bytes, type);
    if (!size) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (size->w <= 0 || size->h <= 0 || size->w > kMaxSide || size->h > kMaxSide) {
        error = "a picture of " + std::to_string(size->w) + " x " + std::to_string(size->h) +
                " pixels, over the " + std::to_string(kMaxSide) + " a side of a banner";
        return nullptr;
    }
    // SDL reads `bytes` in place, so they must stay valid until decoding ends; the argument 1
    // makes the loader close `memory`, even when it fails.
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Surface surface(IMG_LoadTyped_RW(memory, 1, type.c_str()));
    if (!surface) {
        error = std::string("cannot decode the picture: ") + IMG_GetError();
        return nullptr;
    }
    // The limit was tested on the header's numbers, so a decoded surface of another size would
    // have escaped it.
    if (surface->w != size->w || surface->h != size->h) {
        error = "the picture is not the size its header gives";
        return nullptr;
    }
    return surface;
}

}  // namespace manna
