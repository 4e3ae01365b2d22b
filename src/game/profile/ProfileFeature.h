#pragma once

#include <functional>

#include "game/core/Feature.h"

namespace manna {

class AchievementDialog;
class GamePlayerPanel;
class Node;

// The player profile: the achievement manager with its avatar table and profile keys, and the
// profile panel the home screen's avatar opens.
class ProfileFeature : public Feature {
public:
    void Register(FeatureContext& context) override;

    // The home screen's achievement button and its label.
    static constexpr const char* kHomeButton = "BtAchievemet";
    static constexpr const char* kHomeLabel = "TextAchievement";

    static void RegisterLayoutComponents();
    // Scenario openers: GamePlayerPanel and AchievementDialog (no arguments), and
    // AchievementPanel ID (the dialog with the detail of achievement ID).
    static void RegisterOpeners();
    static void RegisterHomeEntry();
    // The achievement dialog over the scene; null when it could not be built.
    static AchievementDialog* ShowAchievements(Node& sceneRoot);
    // The profile panel over the home screen; initAvatarInfo redraws the home screen's avatar
    // and name when the panel closes.
    static GamePlayerPanel* ShowPlayerPanel(Node& homeRoot, std::function<void()> initAvatarInfo);
};

}  // namespace manna
