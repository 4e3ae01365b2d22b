#pragma once

#include <string>

#include "game/core/DialogBase.h"
#include "platform/DateTime.h"

namespace manna {

class Button;
class Clock;
class Text;

// The no-ads offer of the home screen: every fifth video watched here buys a day without
// interstitials and banners. Shows the progress towards the next day and, once a second,
// the no-ads time left.
class NoAdsDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "NoAdsDialog";
    static constexpr const char* kTitleTextKey = "ads_control_1";
    static constexpr const char* kTipsTextKey = "ads_control_2";
    static constexpr const char* kVideoTipsTextKey = "ads_control_4";
    static constexpr const char* kTimeTitleKey = "ads_control_5";
    // Names the videos needed; every "X" in it becomes the number.
    static constexpr const char* kVideoCountTextKey = "ads_control_6";
    static constexpr const char* kNoVideoTextKey = "ad_1";
    static constexpr float kRefreshSeconds = 1.0f;

    // What tells the time left; AdsFeature sets it (the system clock when unset).
    static const Clock* clock;

    bool isOver = true;  // closed: the time display stops
    float addtime = 0;   // seconds since the last time refresh
    Text* TitleText = nullptr;
    Text* TipsText = nullptr;
    Text* VideoTipsText = nullptr;
    Text* TimeTitle = nullptr;
    Text* TimeText = nullptr;
    Text* VideoCountText1 = nullptr;
    Text* VideoCountText2 = nullptr;
    Button* BtVideo = nullptr;
    Button* BtClose = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;

    void ShowAdsControlPanel();
    void OnClickVideoButton();
    void OnClickCloseButton();
    void RefreshTimeShow();

    // The no-ads time left at now as shown: "0S" once over, else whole hours and the minutes
    // ("23H59M", "0H59M"; any time left counts as hours, so the last minute shows "0H0M").
    static std::string FormatNoAdsTime(const DateTime& noAdsTime, const DateTime& now);

private:
    void RefreshVideoCount();
    void FloatNoVideoTip();
};

}  // namespace manna
