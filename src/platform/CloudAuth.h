#pragma once

#include <functional>
#include <string>

namespace manna {

// The cloud backend's anonymous authentication: one user per install, kept across starts.
class CloudAuth {
public:
    enum class Ending { Done, Failed, Cancelled };
    struct User {
        std::string id;
        std::string displayName;
    };
    using Done = std::function<void(Ending, User)>;

    virtual ~CloudAuth() = default;
    // Ends once, on the main thread and never inside the call; Cancelled when the service
    // goes first.
    virtual void SignInAnonymously(Done done) = 0;
    // Called on the main thread whenever the signed-in user changes (with the new user).
    std::function<void(const User& user)> onAuthStateChanged;
};

}  // namespace manna
