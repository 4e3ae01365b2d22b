#pragma once

#include <string>

namespace manna {

// The attribution service: events identified by the token the service issued for them.
class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void TrackEvent(const std::string& token) = 0;
};

}  // namespace manna
