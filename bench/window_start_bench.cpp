// Start to the first frame shown in a window, side by side with a minimal SDL program doing
// only that (video, a window, a renderer, one cleared frame presented). Needs a display (run
// under xvfb-run on a machine without one); both start from nothing every iteration.
//
// They take turns within each iteration, so a moment when the machine is busier slows them
// alike: the figure is the ratio of their median times, wall and CPU. The same minimal program
// drawing one picture (picture_ms) shows what the first drawn picture costs any program.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "MinimalSdlProgram.h"
#include "app/App.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

using manna::bench::MinimalSdlProgram;

struct Times {
    double wallMs = 0;
    double cpuMs = 0;
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times body from its start to its return.
template <typename Body>
Times Time(Body&& body) {
    auto wall = std::chrono::steady_clock::now();
    double cpu = CpuMs();
    body();
    return {
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count(),
        CpuMs() - cpu};
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void BM_FirstFrameSideBySide(benchmark::State& state) {
    if (!MinimalSdlProgram::HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    manna::Log::SetStderr(false);
    std::random_device rd;
    std::vector<double> minimalWall, minimalCpu, pictureWall, gameWall, gameCpu;
    for (auto _ : state) {
        MinimalSdlProgram program;
        Times minimal = Time([&] { program.Open(); });
        program.Close();
        MinimalSdlProgram withPicture(true);
        pictureWall.push_back(Time([&] { withPicture.Open(); }).wallMs);
        withPicture.Close();

        auto dir = std::filesystem::temp_directory_path() / ("manna-bench-" + std::to_string(rd()));
        manna::AppOptions options;
        options.audio = false;  // the first frame does not wait on sound
        options.dataDir = dir;
        options.seed = 1;
        options.windowWidth = 450;
        options.windowHeight = 800;
        bool started = true;
        std::string error;
        {
            std::unique_ptr<manna::App> app;
            Times game = Time([&] {
                app = std::make_unique<manna::App>(options);
                started = app->Start(error);
                if (started) {
                    app->GetEngine().Step(1.0f / 60.0f);
                    app->GetEngine().Render(true);
                }
            });
            gameWall.push_back(game.wallMs);
            gameCpu.push_back(game.cpuMs);
        }
        manna::FileSystem::RemoveAll(dir);
        if (!started) {
            state.SkipWithError(("the game did not start: " + error).c_str());
            return;
        }
        minimalWall.push_back(minimal.wallMs);
        minimalCpu.push_back(minimal.cpuMs);
    }
    state.counters["minimal_ms"] = Median(minimalWall);
    state.counters["game_ms"] = Median(gameWall);
    state.counters["ratio"] = Median(gameWall) / Median(minimalWall);
    // The least any program showing a picture takes, and the game against it.
    state.counters["picture_ms"] = Median(pictureWall);
    state.counters["ratio_to_picture"] = Median(gameWall) / Median(pictureWall);
    state.counters["minimal_cpu_ms"] = Median(minimalCpu);
    state.counters["game_cpu_ms"] = Median(gameCpu);
    state.counters["cpu_ratio"] = Median(gameCpu) / Median(minimalCpu);
}
BENCHMARK(BM_FirstFrameSideBySide)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
