#pragma once

#include <functional>

#include "game/core/Feature.h"

namespace manna {

class LuckyWheelDialog;
class LuckyWheelManager;
class Node;

// The rewards of the home screen: the lucky wheel (its manager, its dialog and the home
// screen's wheel button with its free-spin and video-spin badges) and the daily reward.
class RewardsFeature : public Feature {
public:
    static constexpr const char* kWheelButton = "BtLuckyWheel";
    static constexpr const char* kWheelLabel = "TextWheel";
    static constexpr const char* kWheelFreeBadge = "WheelFreeObject";
    static constexpr const char* kWheelFreeLabel = "WheelFreeText";
    static constexpr const char* kWheelVideoBadge = "WheelVideoObject";

    void Register(FeatureContext& context) override;

    // Scenario openers: LuckyWheelDialog [auto] (auto: as when the home screen opens it by
    // itself) and DialyRewardDialog (no arguments).
    static void RegisterOpeners();
    // The wheel button: its labels, the badge of the spin the wheel offers now (free, video
    // or none), and a tap (no sound, no event) opens the wheel.
    static void RegisterHomeEntries(const LuckyWheelManager& wheel);

    // The wheel over the home screen with state Free; bAuto as when it opens by itself.
    // refreshHome redraws the home screen's entries when the wheel's offer changes.
    static LuckyWheelDialog* ShowLuckyWheel(Node& homeRoot, bool bAuto,
                                            std::function<void()> refreshHome);
    // What closing a wheel that opened by itself leads to (the daily tasks set it); null:
    // nothing.
    static std::function<void(Node& homeRoot)> afterAutoWheel;
};

}  // namespace manna
