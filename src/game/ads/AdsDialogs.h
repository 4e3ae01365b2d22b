#pragma once

namespace manna {

class Node;

// The few helpers the video offers share with the screens that open them.
class AdsDialogs {
public:
    // The video-for-diamonds offer (Shop, 50 diamonds) over the scene: what the head bar's
    // diamond counter opens on the home and play screens. False (logged) when it cannot.
    static bool OpenDiamondOffer(Node& sceneRoot);
};

}  // namespace manna
