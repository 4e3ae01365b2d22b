#pragma once

#include <SDL.h>

#include <cstdlib>

namespace manna::bench {

// What a minimal SDL program does before it shows something: video, a 450 x 800 window, a
// renderer (accelerated with vsync, else software) and one cleared frame presented. The
// reference the game's window is measured against.
class MinimalSdlProgram {
public:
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
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace manna::bench
