// What the screens draw, counted headless with the real game: redraws a second and pixels
// drawn a frame (as a multiple of the output) for every screen at rest and while it animates.
// Time advances as the window's loop would advance it (Engine::NextFrameIn: 60 frames a
// second for play animation, 30 for ambient decoration, else until the next delayed call),
// so the counts depend on the game alone, not on the machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/AppScenarioHost.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/ScenarioRunner.h"
#include "platform/Log.h"

namespace {

// Today's daily reward is claimed, so home opens the lucky wheel only.
constexpr const char* kClaimed =
    "clock 2026-12-23 08:00:00\n"
    "seed 3\n"
    "kv-set DialyRewarded int 1\n"
    "kv-set DialyRewardedTime str 2026-12-23 00:00:00\n"
    "kv-set SP_GuideNormal int 1\n";
// The home screen after its loading view with nothing open.
const std::string kHome =
    std::string(kClaimed) + "launch\nwait 3\ntap @LuckyWheelDialog/CloseButton\nwait 1\n";

struct Screen {
    const char* name;
    std::string script;  // brings the screen up
    double seconds;      // how long it is watched
};

// Watches the screen for its seconds as the window would run it.
void Watch(benchmark::State& state, const Screen& screen) {
    manna::Log::SetStderr(false);
    for (auto _ : state) {
        manna::AppScenarioHost host({});
        std::ostringstream out;
        manna::ScenarioRunner runner(host, out);
        manna::ScenarioResult result = runner.RunText(screen.script);
        if (!result.IsOk() || !host.GetApp()) {
            state.SkipWithError(("the screen did not come up: " + result.message).c_str());
            return;
        }
        manna::Engine& engine = host.GetApp()->GetEngine();
        engine.Render(true);
        double elapsed = 0;
        int frames = 0;
        int drawn = 0;
        double pixels = 0;
        double fullPixels = 0;
        // Headless frames are the canvas: 720 x 1280 pixels.
        const double output = static_cast<double>(manna::kCanvasWidth * manna::kCanvasHeight);
        while (elapsed < screen.seconds) {
            double dt = engine.NextFrameIn().value_or(manna::Engine::kIdleSeconds);
            dt = std::max(dt, 0.001);
            host.Frame(static_cast<float>(dt));
            elapsed += dt;
            ++frames;
            if (engine.Render()) {
                const manna::Renderer::Stats& stats = engine.Drawer()->LastFrame();
                ++drawn;
                pixels += stats.pixels;
                fullPixels += stats.fullPixels;
            }
        }
        state.counters["steps_per_s"] = frames / elapsed;
        state.counters["redraws_per_s"] = drawn / elapsed;
        state.counters["px_per_frame"] = drawn > 0 ? pixels / drawn / output : 0.0;
        state.counters["full_px_per_frame"] = drawn > 0 ? fullPixels / drawn / output : 0.0;
    }
}

const Screen kScreens[] = {
    {"home_rest", kHome, 10},
    {"home_loading", std::string(kClaimed) + "launch\n", 2.4},
    {"home_daily_reward_rest", "clock 2026-12-23 08:00:00\nseed 3\nlaunch\nwait 5\n", 10},
    {"home_wheel_rest", std::string(kClaimed) + "launch\nwait 4\n", 10},
    {"home_wheel_spinning",
     std::string(kClaimed) + "launch\nwait 4\ntap @LuckyWheelDialog/SpinButton\n", 4},
    {"play_countdown", std::string(kClaimed) + "launch Main\nwait 2\n", 10},
    {"play_paused",
     std::string(kClaimed) + "launch Main\nwait 2\ntap @GameHead/BtSetting\nwait 1\n", 10},
    {"dialog_intro_RewardDialog", kHome + "dialog RewardDialog 2001:50 1002:1\n", 2},
    {"dialog_RewardDialog", kHome + "dialog RewardDialog 2001:50 1002:1\nwait 3\n", 10},
    {"dialog_TipsDialog", kHome + "dialog TipsDialog Words of the message\nwait 2\n", 10},
    {"dialog_QuitDialog", kHome + "dialog QuitDialog\nwait 2\n", 10},
    {"dialog_LoadingDialog", kHome + "dialog LoadingDialog\nwait 2\n", 10},
    {"dialog_RewardVideoDialog", kHome + "dialog RewardVideoDialog\nwait 2\n", 10},
    {"dialog_FreeDiamondDialog", kHome + "dialog FreeDiamondDialog\nwait 2\n", 10},
    {"dialog_NoAdsDialog", kHome + "dialog NoAdsDialog\nwait 2\n", 10},
    {"dialog_FailDialog", kHome + "dialog FailDialog 2\nwait 2\n", 10},
    {"dialog_RecoveryDialog", kHome + "dialog RecoveryDialog\nwait 1\n", 4},
    {"dialog_LevelCompleteDialog", kHome + "dialog LevelCompleteDialog\nwait 3\n", 10},
    {"dialog_ChapterRewardDialog", kHome + "dialog ChapterRewardDialog\nwait 3\n", 10},
    {"dialog_NoPropDialog", kHome + "dialog NoPropDialog 1002\nwait 2\n", 10},
    {"dialog_ThemeDialog", kHome + "dialog ThemeDialog\nwait 2\n", 10},
    {"dialog_GuideRate", kHome + "dialog GuideRate\nwait 2\n", 10},
    {"dialog_SettingDialog", kHome + "dialog SettingDialog\nwait 2\n", 10},
    {"dialog_NetworkPanel", kHome + "dialog NetworkPanel\nwait 2\n", 10},
    {"dialog_NoLevelDialog", kHome + "dialog NoLevelDialog\nwait 2\n", 10},
};

int Register() {
    for (const Screen& screen : kScreens) {
        benchmark::RegisterBenchmark((std::string("BM_Screen/") + screen.name).c_str(),
                                     [&screen](benchmark::State& state) { Watch(state, screen); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}

const int kRegistered = Register();

}  // namespace

BENCHMARK_MAIN();
