// Start to the first frame shown in a window, side by side with a minimal SDL program doing
// only that (video, a window, a renderer, one cleared frame presented). Needs a display (run
// under xvfb-run on a machine without one); both start from nothing every iteration.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/App.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

void BM_MinimalSdlFirstFrame(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        SDL_Init(SDL_INIT_VIDEO);
        SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, 450, 800, 0);
        SDL_Renderer* renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        state.PauseTiming();
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MinimalSdlFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WindowFirstFrame(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    manna::Log::SetStderr(false);
    std::random_device rd;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::filesystem::temp_directory_path() / ("manna-bench-" + std::to_string(rd()));
        manna::AppOptions options;
        options.audio = false;  // the first frame does not wait on sound
        options.dataDir = dir;
        options.seed = 1;
        options.windowWidth = 450;
        options.windowHeight = 800;
        state.ResumeTiming();
        {
            manna::App app(options);
            std::string error;
            if (!app.Start(error)) {
                state.SkipWithError(("the game did not start: " + error).c_str());
                return;
            }
            app.GetEngine().Step(1.0f / 60.0f);
            app.GetEngine().Render(true);
            state.PauseTiming();
        }
        manna::FileSystem::RemoveAll(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
