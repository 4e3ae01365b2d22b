#pragma once

#include <functional>
#include <string>

#include "game/core/VideoType.h"
#include "platform/DateTime.h"

namespace manna {

// The ad entry points every screen reaches through DataManager. The ad placement rules
// implement them; without them no ad is ever shown and every flow goes on at once.
class AdGateway {
public:
    virtual ~AdGateway() = default;

    // True when a video started. Exactly one ending follows a request: overEvent once it was
    // watched to its reward, failEvent when none could be shown (also on false), cancelEvent
    // when a shown video was closed before its reward. Each may be empty.
    virtual bool ShowRewardVideo(VideoType type, std::function<void()> overEvent,
                                 std::function<void()> failEvent,
                                 std::function<void()> cancelEvent) = 0;
    // True when an interstitial started; closeEvent runs once it closed, failedEvent when a
    // started one failed to display. Nothing runs on false.
    virtual bool ShowAdInterstitial(std::function<void()> closeEvent,
                                    std::function<void()> failedEvent,
                                    const std::string& placeName) = 0;
    virtual void ShowBanner() = 0;
    virtual bool IsNoAds() const = 0;
    virtual int GetAdsWatchCount() const = 0;
    virtual bool AddAdsWatchCount() = 0;
    virtual DateTime GetNoAdsTime() const = 0;
    virtual int GetDropAdCount(int type) = 0;
    virtual void MinusDropAdCount(int type) = 0;
};

}  // namespace manna
