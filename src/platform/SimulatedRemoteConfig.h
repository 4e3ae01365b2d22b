#pragma once

#include <memory>
#include <optional>

#include "platform/JournalProvider.h"
#include "platform/RemoteConfigService.h"

namespace manna {

class MainThreadQueue;

// Remote config on the desktop without a server: a fetch answers `values` (none: no value
// beyond the defaults) or fails when `fails`; each fetch is one line of the event journal as
// backend "remoteconfig".
class SimulatedRemoteConfig : public RemoteConfigService, private JournalProvider {
public:
    SimulatedRemoteConfig(EventJournal& journal, const Clock& clock, MainThreadQueue& queue);
    ~SimulatedRemoteConfig() override;
    SimulatedRemoteConfig(const SimulatedRemoteConfig&) = delete;
    SimulatedRemoteConfig& operator=(const SimulatedRemoteConfig&) = delete;

    void Fetch(Done done) override;

    nlohmann::json values = nlohmann::json::object();
    bool fails = false;

private:
    MainThreadQueue& queue_;
    std::shared_ptr<Done> pending_;
};

}  // namespace manna
