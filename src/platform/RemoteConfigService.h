#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace manna {

// The cloud backend's remote configuration as the game uses it: one fetch of the current
// values. The game keeps the defaults and reads the values itself.
class RemoteConfigService {
public:
    enum class Ending { Done, Failed, Cancelled };
    struct Fetched {
        Ending ending = Ending::Failed;
        // Done: a JSON object of key -> value (values not checked yet).
        nlohmann::json values = nlohmann::json::object();
        // Failed: why, in one line.
        std::string error;
    };
    using Done = std::function<void(Fetched)>;

    virtual ~RemoteConfigService() = default;
    // Ends once, on the main thread and never inside Fetch; Cancelled when the service goes
    // first (then inside its destructor).
    virtual void Fetch(Done done) = 0;
};

}  // namespace manna
