#pragma once

#include <functional>
#include <string>

#include "engine/Lifetime.h"
#include "game/ads/AdMilestones.h"
#include "game/core/AdUnits.h"
#include "platform/AdSdk.h"

namespace manna {

class AttributionSdk;
class SdkManager;
class SocialSdk;

// The ad-mediation wrapper: starts the SDK, keeps each unit loaded (retrying with back-off),
// shows units with a placement, and turns the SDK's callbacks into bus events, display and
// reward counters, attribution milestones and revenue reports.
class AdMediation : public AdUnits {
public:
    static constexpr int kMaxBackOffExponent = 6;  // reloads wait 2, 4, ... 64 s
    static constexpr const char* kRevenueSource = "mediation_sdk";
    static constexpr const char* kRevenueCurrency = "USD";

    AdMediation(SdkManager& sdk, AdSdk& ads, AttributionSdk* attribution, SocialSdk* social);
    ~AdMediation() override;
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;

    void InitAdSDK() override;
    void InitializeRewardedAds();
    void InitializeInterstitialAds();
    void InitializeBannerAds();
    void LoadRewardedAd();
    void LoadInterstitial();
    // The request ends once, at its first ending: the reward (paid), a display failure, or the
    // video hidden before its reward (closed early). The SDK reports a reward before hiding
    // the video that earned it.
    bool ShowAdRewardVideo(const std::string& placeName, std::function<void()> overEvent,
                           std::function<void()> failEvent,
                           std::function<void()> cancelEvent) override;
    bool ShowAdInterstitial(std::function<void()> closeEvent, std::function<void()> failedEvent,
                            const std::string& placeName) override;
    bool ShowAdBanner() override;
    void HideAdBanner() override;

    // Seconds of back-off before the next load after `attempts` consecutive failures.
    static float RetryDelay(int attempts);

    // Runs fn after seconds of real time; by default a delayed call of the engine's scheduler.
    std::function<void(float seconds, std::function<void()> fn)> delay;

    int reRetryAttempt = 0;
    int retryAttempt = 0;
    std::function<void()> RewardOverEvent;
    std::function<void()> RewardFailEvent;
    std::function<void()> RewardCancelEvent;
    std::function<void()> InterstitialCloseEvent;
    std::function<void()> InterstitialFailedEvent;

private:
    void OnSdkInitialized();
    void OnRewardedDisplayed();
    void OnRewardReceived();
    // Runs ending if the rewarded request on screen has not ended yet, and ends it.
    void EndRewardRequest(const std::function<void()>& ending);
    void OnInterstitialDisplayed();
    // The attribution ad-revenue record, sent for every unit.
    void TrackRevenueRecord(const AdInfo& info);
    // The record, the social purchase event and the first-day revenue milestone.
    void ReportRevenue(const AdInfo& info, bool rewarded);
    void Send(const AdMilestones::Events& events);
    void After(float seconds, std::function<void()> fn);

    SdkManager& sdk_;
    AdSdk& ads_;
    AttributionSdk* attribution_;
    SocialSdk* social_;
    bool bannerCreated_ = false;
    bool bannerWanted_ = false;
    bool rewardRequestOpen_ = false;  // a shown video has not reached an ending yet
    ActionScope scope_;
};

}  // namespace manna
