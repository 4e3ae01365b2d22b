#pragma once

#include "game/core/Feature.h"

namespace manna {

// The settings and system dialogs: the scenario openers of the pause menu, the network panel
// and the developer test dialog.
class SettingsFeature : public Feature {
public:
    void Register(FeatureContext& context) override;

    // SettingDialog [home|chapter|infinite] (home when left out), NetworkPanel (nothing runs
    // when the network is back) and TestDialog (no arguments).
    static void RegisterOpeners();
};

}  // namespace manna
