#pragma once

namespace manna {

// Wiring of the home screen's rewards into the engine: the layout components they bring and
// the scenario openers of their dialogs. The App calls each once at start.
class RewardsScreens {
public:
    static void RegisterLayoutComponents();
    // LuckyWheelDialog [auto] (auto: opened by the home screen by itself).
    // DialyRewardDialog (no arguments).
    static void RegisterOpeners();
};

}  // namespace manna
