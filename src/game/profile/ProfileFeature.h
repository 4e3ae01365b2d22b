#pragma once

#include <functional>

#include "game/core/Feature.h"

namespace manna {

class GamePlayerPanel;
class Node;

// The player profile: the achievement manager with its avatar table and profile keys, and the
// profile panel the home screen's avatar opens.
class ProfileFeature : public Feature {
public:
    void Register(FeatureContext& context) override;

    // Scenario opener: GamePlayerPanel (no arguments).
    static void RegisterOpeners();
    // The profile panel over the home screen; initAvatarInfo redraws the home screen's avatar
    // and name when the panel closes.
    static GamePlayerPanel* ShowPlayerPanel(Node& homeRoot, std::function<void()> initAvatarInfo);
};

}  // namespace manna
