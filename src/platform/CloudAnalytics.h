#pragma once

#include <string>
#include <utility>
#include <vector>

namespace manna {

// The cloud backend's analytics: events with an ordered list of text parameters. Event names
// may not hold ':'; the caller rewrites them.
class CloudAnalytics {
public:
    virtual ~CloudAnalytics() = default;
    virtual void LogEvent(const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& params) = 0;
};

}  // namespace manna
