/*
 * Drives the ad SDK through callbacks. InitAdSDK leads to OnSdkInitialized, which registers the
 * handlers of each ad kind before its first load or creation. From then on, rewarded and
 * interstitial units are reloaded whenever one is hidden, fails to load or fails to display. A
 * show call stores the caller's endings, and the SDK's later callbacks run them; display, reward
 * and revenue callbacks also feed counters and milestones kept through SdkManager. The handlers
 * capture `this`, so the object must outlive any callback the SDK can still make.
 */
#include "game/ads/AdMediation.h"

#include <algorithm>

#include "engine/Scheduler.h"
#include "game/core/EventKeys.h"
#include "game/core/EventManager.h"
#include "game/core/SdkManager.h"
#include "platform/AttributionSdk.h"
#include "platform/Log.h"
#include "platform/SocialSdk.h"

namespace manna {

// Registers itself as the SdkManager's ad units; attribution and social may be null, and their
// reports are then skipped.
AdMediation::AdMediation(SdkManager& sdk, AdSdk& ads, AttributionSdk* attribution,
                         SocialSdk* social)
    : sdk_(sdk), ads_(ads), attribution_(attribution), social_(social) {
    sdk_.adUnits = this;
}

AdMediation::~AdMediation() {
    // Another object may have taken the slot since, and its registration must stay.
    if (sdk_.adUnits == this) {
        sdk_.adUnits = nullptr;
    }
}

// Doubles per failure up to the cap: 1 gives 2 s, 3 gives 8 s, and 6 or more gives 64 s. The clamp
// also keeps the shift within int.
float AdMediation::RetryDelay(int attempts) {
    int exponent = std::clamp(attempts, 0, kMaxBackOffExponent);
    return static_cast<float>(1 << exponent);
}

// A set `delay` replaces the scheduler entirely, so Scheduler::instance is needed only without it.
void AdMediation::After(float seconds, std::function<void()> fn) {
    if (delay) {
        delay(seconds, std::move(fn));
    } else {
        Scheduler::instance->Delay(scope_, seconds, std::move(fn), /*unscaled=*/true);
    }
}

// --- start-up ----------------------------------------------------------------------------------

void AdMediation::InitAdSDK() {
    ads_.Initialize(sdk_.adSdkKey, [this] { OnSdkInitialized(); });
}

void AdMediation::OnSdkInitialized() {
    Log::Info("AdMediation:Init", "ad SDK initialised");
    if (sdk_.IsDebug) {
        ads_.ShowMediationDebugger();
    }
    InitializeRewardedAds();
    InitializeInterstitialAds();
    InitializeBannerAds();
}

void AdMediation::InitializeRewardedAds() {
    AdSdk::RewardedCallbacks c;
    // A successful load ends the run of failures, so the next failure waits 2 s again.
    c.loaded = [this](const AdInfo&) { reRetryAttempt = 0; };
    c.loadFailed = [this](const AdInfo&) {
        // Counted before the delay is worked out, so the first retry waits 2 s, not 1.
        ++reRetryAttempt;
        After(RetryDelay(reRetryAttempt), [this] { LoadRewardedAd(); });
    };
    c.displayed = [this](const AdInfo&) { OnRewardedDisplayed(); };
    c.failedToDisplay = [this](const AdInfo&) {
        // The reload is asked for before the ending runs, because the ending is caller code that
        // may request another video straight away.
        LoadRewardedAd();
        EndRewardRequest(RewardFailEvent);
    };
    c.clicked = [](const AdInfo&) {};
    // Runs after a rewarded video too; the reward has closed the request by then, so the cancel
    // ending is skipped and only the reload and the event remain.
    c.hidden = [this](const AdInfo&) {
        LoadRewardedAd();
        EventManager::SendEvent(EventEnum::AdsClose);
        // Hidden without its reward: closed early.
        EndRewardRequest(RewardCancelEvent);
    };
    c.receivedReward = [this](const AdInfo&) { OnRewardReceived(); };
    c.revenuePaid = [this](const AdInfo& info) { ReportRevenue(info, true); };
    ads_.SetRewardedCallbacks(std::move(c));
    LoadRewardedAd();
}

void AdMediation::InitializeInterstitialAds() {
    AdSdk::InterstitialCallbacks c;
    c.loaded = [this](const AdInfo&) { retryAttempt = 0; };
    c.loadFailed = [this](const AdInfo&) {
        ++retryAttempt;
        After(RetryDelay(retryAttempt), [this] { LoadInterstitial(); });
    };
    c.displayed = [this](const AdInfo&) { OnInterstitialDisplayed(); };
    c.failedToDisplay = [this](const AdInfo&) {
        LoadInterstitial();
        if (InterstitialFailedEvent) {
            InterstitialFailedEvent();
        }
    };
    c.clicked = [](const AdInfo&) {};
    c.hidden = [this](const AdInfo&) {
        LoadInterstitial();
        EventManager::SendEvent(EventEnum::AdsClose);
        if (InterstitialCloseEvent) {
            InterstitialCloseEvent();
        }
    };
    c.revenuePaid = [this](const AdInfo& info) { ReportRevenue(info, false); };
    ads_.SetInterstitialCallbacks(std::move(c));
    LoadInterstitial();
}

void AdMediation::InitializeBannerAds() {
    AdSdk::BannerCallbacks c;
    // Banner revenue goes to the attribution record alone, without the purchase event or milestone
    // that ReportRevenue adds.
    c.revenuePaid = [this](const AdInfo& info) { TrackRevenueRecord(info); };
    c.clicked = [](const AdInfo&) {};
    ads_.SetBannerCallbacks(std::move(c));
    ads_.CreateBanner(sdk_.bannerAdUnitId);
    // From here on ShowAdBanner and HideAdBanner reach the SDK directly; before it they only
    // change bannerWanted_.
    bannerCreated_ = true;
    // A screen may have asked for the banner before the SDK was ready.
    if (bannerWanted_) {
        ads_.ShowBanner(sdk_.bannerAdUnitId);
    }
}

void AdMediation::LoadRewardedAd() {
    ads_.LoadRewarded(sdk_.reAdUnitId);
}

void AdMediation::LoadInterstitial() {
    ads_.LoadInterstitial(sdk_.interAdUnitId);
}

// --- showing -----------------------------------------------------------------------------------

bool AdMediation::ShowAdRewardVideo(const std::string& placeName, std::function<void()> overEvent,
                                    std::function<void()> failEvent,
                                    std::function<void()> cancelEvent) {
    // With nothing ready, a load is started and false returned; the passed callbacks are dropped
    // unrun, and those of an earlier request stay in place.
    if (!ads_.IsRewardedReady(sdk_.reAdUnitId)) {
        LoadRewardedAd();
        return false;
    }
    RewardOverEvent = std::move(overEvent);
    RewardFailEvent = std::move(failEvent);
    RewardCancelEvent = std::move(cancelEvent);
    // Opened before ShowRewarded, so that a display failure reported from inside that call still
    // finds a request to end.
    rewardRequestOpen_ = true;
    ads_.ShowRewarded(sdk_.reAdUnitId, placeName);
    return true;
}

void AdMediation::EndRewardRequest(const std::function<void()>& ending) {
    if (!rewardRequestOpen_) {
        return;
    }
    // Closed before the ending runs: a new request made by the ending sets the flag again, and
    // clearing it afterwards would lose that request's own ending.
    rewardRequestOpen_ = false;
    // A copy runs: the ending may request the next video, which replaces the stored ones.
    std::function<void()> run = ending;
    if (run) {
        run();
    }
}

bool AdMediation::ShowAdInterstitial(std::function<void()> closeEvent,
                                     std::function<void()> failedEvent,
                                     const std::string& placeName) {
    InterstitialCloseEvent = std::move(closeEvent);
    InterstitialFailedEvent = std::move(failedEvent);
    if (!ads_.IsInterstitialReady(sdk_.interAdUnitId)) {
        LoadInterstitial();
        return false;
    }
    ads_.ShowInterstitial(sdk_.interAdUnitId, placeName);
    return true;
}

// Returns true even before the banner exists; the wish is remembered and InitializeBannerAds
// carries it out.
bool AdMediation::ShowAdBanner() {
    bannerWanted_ = true;
    if (bannerCreated_) {
        ads_.ShowBanner(sdk_.bannerAdUnitId);
    }
    return true;
}

void AdMediation::HideAdBanner() {
    bannerWanted_ = false;
    if (bannerCreated_) {
        ads_.HideBanner(sdk_.bannerAdUnitId);
    }
}

// --- counters and milestones -------------------------------------------------------------------

void AdMediation::Send(const AdMilestones::Events& events) {
    for (const auto& name : events.attribution) {
        sdk_.TrackAttributionEvent(name);
    }
    for (const auto& name : events.social) {
        sdk_.LogEventSocial(name);
    }
}

// The new count is stored before the milestones are looked up, and they receive the count that
// includes this display. Without a first-login day the counter still moves, but no milestone is
// sent.
void AdMediation::OnRewardedDisplayed() {
    EventManager::SendEvent(EventEnum::AdsPlay);
    int r = sdk_.RewardADSDisplayCount() + 1;
    sdk_.SetRewardADSDisplayCount(r);
    if (auto d = sdk_.DaysSinceFirstLogin()) {
        Send(AdMilestones::RewardDisplayed(*d, r, sdk_.InterstitialADSDisplayCount()));
    }
}

void AdMediation::OnRewardReceived() {
    // The player's reward comes first; the counter and milestones follow even when no request was
    // open.
    EndRewardRequest(RewardOverEvent);
    int c = sdk_.RewardADSReceivedCount() + 1;
    sdk_.SetRewardADSReceivedCount(c);
    if (auto d = sdk_.DaysSinceFirstLogin()) {
        Send(AdMilestones::RewardReceived(*d, c));
    }
}

void AdMediation::OnInterstitialDisplayed() {
    EventManager::SendEvent(EventEnum::AdsPlay);
    int i = sdk_.InterstitialADSDisplayCount() + 1;
    sdk_.SetInterstitialADSDisplayCount(i);
    if (auto d = sdk_.DaysSinceFirstLogin()) {
        Send(AdMilestones::InterstitialDisplayed(*d, sdk_.RewardADSDisplayCount(), i));
    }
}

void AdMediation::TrackRevenueRecord(const AdInfo& info) {
    if (attribution_) {
        attribution_->TrackAdRevenue(kRevenueSource, info.revenue, kRevenueCurrency,
                                     info.networkName, info.adUnitId, info.placement);
    }
}

// Shared by rewarded and interstitial units; `rewarded` affects only which milestones are chosen.
void AdMediation::ReportRevenue(const AdInfo& info, bool rewarded) {
    TrackRevenueRecord(info);
    if (social_) {
        social_->LogPurchase(info.revenue, "$",
                             {{"fb_num_items", 1},
                              {"fb_content_type", info.networkName},
                              {"fb_content_id", info.adUnitId}});
    }
    if (auto d = sdk_.DaysSinceFirstLogin()) {
        Send(AdMilestones::RevenuePaid(*d, rewarded));
    }
}

}  // namespace manna
