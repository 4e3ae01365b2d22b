#pragma once

#include <string>
#include <vector>

#include "game/core/VideoType.h"

namespace manna {

class Node;
class ScenarioCommands;
class ScriptedAds;

// Wiring of the video offer dialogs into the engine (the openers of the scenario command
// `dialog NAME ARG...`), the scenario verbs of the simulated ads, and the few helpers the
// offers share. The App calls RegisterOpeners once at start; the scenario host registers the
// verbs.
class AdsDialogs {
public:
    // FreeDiamondDialog and NoAdsDialog (no arguments) and RewardVideoDialog (words TYPE
    // COUNT, both optional: a VideoType name or value, and the diamonds paid; Shop 50).
    static void RegisterOpeners();
    // The scenario verbs `ads reward|fail|close|nofill [N]` and `ads-length SECONDS`, which
    // script the simulated ad SDK through ads.
    static void RegisterScenarioVerbs(ScenarioCommands& commands, ScriptedAds& ads);

    // The video-for-diamonds offer (Shop, 50 diamonds) over the scene: what the head bar's
    // diamond counter opens on the home and play screens. False (logged) when it cannot.
    static bool OpenDiamondOffer(Node& sceneRoot);

    // Parses RewardVideoDialog opener words; "" when fine, else the reason.
    static std::string ParseOffer(const std::vector<std::string>& args, VideoType& type,
                                  int& count);
};

}  // namespace manna
