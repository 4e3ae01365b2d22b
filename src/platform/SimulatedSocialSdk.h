#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/JournalProvider.h"
#include "platform/SocialSdk.h"

namespace manna {

class MainThreadQueue;

// The social SDK on the desktop: app events go to the event journal as backend "social"
// (a value to sum appears as the parameter "_valueToSum").
//
// A login waits as the pending sign-in, which the game puts on screen: the player signs in
// (Approve) or cancels. A scripted outcome ends it by itself once it has been shown for
// signInLength seconds (Advance, called every frame with unscaled time). The logged-in user is
// kept in the session file, so it is still logged in at the next start. Results are posted to
// the queue (at once without one). User ids never reach the journal in clear.
class SimulatedSocialSdk : public SocialSdk, private JournalProvider {
public:
    // What the next login gets: signed in as userId, or cancelled.
    struct Outcome {
        bool ok = true;
        std::string userId;
    };
    struct PendingLogin {
        std::vector<std::string> permissions;
        float elapsed = 0;  // unscaled seconds on screen
    };
    static constexpr const char* kMasked = "***";

    SimulatedSocialSdk(EventJournal& journal, const Clock& clock, MainThreadQueue* queue = nullptr);

    bool IsInitialized() const override { return initialized; }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const nlohmann::json& params) override;
    // Succeeds unless initFails; the result is posted to the queue (at once without one).
    void Init(std::function<void(bool ok)> onComplete,
              std::function<void(bool covered)> onHideGame) override;
    void ActivateApp() override;
    void LogPurchase(double amount, const std::string& currency,
                     const nlohmann::json& params) override;

    bool IsLoggedIn() const override { return !userId_.empty(); }
    // A second login while one is pending fails at once.
    void Login(const std::vector<std::string>& permissions,
               std::function<void(const LoginResult&)> done) override;
    void Logout() override;
    // Shared unless url is empty or nextShare says otherwise (used once).
    void ShareLink(const std::string& url, std::function<void(ShareStatus)> done) override;

    // --- the simulation ------------------------------------------------------------------
    // Where the logged-in user is kept; reads it now (a missing or unreadable file: nobody).
    void SetSessionFile(std::filesystem::path file);
    // Queues the outcome of a later login, after those queued already.
    void Script(Outcome outcome);
    size_t ScriptedLeft() const { return script_.size(); }
    // The sign-in waiting for an answer, or null.
    const PendingLogin* Pending() const { return pending_ ? &*pending_ : nullptr; }
    // The player answers the pending sign-in; false when none waits.
    bool Approve(const std::string& userId);
    bool CancelByPlayer();
    // Moves the pending sign-in's clock; a scripted outcome ends it after signInLength.
    void Advance(float unscaledDt);
    const std::string& UserId() const { return userId_; }

    float signInLength = 1.0f;
    std::optional<ShareStatus> nextShare;

    bool initFails = false;

    // Set once the SDK has started (the start-up sequence does it).
    bool initialized = false;
    int initCalls = 0;

private:
    void Deliver(std::function<void()> fn);
    void Finish(LoginResult result);
    void SaveSession() const;

    MainThreadQueue* queue_;
    std::filesystem::path sessionFile_;
    std::string userId_;
    std::optional<PendingLogin> pending_;
    std::function<void(const LoginResult&)> pendingDone_;
    std::deque<Outcome> script_;
};

}  // namespace manna
