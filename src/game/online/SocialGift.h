#pragma once

#include "engine/NodeHandle.h"
#include "game/core/SocialGateway.h"

namespace manna {

class DataManager;
class Node;
class SdkManager;

// The social login as the player meets it: the home screen's social button and the settings'
// one, the gift dialog, and what a login's result shows. The first login on an install pays
// 500 diamonds through the reward dialog, once; any later result shows the "already received"
// tip. Every result marks the gift received and the faith tree's bind-account task done, and
// refreshes the home screen's button (shown only while nobody is logged in; its coin while the
// gift is still to come). A failed or cancelled login shows nothing.
class SocialGift : public SocialGateway {
public:
    static inline SocialGift* instance = nullptr;

    static constexpr int kGiftDiamonds = 500;
    static constexpr const char* kRewardPlace = "linkora";
    static constexpr const char* kHomeButton = "BtLinkora";
    static constexpr const char* kHomeBadge = "LinkoraCoin";
    // "You have already received the reward": the gift dialog's; with "!": the home and
    // settings buttons'.
    static constexpr const char* kReceivedTipKey = "linkora_8";
    static constexpr const char* kReceivedTipMarkKey = "linkora_9";

    SocialGift(SdkManager& sdk, DataManager& data);
    ~SocialGift() override;
    SocialGift(const SocialGift&) = delete;
    SocialGift& operator=(const SocialGift&) = delete;

    bool IsLoggedIn() const override;
    bool GiftReceived() const override;
    void Logout() override;
    void LoginFromSettings(Node& sceneRoot) override;

    // A tap on the home screen's button.
    void OnHomeButton(Node& sceneRoot);
    // Starts the login; its result shows over sceneRoot (or the scene then current, when
    // that one is gone) with the tip of tipKey when the gift was received.
    void Login(Node& sceneRoot, const char* tipKey);
    // What a login's result code shows and stores (1: the first login on this install).
    void OnLoginResult(Node& sceneRoot, int code, const char* tipKey);
    // The home screen's button: its badge, and it is remembered for later refreshes.
    void RefreshHomeButton(Node& button);
    // The remembered home button again, when it is still there.
    void RefreshHomeButton();

private:
    SdkManager& sdk_;
    DataManager& data_;
    NodeHandle homeButton_;
};

}  // namespace manna
