#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace manna {

// The social network's SDK as the game uses it: app events (analytics), login and the
// link share. Results arrive on the main thread, never inside the call that asked.
class SocialSdk {
public:
    // How a login ended: a user is logged in (with the network's id of that user), the
    // player cancelled, or the SDK failed.
    struct LoginResult {
        enum class Status { LoggedIn, Cancelled, Failed };
        Status status = Status::Failed;
        std::string userId;  // set when LoggedIn; an id: never logged in clear
    };
    enum class ShareStatus { Shared, Cancelled, Failed };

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
    // Logs in with the read permissions asked for; done follows once, with how it ended.
    virtual void Login(const std::vector<std::string>& permissions,
                       std::function<void(const LoginResult&)> done) {
        (void)permissions;
        if (done) {
            done(LoginResult{});
        }
    }
    // Forgets the logged-in user at once.
    virtual void Logout() {}
    // Opens the network's link-share dialog for url (no title, description or picture).
    virtual void ShareLink(const std::string& url, std::function<void(ShareStatus)> done) {
        (void)url;
        if (done) {
            done(ShareStatus::Failed);
        }
    }
};

}  // namespace manna
