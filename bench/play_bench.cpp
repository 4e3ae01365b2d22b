// The chapter play screen: building scene "Main" (each level reloads it), and a frame of play
// while the answers pop in and a tapped answer turns over.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/ScreenContext.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/MainManager.h"
#include "platform/Log.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_PlaySceneLoad(benchmark::State& state) {
    manna::Log::SetStderr(false);
    manna::bench::BenchWorld world;
    if (!world.Start()) {
        state.SkipWithError("the app did not start");
        return;
    }
    manna::Engine& engine = world.GetApp().GetEngine();
    for (auto _ : state) {
        engine.Scenes().Load(manna::MainManager::kSceneName);
        engine.Step(kFrame);
    }
}
BENCHMARK(BM_PlaySceneLoad)->Unit(benchmark::kMillisecond);

// A question shown again every 2 s, a right answer tapped 0.9 s into it.
void BM_PlayFrameLogic(benchmark::State& state) {
    manna::Log::SetStderr(false);
    manna::bench::BenchWorld world;
    if (!world.Start()) {
        state.SkipWithError("the app did not start");
        return;
    }
    manna::Engine& engine = world.GetApp().GetEngine();
    engine.Scenes().Load(manna::MainManager::kSceneName);
    engine.Step(kFrame);
    manna::ScreenContext& screen = *manna::ScreenContext::Of(*engine.Scenes().Current());
    manna::MainManager& play = *screen.Get<manna::MainManager>();
    manna::AnswerBoard& answers = *screen.Get<manna::AnswerBoard>();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 120 == 0) {
            play.SetOrder(1);
            play.Show(false);
        } else if (frame % 120 == 54) {
            answers.AnswerList[0]->BtSelf->Click();
        }
        engine.Step(kFrame);
        ++frame;
    }
}
BENCHMARK(BM_PlayFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
