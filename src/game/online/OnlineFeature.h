#pragma once

#include "game/core/Feature.h"

namespace manna {

// The online services: the remote config with the app-update prompt, and the cloud player
// record. The cloud start (SdkBootstrap's initCloud) and the managers it reaches are made
// before the outside services start; the update check and the UpdateDialog opener after.
class OnlineFeature : public Feature {
public:
    void AddServices(FeatureContext& context) override;
    // The update check, run once the fetch has ended, on the home screen once it has settled
    // with no dialog open; the cloud database's retries on real time; `dialog UpdateDialog
    // [force]`.
    void Register(FeatureContext& context) override;
    // `cloud on [db] [data] [events]|off`, `remote-config FILE|JSON|fail`, `push-token TOKEN`.
    void RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) override;
};

}  // namespace manna
