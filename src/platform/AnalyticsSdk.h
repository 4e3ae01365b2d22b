/*
 * Interface between the game and an analytics backend: Start takes the key and switches, LogEvent
 * sends one event.
 */
#pragma once

#include <map>
#include <string>

namespace manna {

// The analytics service: named events with text parameters.
class AnalyticsSdk {
public:
    struct Options {
        bool crashReporting = false;
        bool verboseLogging = false;
        bool pushMessaging = false;
        bool locationReporting = false;
    };

    virtual ~AnalyticsSdk() = default;
    virtual void Start(const std::string& key, const Options& options) = 0;
    // Being a map, params holds one value per name, sorted by name.
    virtual void LogEvent(const std::string& name,
                          const std::map<std::string, std::string>& params) = 0;
};

}  // namespace manna
