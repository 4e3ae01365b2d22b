/*
 * Lays the scripted cloud switches over a loaded configuration, through one shared object.
 */
#include "game/online/CloudScript.h"

#include "game/services/SdkConfig.h"

namespace manna {

CloudScript& CloudScript::Instance() {
    static CloudScript script;
    return script;
}

void CloudScript::ApplyTo(SdkConfig& config) const {
    if (!cloudOn) {
        return;
    }
    config.CloudEnabled = true;
    // Once cloudOn is set, a switch left false here also turns off one the configuration had on.
    config.CloudDbEnabled = db;
    config.CloudDataEnabled = data;
    config.CloudEventEnabled = events;
    // A scenario never reaches a server.
    config.RemoteConfigUrl.clear();
    config.CloudDbUrl.clear();
}

void CloudScript::Reset() {
    *this = CloudScript{};
}

}  // namespace manna
