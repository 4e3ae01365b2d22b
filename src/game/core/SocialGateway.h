#pragma once

namespace manna {

class Node;

// What the settings dialog reaches of the social login: whether a user is logged in, the log
// out, and the log in with its one-time gift. The online feature implements it and sets
// `instance`; without it the settings' social button stays hidden.
class SocialGateway {
public:
    static inline SocialGateway* instance = nullptr;

    virtual ~SocialGateway() = default;

    virtual bool IsLoggedIn() const = 0;
    // The one-time gift of the first login was paid.
    virtual bool GiftReceived() const = 0;
    // Logs out and shows it on the home screen's social button.
    virtual void Logout() = 0;
    // Logs in from the settings over sceneRoot: the gift dialog while the gift is not yet
    // received, else the login at once, its result shown over sceneRoot.
    virtual void LoginFromSettings(Node& sceneRoot) = 0;
};

}  // namespace manna
