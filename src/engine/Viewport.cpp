/*
 * Computes the letterboxed placement of the canvas on an output and converts points both ways. Fit
 * derives the scale and offsets that the conversions share; window points are first turned into
 * output pixels.
 */
#include "engine/Viewport.h"

#include <algorithm>

namespace manna {

Viewport Viewport::Fit(int outW, int outH) {
    Viewport v;
    v.outputWidth = std::max(outW, 0);
    v.outputHeight = std::max(outH, 0);
    float w = static_cast<float>(v.outputWidth);
    float h = static_cast<float>(v.outputHeight);
    // The tighter side decides: 1000×1280 gives min(1.39, 1) = 1, leaving 140 pixels at the left
    // and right.
    v.scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    if (!(v.scale > 0.0f)) {
        // An empty output (minimised window): keep the mapping finite and invertible.
        v.scale = 1e-6f;
    }
    v.offsetX = (w - kCanvasWidth * v.scale) * 0.5f;
    v.offsetY = (h - kCanvasHeight * v.scale) * 0.5f;
    int left = static_cast<int>(std::floor(v.offsetX));
    int top = static_cast<int>(std::floor(v.offsetY));
    int right = static_cast<int>(std::ceil(v.offsetX + kCanvasWidth * v.scale));
    int bottom = static_cast<int>(std::ceil(v.offsetY + kCanvasHeight * v.scale));
    v.canvasRect = {left, top, right - left, bottom - top};
    return v;
}

// Moves the origin from the centre to the top-left corner and flips y; with that 1000×1280 output,
// canvas (0, 0) lands on (500, 640).
SDL_FPoint Viewport::CanvasToScreen(Vec2 canvas) const {
    return {offsetX + (canvas.x + kCanvasWidth * 0.5f) * scale,
            offsetY + (kCanvasHeight * 0.5f - canvas.y) * scale};
}

Vec2 Viewport::ScreenToCanvas(float sx, float sy) const {
    return {(sx - offsetX) / scale - kCanvasWidth * 0.5f,
            kCanvasHeight * 0.5f - (sy - offsetY) / scale};
}

Vec2 Viewport::WindowToCanvas(float wx, float wy, float pixelRatio) const {
    if (!(pixelRatio > 0.0f)) {
        pixelRatio = 1.0f;
    }
    return ScreenToCanvas(wx * pixelRatio, wy * pixelRatio);
}

}  // namespace manna
