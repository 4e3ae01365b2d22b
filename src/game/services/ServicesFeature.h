#pragma once

#include "game/core/Feature.h"

namespace manna {

// The outside services: the simulated providers of the phone SDKs (social network,
// analytics, cloud analytics, attribution, ad network), the address opener, the network
// probe and SdkManager, then the one-time start-up (SdkBootstrap) with its debug console.
// First in the feature list: everything else reports through these.
class ServicesFeature : public Feature {
public:
    // The providers, the address opener (headless runs record addresses instead of opening
    // them), the player store's template (the network probe pings its base address),
    // SdkManager and its start-up (SdkBootstrap, whose hooks later features may set).
    void AddServices(FeatureContext& context) override;
    // The start-up, run at once (SdkManager::InitSdk), the network probe's and the debug
    // console's frames.
    void Register(FeatureContext& context) override;
};

}  // namespace manna
