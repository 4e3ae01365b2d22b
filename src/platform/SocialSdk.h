#pragma once

#include <functional>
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
    // Starts the SDK; onComplete(ok) follows on the main thread. onHideGame(true) when the
    // SDK covers the game with its own screen, (false) when the game shows again.
    virtual void Init(std::function<void(bool ok)> onComplete,
                      std::function<void(bool covered)> onHideGame) = 0;
    // Reports that the app was opened (the social network's install and activation count).
    virtual void ActivateApp() = 0;
    // A purchase event: the amount in the currency, with content type, id and count.
    virtual void LogPurchase(double amount, const std::string& currency,
                             const nlohmann::json& params) = 0;
    // Safe to call before initialisation.
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const nlohmann::json& params) = 0;
    // A user is logged in with the social network (the state persists across starts).
    virtual bool IsLoggedIn() const { return false; }
};

}  // namespace manna
