#pragma once

#include <functional>
#include <string>

#include "game/core/AdGateway.h"

namespace manna {

class Clock;
class KeyValueStore;
class SdkManager;

// The rules that decide whether an ad is requested and what it carries: the placement names
// of rewarded videos, no-ads time earned by watching videos, and the daily video drops of
// props. DataManager's ad entry points forward here.
class AdPlacement : public AdGateway {
public:
    static constexpr const char* kAdsWatchCountKey = "adswatchcount";
    static constexpr const char* kNoAdsTimeKey = "noadstime";
    static constexpr const char* kDropDayKey = "dropadcountdayinfo";
    static constexpr int kDailyDrops = 3;
    static constexpr int kWatchVideoCount = 5;

    AdPlacement(SdkManager& sdk, KeyValueStore& store, const Clock& clock);

    // The placement name of a video reason; empty outside the known values.
    static std::string PlacementName(VideoType type);
    // "drop" + the prop's name + "adcount" (dropHintadcount, dropDeleteadcount).
    static std::string DropCountKey(int propType);

    bool ShowRewardVideo(VideoType type, std::function<void()> overEvent,
                         std::function<void()> failEvent,
                         std::function<void()> cancelEvent) override;
    bool ShowAdInterstitial(std::function<void()> closeEvent, std::function<void()> failedEvent,
                            const std::string& placeName) override;
    void ShowBanner() override;
    bool IsNoAds() const override;
    int GetAdsWatchCount() const override;
    bool AddAdsWatchCount() override;
    DateTime GetNoAdsTime() const override;
    int GetDropAdCount(int type) override;
    void MinusDropAdCount(int type) override;

    // Shows the "no video" tip; by default a floating tip on the home or chapter play screen.
    std::function<void(const std::string& text)> showTip;

private:
    void ShowNoVideoTip();

    SdkManager& sdk_;
    KeyValueStore& store_;
    const Clock& clock_;
};

}  // namespace manna
