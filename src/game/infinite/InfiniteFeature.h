#pragma once

#include "game/core/Feature.h"

namespace manna {

class SceneManager;

// The Infinite mode: its statements, the scene "Infinite" with the bar and lives, the
// extra-life offer and the final panel, and the home screen's Infinite button (shown where
// the country has the mode). Once its button is registered, extra time won anywhere is paid
// as extra-time props, the drop this mode uses.
class InfiniteFeature : public Feature {
public:
    static constexpr const char* kButton = "BtInfiniteMode";
    static constexpr const char* kLabel = "TextInfiniteMode";

    void Register(FeatureContext& context) override;
    // `tap-answer right|wrong` on the Infinite screen taps the True or False button that
    // answers the statement right or wrong; elsewhere it does what it did before.
    void RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) override;

    // "InfiniteTime" binds the bar and lives of its layout.
    static void RegisterLayoutComponents();
    static void RegisterScenes(SceneManager& scenes);
    // InfiniteAddLifePanel (no arguments) and InfiniteAccountPanel SCORE [DIAMONDS].
    static void RegisterOpeners();
    // The home button: shown when the country enables the mode; a tap loads the scene.
    static void RegisterHomeEntry();
};

}  // namespace manna
