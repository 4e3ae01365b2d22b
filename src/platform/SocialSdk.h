#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace manna {

// The social network's SDK as the game uses it: app events (analytics). Login and sharing
// join it with their features.
class SocialSdk {
public:
    // The standard "level achieved" event and its parameters.
    static constexpr const char* kEventLevelAchieved = "level_achieved";
    static constexpr const char* kParamLevel = "level";
    static constexpr const char* kParamSuccess = "success";
    static constexpr const char* kParamContentId = "content_id";

    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // Safe to call before initialisation.
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const nlohmann::json& params) = 0;
};

}  // namespace manna
