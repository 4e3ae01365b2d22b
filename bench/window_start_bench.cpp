// Start to the first frame shown in a window, side by side with a minimal SDL program doing
// only that (video, a window, a renderer, one cleared frame presented). Needs a display (run
// under xvfb-run on a machine without one); both start from nothing every iteration.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "MinimalSdlProgram.h"
#include "app/App.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

using manna::bench::MinimalSdlProgram;

void BM_MinimalSdlFirstFrame(benchmark::State& state) {
    if (!MinimalSdlProgram::HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        MinimalSdlProgram program;
        program.Open();
        state.PauseTiming();
        program.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MinimalSdlFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WindowFirstFrame(benchmark::State& state) {
    if (!MinimalSdlProgram::HasDisplay()) {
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
