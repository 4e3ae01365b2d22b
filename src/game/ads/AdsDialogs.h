#pragma once

#include <string>
#include <vector>

#include "game/core/VideoType.h"

namespace manna {

class Node;

// Wiring of the video offer dialogs into the engine (the openers of the scenario command
// `dialog NAME ARG...`) and the few helpers the offers share. The App calls RegisterOpeners
// once at start.
class AdsDialogs {
public:
    // FreeDiamondDialog and NoAdsDialog (no arguments) and RewardVideoDialog (words TYPE
    // COUNT, both optional: a VideoType name or value, and the diamonds paid; Shop 50).
    static void RegisterOpeners();

    // The video-for-diamonds offer (Shop, 50 diamonds) over the scene: what the head bar's
    // diamond counter opens on the home and play screens. False (logged) when it cannot.
    static bool OpenDiamondOffer(Node& sceneRoot);

    // Parses RewardVideoDialog opener words; "" when fine, else the reason.
    static std::string ParseOffer(const std::vector<std::string>& args, VideoType& type,
                                  int& count);

    // text with every occurrence of from replaced by to; an empty from changes nothing.
    static std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
    // The current language's text of key; "????" when missing.
    static std::string TextByKey(const char* key);
    // The click sound, when audio is up.
    static void PlayClick();
    // An analytics event without parameters, when the sink is up.
    static void LogEvent(const char* name);
};

}  // namespace manna
