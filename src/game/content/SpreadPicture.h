#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace manna {

// The banner pictures of the cross-promotion list, which come from outside: decoded only from
// PNG or JPEG bytes whose header gives at most kMaxSide pixels a side (read before any pixel
// is, so a small file cannot ask for a huge picture; engine/PictureFile), and stored in the
// cache as PNG.
class SpreadPicture {
public:
    static constexpr int kMaxSide = 1024;

    struct FreeSurface {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

    // The picture of `bytes`; null with `error` set to one line when they are not a PNG or
    // JPEG picture, cannot be decoded or are too large.
    static Surface Decode(std::string_view bytes, std::string& error);
};

}  // namespace manna
