#pragma once

#include "platform/SimulatedAdSdk.h"

namespace manna {

// The simulated ad SDK as the scenario verbs `ads` and `ads-length` drive it. Whoever runs
// the scenario implements it: a script set before the game runs waits for the launch, and
// it holds across restarts.
class ScriptedAds {
public:
    virtual ~ScriptedAds() = default;

    // The outcome of the next count ad requests of any kind.
    virtual void ScriptAds(SimulatedAdSdk::Outcome outcome, int count) = 0;
    // How long a shown test ad plays before it ends by itself.
    virtual void SetAdLength(float seconds) = 0;
};

}  // namespace manna
