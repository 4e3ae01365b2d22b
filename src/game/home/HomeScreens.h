#pragma once

namespace manna {

class SceneManager;

// Wiring of the home screen into the engine: scene "Start" and the scenario openers of its
// dialogs. The App calls each once at start.
class HomeScreens {
public:
    static void RegisterScenes(SceneManager& scenes);
    // `dialog NoLevelDialog`.
    static void RegisterOpeners();
};

}  // namespace manna
