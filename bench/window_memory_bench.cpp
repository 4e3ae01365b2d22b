// Memory of the game in a window at rest on its home screen, side by side with a minimal SDL
// program doing only a window, a renderer and one cleared frame (budget: at most 1.3 times its
// resident memory). Each is measured in a process of its own, forked from this one before any
// SDL call, so neither counts the other's libraries or heap. Needs a display (run under
// xvfb-run on a machine without one).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "MinimalSdlProgram.h"
#include "app/App.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

using manna::bench::MinimalSdlProgram;

struct Memory {
    double rssKb = 0;
    double anonKb = 0;  // the process's own memory: heap, stacks, driver buffers
    double heapKb = 0;  // bytes malloc has handed out and not had back
    bool ok = false;
};

double StatusKb(const std::string& status, const char* field) {
    size_t at = status.find(field);
    return at == std::string::npos ? 0 : std::atof(status.c_str() + at + std::strlen(field));
}

Memory MeasureSelf() {
    std::ifstream in("/proc/self/status");
    std::string status((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Memory memory;
    memory.rssKb = StatusKb(status, "VmRSS:");
    memory.anonKb = StatusKb(status, "RssAnon:");
    struct mallinfo2 info = mallinfo2();
    memory.heapKb = static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
    memory.ok = true;
    return memory;
}

// Runs body in a child process and brings back what it measured.
Memory InChild(const std::function<Memory()>& body) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Memory memory = body();
        ssize_t written = write(fds[1], &memory, sizeof memory);
        _exit(written == static_cast<ssize_t>(sizeof memory) ? 0 : 1);
    }
    close(fds[1]);
    Memory memory;
    if (pid < 0 || read(fds[0], &memory, sizeof memory) != static_cast<ssize_t>(sizeof memory)) {
        memory = {};
    }
    close(fds[0]);
    if (pid > 0) {
        waitpid(pid, nullptr, 0);
    }
    return memory;
}

void Report(benchmark::State& state, const Memory& memory) {
    if (!memory.ok) {
        state.SkipWithError("the measured process failed");
        return;
    }
    state.counters["rss_MB"] = memory.rssKb / 1024.0;
    state.counters["anon_MB"] = memory.anonKb / 1024.0;
    state.counters["heap_MB"] = memory.heapKb / 1024.0;
}

Memory MinimalProgram(bool picture) {
    MinimalSdlProgram program(picture);
    program.Open();
    Memory memory = MeasureSelf();
    program.Close();
    return memory;
}

// The game from its start to its home screen six seconds in, at rest: the loading view done
// and the offer of a first run open over it, frames drawn as the window draws them.
Memory Game() {
    manna::Log::SetStderr(false);
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("manna-bench-" + std::to_string(rd()));
    Memory memory;
    {
        manna::AppOptions options;
        options.audio = false;
        options.dataDir = dir;
        options.seed = 1;
        options.windowWidth = 450;
        options.windowHeight = 800;
        manna::App app(options);
        std::string error;
        if (!app.Start(error)) {
            return {};
        }
        manna::Engine& engine = app.GetEngine();
        for (int frame = 0; frame < 6 * 60; ++frame) {
            engine.Step(1.0f / 60.0f);
            engine.Render();
        }
        memory = MeasureSelf();
    }
    manna::FileSystem::RemoveAll(dir);
    return memory;
}

void Measure(benchmark::State& state, Memory (*body)()) {
    if (!MinimalSdlProgram::HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    for (auto _ : state) {
        Report(state, InChild(body));
    }
}

void BM_MinimalSdlMemory(benchmark::State& state) {
    Measure(state, [] { return MinimalProgram(false); });
}
BENCHMARK(BM_MinimalSdlMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same program drawing one picture: the least any program showing one uses.
void BM_MinimalSdlPictureMemory(benchmark::State& state) {
    Measure(state, [] { return MinimalProgram(true); });
}
BENCHMARK(BM_MinimalSdlPictureMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowHomeMemory(benchmark::State& state) {
    Measure(state, Game);
}
BENCHMARK(BM_WindowHomeMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
