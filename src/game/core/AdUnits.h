#pragma once

#include <functional>
#include <string>

namespace manna {

// The ad-mediation wrapper behind SdkManager: the three ad units with their load and retry
// state. The ads feature implements it.
class AdUnits {
public:
    virtual ~AdUnits() = default;

    // Starts (or, after tracking authorisation, restarts) the SDK.
    virtual void InitAdSDK() = 0;
    // False (and a load starts) when no video is ready, and no callback runs; otherwise shows
    // it, true, and later runs one of overEvent (paid), failEvent (failed to display) or
    // cancelEvent (hidden before its reward).
    virtual bool ShowAdRewardVideo(const std::string& placeName, std::function<void()> overEvent,
                                   std::function<void()> failEvent,
                                   std::function<void()> cancelEvent) = 0;
    // Keeps both callbacks; true when an interstitial was ready and is shown.
    virtual bool ShowAdInterstitial(std::function<void()> closeEvent,
                                    std::function<void()> failedEvent,
                                    const std::string& placeName) = 0;
    virtual bool ShowAdBanner() = 0;
    virtual void HideAdBanner() = 0;
};

}  // namespace manna
