#pragma once

#include <string>

#include "game/settings/SettingPlace.h"

namespace manna {

// Wiring of the settings and system dialogs into the engine: the openers of the scenario
// command `dialog NAME ARG...`. The App calls it once at start.
class SettingsScreens {
public:
    // SettingDialog [home|chapter|infinite] (home when left out), NetworkPanel (nothing runs
    // when the network is back) and TestDialog (no arguments).
    static void RegisterOpeners();

    // "home", "chapter" or "infinite"; false for anything else.
    static bool ParsePlace(const std::string& word, SettingPlace& place);
};

}  // namespace manna
