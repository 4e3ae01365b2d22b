#pragma once

#include "game/core/Feature.h"

namespace manna {

// Advertising: the ad-mediation wrapper and the on-screen test ad (before the services start:
// the start-up initialises the ad SDK through the wrapper), the placement rules wired into the
// player store, the idle interstitial of the home screen, the video offer dialogs and the
// home screen's no-ads button.
class AdsFeature : public Feature {
public:
    static constexpr const char* kNoAdsButton = "BtNoAds";
    static constexpr const char* kNoAdsLabel = "TextNoAds";

    void AddServices(FeatureContext& context) override;
    void Register(FeatureContext& context) override;
    // `ads reward|fail|close|nofill [N]` and `ads-length SECONDS`, when the host scripts the
    // simulated ad SDK (ScriptedAds).
    void RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) override;

    // Scenario openers: FreeDiamondDialog and NoAdsDialog (no arguments) and
    // RewardVideoDialog (words TYPE COUNT, both optional: a VideoType name or value, and the
    // diamonds paid; Shop 50).
    static void RegisterOpeners();
    // The no-ads button: its title, and a tap (click sound, "login:click:noads") opens the
    // no-ads panel.
    static void RegisterHomeEntries();
};

}  // namespace manna
