/*
 * Stands in for the ad SDK in tests by counting or recording what it is asked and keeping the
 * callbacks it is given. It never calls back by itself: the test sets the readiness flags, makes a
 * request through the code under test and then fires the stored callbacks in the order a real ad
 * would.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/AdSdk.h"

namespace manna {

// An ad SDK under the test's hand: readiness is set directly, callbacks are fired by the test.
class FakeAdSdk : public AdSdk {
public:
    void Initialize(const std::string& key, std::function<void()> onInitialized) override {
        initKeys.push_back(key);
        // Kept and not called, so the test decides when the SDK has finished starting.
        onInit = std::move(onInitialized);
    }
    void ShowMediationDebugger() override { ++debuggerShown; }

    void SetRewardedCallbacks(RewardedCallbacks c) override { rewarded = std::move(c); }
    // Only counts; a load does not make a video ready.
    void LoadRewarded(const std::string&) override { ++rewardedLoads; }
    bool IsRewardedReady(const std::string&) const override { return rewardedReady; }
    // Does not look at the readiness flag or change it, so checking it first is up to the caller.
    void ShowRewarded(const std::string&, const std::string& placement) override {
        shown.push_back(placement);
    }

    void SetInterstitialCallbacks(InterstitialCallbacks c) override { inter = std::move(c); }
    void LoadInterstitial(const std::string&) override { ++interLoads; }
    bool IsInterstitialReady(const std::string&) const override { return interReady; }
    void ShowInterstitial(const std::string&, const std::string& placement) override {
        shown.push_back(placement);
    }

    void SetBannerCallbacks(BannerCallbacks c) override { banner = std::move(c); }
    void CreateBanner(const std::string&) override { ++bannersCreated; }
    void ShowBanner(const std::string&) override { bannerVisible = true; }
    void HideBanner(const std::string&) override { bannerVisible = false; }

    // One key for each Initialize call, in order.
    std::vector<std::string> initKeys;
    std::function<void()> onInit;
    int debuggerShown = 0;
    RewardedCallbacks rewarded;
    InterstitialCallbacks inter;
    BannerCallbacks banner;
    int rewardedLoads = 0;
    int interLoads = 0;
    int bannersCreated = 0;
    bool rewardedReady = false;
    bool interReady = false;
    bool bannerVisible = false;
    // Rewarded videos and interstitials share this list.
    std::vector<std::string> shown;  // placements, in order
};

}  // namespace manna
