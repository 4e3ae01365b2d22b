#pragma once

#include <SDL.h>

#include "engine/Math.h"

namespace manna {

// Maps the 720×1280 design canvas (origin at the centre, y up) onto an output of any pixel
// size: one uniform scale that fits the whole canvas, centred, with bars on the spare sides.
struct Viewport {
    float scale = 1.0f;
    // Where the canvas lands on the output, in output pixels (rounded outwards).
    SDL_Rect canvasRect{0, 0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
    // Exact position of the canvas' top-left corner, for sub-pixel mapping.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int outputWidth = static_cast<int>(kCanvasWidth);
    int outputHeight = static_cast<int>(kCanvasHeight);

    // outW × outH is the renderer's output size in pixels (SDL_GetRendererOutputSize).
    static Viewport Fit(int outW, int outH);

    SDL_FPoint CanvasToScreen(Vec2 canvas) const;
    Vec2 ScreenToCanvas(float sx, float sy) const;
    // Window coordinates (screen points) to canvas; pixelRatio = output pixels per window
    // point (drawable width / window width, 2 on a typical HiDPI display).
    Vec2 WindowToCanvas(float wx, float wy, float pixelRatio) const;
};

}  // namespace manna
