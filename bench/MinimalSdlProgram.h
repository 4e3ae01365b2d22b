#pragma once

#include <SDL.h>

#include <cstdlib>

namespace manna::bench {

// What a minimal SDL program does before it shows something: video, a 450 x 800 window, a
// renderer (accelerated with vsync, else software) and one cleared frame presented. The
// reference the game's window is measured against. With a picture, the frame also draws one
// window-sized texture, blended as the game draws its sprites: what any program that shows a
// picture pays at least (a software GL builds its shaders for that first draw).
class MinimalSdlProgram {
public:
    explicit MinimalSdlProgram(bool picture = false) : picture_(picture) {}

    static bool HasDisplay() {
        return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    }

    void Open() {
        SDL_Init(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450,
                                   800, 0);
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (picture_) {
            DrawPicture();
        }
        SDL_RenderPresent(renderer_);
    }

    void Close() {
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
        renderer_ = nullptr;
        window_ = nullptr;
    }

private:
    void DrawPicture() {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            return;
        }
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 40, 60, 110, 255));
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (!texture) {
            return;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        const SDL_Color white{255, 255, 255, 255};
        const SDL_Vertex corners[4] = {{{0, 0}, white, {0, 0}},
                                       {{450, 0}, white, {1, 0}},
                                       {{450, 800}, white, {1, 1}},
                                       {{0, 800}, white, {0, 1}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, texture, corners, 4, indices, 6);
        SDL_RenderFlush(renderer_);
        SDL_DestroyTexture(texture);
    }

    bool picture_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace manna::bench
