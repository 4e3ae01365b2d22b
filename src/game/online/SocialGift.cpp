/*
 * Decides what a tap on a social login button leads to and what follows the login.
 * LoginFromSettings shows the gift dialog until the gift is received and logs in directly after
 * that; the SDK's answer reaches OnLoginResult, which shows either the reward or a tip. The home
 * button is kept by handle and refreshed after a login result or a logout.
 */
#include "game/online/SocialGift.h"

#include <string>

#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/FaithGateway.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/core/PropType.h"
#include "game/core/RewardDialog.h"
#include "game/core/SdkManager.h"
#include "game/core/TipsDialog.h"
#include "game/online/LinkoraDialog.h"

namespace manna {

SocialGift::SocialGift(SdkManager& sdk, DataManager& data) : sdk_(sdk), data_(data) {
    instance = this;
    SocialGateway::instance = this;
}

SocialGift::~SocialGift() {
    // Clears only its own registration, so a newer instance that took over stays in place.
    if (instance == this) {
        instance = nullptr;
    }
    if (SocialGateway::instance == this) {
        SocialGateway::instance = nullptr;
    }
}

bool SocialGift::IsLoggedIn() const {
    return sdk_.IsSocialLoggedIn();
}

bool SocialGift::GiftReceived() const {
    return data_.LinkoraGoldReceived();
}

void SocialGift::Logout() {
    sdk_.SocialLogout();
    // Comes after the SDK's logout, since the button's visibility is read from IsLoggedIn.
    RefreshHomeButton();
}

void SocialGift::LoginFromSettings(Node& sceneRoot) {
    if (!GiftReceived()) {
        if (LinkoraDialog* dialog = CoreDialogs::FindOrCreate<LinkoraDialog>(sceneRoot)) {
            dialog->Show(true);
        }
        return;
    }
    Login(sceneRoot, kReceivedTipMarkKey);
}

void SocialGift::OnHomeButton(Node& sceneRoot) {
    GameUi::LogEvent("level:click:linkora");
    LoginFromSettings(sceneRoot);
}

void SocialGift::Login(Node& sceneRoot, const char* tipKey) {
    // The scene may be replaced during the login, so a handle is kept and the result falls back to
    // the current scene; with neither, it is dropped.
    NodeHandle root(&sceneRoot);
    sdk_.SocialLogin([this, root, tipKey](int code) {
        Node* target = root.Get();
        if (!target && SceneManager::instance) {
            target = SceneManager::instance->Current();
        }
        if (target) {
            OnLoginResult(*target, code, tipKey);
        }
    });
}

void SocialGift::OnLoginResult(Node& sceneRoot, int code, const char* tipKey) {
    // Must be read before the flag is set on the next line, or no gift would ever be paid.
    bool pay = code == 1 && !GiftReceived();
    data_.SetLinkoraGoldReceived(true);
    if (FaithGateway::instance) {
        FaithGateway::instance->SetBindSocial(true);
    }
    RefreshHomeButton();
    if (pay) {
        if (RewardDialog* reward = CoreDialogs::FindOrCreate<RewardDialog>(sceneRoot)) {
            reward->Show(kRewardPlace, {{static_cast<int>(PropType::Diamond), kGiftDiamonds}},
                         false, nullptr);
        }
        return;
    }
    if (TipsDialog* tips = CoreDialogs::FindOrCreate<TipsDialog>(sceneRoot)) {
        tips->ShowTips(GameUi::TextByKey(tipKey));
    }
}

void SocialGift::RefreshHomeButton(Node& button) {
    homeButton_ = NodeHandle(&button);
    button.SetActive(!IsLoggedIn());
    HomeEntries::SetShown(button, kHomeBadge, !GiftReceived());
}

void SocialGift::RefreshHomeButton() {
    if (Node* button = homeButton_.Get()) {
        RefreshHomeButton(*button);
    }
}

}  // namespace manna
