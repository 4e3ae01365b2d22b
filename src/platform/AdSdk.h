#pragma once

#include <functional>
#include <string>

namespace manna {

// What the mediation SDK tells about one ad in its callbacks.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string placement;
    double revenue = 0;  // in USD; 0 when the network reports none
};

// The ad-mediation SDK as the game uses it: a rewarded, an interstitial and a banner unit,
// each with a load -> ready -> shown -> hidden (or failed) cycle. Every callback is delivered
// on the main thread, never from inside the call that caused it.
class AdSdk {
public:
    using Callback = std::function<void(const AdInfo&)>;

    struct RewardedCallbacks {
        Callback loaded, loadFailed, displayed, failedToDisplay, clicked, hidden, receivedReward,
            revenuePaid;
    };
    struct InterstitialCallbacks {
        Callback loaded, loadFailed, displayed, failedToDisplay, clicked, hidden, revenuePaid;
    };
    struct BannerCallbacks {
        Callback revenuePaid, clicked;
    };

    virtual ~AdSdk() = default;

    // Starts the SDK with its key; onInitialized follows once it is ready. A second call is
    // tolerated: it reports initialisation again.
    virtual void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) = 0;
    virtual void ShowMediationDebugger() = 0;

    virtual void SetRewardedCallbacks(RewardedCallbacks callbacks) = 0;
    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId, const std::string& placement) = 0;

    virtual void SetInterstitialCallbacks(InterstitialCallbacks callbacks) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement) = 0;

    // The banner sits at the bottom centre with a transparent background, hidden until shown.
    virtual void SetBannerCallbacks(BannerCallbacks callbacks) = 0;
    virtual void CreateBanner(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
};

}  // namespace manna
