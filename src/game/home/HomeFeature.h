#pragma once

#include "game/core/Feature.h"

namespace manna {

class SceneManager;

// The home screen: scene "Start" (which shows the side buttons other features register in
// HomeEntries) and the scenario opener of its dialog.
class HomeFeature : public Feature {
public:
    // The pictures of the loading view, which the first frame shows.
    void LoadAhead(const AheadContext& ahead) override;
    void Register(FeatureContext& context) override;

    static void RegisterScenes(SceneManager& scenes);
    // `dialog NoLevelDialog`.
    static void RegisterOpeners();
};

}  // namespace manna
