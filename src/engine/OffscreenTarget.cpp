/*
 * Draws without a window into a surface in memory and writes pictures as PNG files. The
 * constructor makes the surface first and then a software renderer that draws into it; either may
 * fail, which is logged and leaves the renderer null. Screenshots of this target flush the
 * renderer before saving, while those of a foreign renderer are read back into a temporary
 * surface; both end in SaveSurface.
 */
#include "engine/OffscreenTarget.h"

#include <SDL_image.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/Log.h"

namespace manna {

OffscreenTarget::OffscreenTarget(int width, int height) {
    // A zero or negative size becomes one pixel, so there is something to create.
    width = std::max(width, 1);
    height = std::max(height, 1);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        Log::Error("OffscreenTarget:Create", std::string("no surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error("OffscreenTarget:Create",
                   std::string("no software renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The picture starts as opaque black rather than transparent.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

OffscreenTarget::~OffscreenTarget() {
    // The renderer goes first because it draws into the surface's memory.
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

SDL_Surface* OffscreenTarget::Surface() const {
    if (renderer_) {
        // The renderer batches commands; the pixels are only there once they ran.
        SDL_RenderFlush(renderer_);
    }
    return surface_;
}

bool OffscreenTarget::SaveSurface(SDL_Surface* surface, const std::filesystem::path& file) {
    if (!surface) {
        Log::Error("OffscreenTarget:Screenshot", file.string() + ": nothing to save");
        return false;
    }
    // A directory that cannot be made is not reported here; the write below then fails and logs
    // it.
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
        Log::Error("OffscreenTarget:Screenshot", file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

bool OffscreenTarget::SaveScreenshot(const std::filesystem::path& file) const {
    return SaveSurface(Surface(), file);
}

bool OffscreenTarget::SaveRendererScreenshot(SDL_Renderer* renderer,
                                             const std::filesystem::path& file) {
    int w = 0;
    int h = 0;
    if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error("OffscreenTarget:Screenshot", file.string() + ": no renderer output");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("OffscreenTarget:Screenshot", file.string() + ": " + SDL_GetError());
        return false;
    }
    // The surface's own pitch is passed because its rows may be padded.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                             surface->pitch) != 0) {
        Log::Error("OffscreenTarget:Screenshot", file.string() + ": " + SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    bool ok = SaveSurface(surface, file);
    // SaveSurface does not take ownership, so the temporary surface is freed whether or not the
    // save worked.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace manna
