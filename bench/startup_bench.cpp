// From creating the App to the first drawn frame of the first scene, headless.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"
#include "engine/Engine.h"
#include "platform/Log.h"

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
    manna::Log::SetStderr(false);
    for (auto _ : state) {
        manna::bench::BenchWorld world;
        if (!world.Start()) {
            state.SkipWithError("the app did not start");
            return;
        }
        world.GetApp().GetEngine().Step(1.0f / 60.0f);
        world.GetApp().GetEngine().Render();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
