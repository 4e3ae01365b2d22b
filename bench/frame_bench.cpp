// A busy frame: 1,000 nodes with images and texts, 500 running tweens, behaviours updated.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/TweenSystem.h"
#include "platform/Log.h"

namespace {

void Populate(manna::Node& root) {
    for (int i = 0; i < 1000; ++i) {
        manna::Node& n = root.CreateChild("N" + std::to_string(i));
        n.position = {static_cast<float>((i % 20) * 34 - 340),
                      static_cast<float>((i / 20) * 24 - 600)};
        n.size = {30, 20};
        if (i % 4 == 0) {
            n.Add<manna::Text>().text = std::to_string(i);
        } else {
            n.Add<manna::Image>().sprite = "shape:circle";
        }
        if (i % 2 == 0) {
            manna::Sequence s;
            s.Append(manna::Tween::ScaleTo(n.Handle(), 1.2f, 0.5f))
                .SetLoops(-1, manna::LoopType::Yoyo);
            manna::TweenSystem::instance->Play(s, n.Ref());
        }
    }
}

// Runs the busy frame with or without drawing it.
void BusyFrame(benchmark::State& state, bool render) {
    manna::Log::SetStderr(false);
    manna::bench::BenchWorld world;
    if (!world.Start()) {
        state.SkipWithError("the app did not start");
        return;
    }
    manna::Engine& engine = world.GetApp().GetEngine();
    Populate(*engine.Scenes().Current());
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        if (render) {
            engine.Render();
        }
    }
}

void BM_BusyFrameLogic(benchmark::State& state) {
    BusyFrame(state, false);
}
BENCHMARK(BM_BusyFrameLogic)->Unit(benchmark::kMicrosecond);

// Drawing in software, as headless screenshots do; a window draws on the GPU when it can.
void BM_BusyFrameRender(benchmark::State& state) {
    BusyFrame(state, true);
}
BENCHMARK(BM_BusyFrameRender)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
