// Building a large screen from its layout: 40 rows from a template, each with 6 nodes.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "platform/Log.h"

namespace {

// Six nodes come from this text: the Row root, its four children and the Label inside BtGo. Forty
// rows therefore add 240 nodes under the screen's root.
std::string RowLayout() {
    return R"({"name":"Row","w":680,"h":120,"image":{"sprite":"shape:panel"},"children":[
      {"name":"Icon","x":-280,"w":90,"h":90,"image":{"sprite":"shape:star"}},
      {"name":"Title","x":-40,"y":20,"w":360,"h":40,"text":{"text":"Row title","size":30}},
      {"name":"Detail","x":-40,"y":-24,"w":360,"h":36,"text":{"text":"<color=#E8B64C>detail</color>","size":24}},
      {"name":"BtGo","x":250,"w":140,"h":70,"image":{"sprite":"shape:button_gold"},"button":{},
       "children":[{"name":"Label","w":130,"h":60,"text":{"text":"Go","size":30}}]}]})";
}

std::string ScreenLayout() {
    nlohmann::json screen = {{"name", "Big"}, {"w", 720}, {"h", 1280}};
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 40; ++i) {
        // Rows are 120 high and 130 apart, leaving gaps of 10. Row 0 sits at y 600 and row 39 at
        // -4470, far outside the 1280-high screen.
        rows.push_back(
            {{"template", "Row"}, {"name", "Row" + std::to_string(i)}, {"y", 600 - i * 130}});
    }
    screen["children"] = rows;
    return screen.dump();
}

void BM_LayoutBuildLargeScreen(benchmark::State& state) {
    manna::Log::SetStderr(false);
    manna::LayoutLoader loader("/nonexistent");
    // The name must match the "template" value in ScreenLayout, because the loader's directory
    // does not exist and cannot supply the row.
    loader.LoadFromString("Row", RowLayout());
    std::string screen = ScreenLayout();
    for (auto _ : state) {
        // Each round parses the screen text again, and the result is destroyed within the loop, so
        // freeing the tree is timed too.
        auto result = loader.LoadFromString("Big", screen);
        benchmark::DoNotOptimize(result.root.get());
    }
}
BENCHMARK(BM_LayoutBuildLargeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
