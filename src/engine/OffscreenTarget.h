#pragma once

#include <SDL.h>

#include <filesystem>

#include "engine/Math.h"

namespace manna {

// Headless drawing: an RGBA surface with a software renderer on it. Needs no display and no
// SDL video subsystem, so screenshots work on a machine without a screen.
class OffscreenTarget {
public:
    explicit OffscreenTarget(int width = static_cast<int>(kCanvasWidth),
                             int height = static_cast<int>(kCanvasHeight));
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Null when the surface or the renderer could not be created (logged).
    SDL_Renderer* GetRenderer() const { return renderer_; }
    // Pixels in SDL_PIXELFORMAT_RGBA32 (bytes R, G, B, A), with every queued drawing
    // command carried out first.
    SDL_Surface* Surface() const;
    int Width() const { return surface_ ? surface_->w : 0; }
    int Height() const { return surface_ ? surface_->h : 0; }

    // Writes the current picture as PNG (parent directories are created); false and one log
    // line on failure.
    bool SaveScreenshot(const std::filesystem::path& file) const;
    // Same for any renderer (a window), read back with SDL_RenderReadPixels.
    static bool SaveRendererScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file);
    static bool SaveSurface(SDL_Surface* surface, const std::filesystem::path& file);

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace manna
