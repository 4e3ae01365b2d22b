#pragma once

#include <optional>

#include "game/core/Feature.h"
#include "game/core/LanguageManager.h"

namespace manna {

// The core services every screen uses: the player store (DataManager, from the template the
// services feature read), localization, which starts right after it and lets the store
// choose the level content, and audio; the layout components and common dialogs of core.
class CoreFeature : public Feature {
public:
    // The countries, their level files and the texts, which localization starts from.
    void LoadAhead(const AheadContext& ahead) override;
    void Register(FeatureContext& context) override;
    // `dialog NAME [ARG ...]`: opens a registered dialog over the current scene.
    void RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) override;

    // "BreathObject" (no arguments), "GoldFly" (no arguments; the node must hold the
    // diamonds Gold0..Gold9, as the GoldFly layout does), "LanguageText" and "LanguageImage".
    static void RegisterLayoutComponents();
    // Scenario openers: TipsDialog (the words are the message), TipsFloatDialog (the words
    // are the tip), LoadingDialog, QuitDialog and RewardDialog (words ID:COUNT, and "added"
    // when the diamonds are already paid).
    static void RegisterOpeners();

private:
    std::optional<LanguageManager::Content> language_;  // LoadAhead's, until Register
};

}  // namespace manna
