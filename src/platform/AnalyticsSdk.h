#pragma once

#include <map>
#include <string>

namespace manna {

// The analytics service: named events with text parameters.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void LogEvent(const std::string& name,
                          const std::map<std::string, std::string>& params) = 0;
};

}  // namespace manna
