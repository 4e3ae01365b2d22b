#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace manna {

struct SdkConfig;

// What a scenario sets for the cloud of the launches that follow, held for the whole run
// (like the ad script): the cloud switches, as if sdk_config set them (always with the
// simulated services), and the simulated remote config's answer.
class CloudScript {
public:
    static CloudScript& Instance();

    bool cloudOn = false;
    bool db = false;
    bool data = false;
    bool events = false;
    nlohmann::json remoteValues = nlohmann::json::object();
    bool remoteFails = false;

    // Sets the switches on the configuration read at start-up, when the script turned the
    // cloud on.
    void ApplyTo(SdkConfig& config) const;
    // Back to nothing scripted.
    void Reset();
};

}  // namespace manna
