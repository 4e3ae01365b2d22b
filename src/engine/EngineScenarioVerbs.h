#pragma once

namespace manna {

class ScenarioCommands;

// The scenario verbs the engine itself serves through the host: clock, seed, kv-set, net,
// launch, restart, wait, tap, the expectations, events clear, print and screenshot. The
// runner registers them before the host adds the game's.
class EngineScenarioVerbs {
public:
    // Frame step of `wait`.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    static void Register(ScenarioCommands& commands);
};

}  // namespace manna
