#pragma once

#include <string>

#include "game/core/DialogBase.h"
#include "platform/DateTime.h"

namespace manna {

class Button;
class Text;

// The no-ads offer of the home screen: every fifth video watched here buys a day without
// interstitials and banners. Shows the progress towards the next day and, once a second,
// the no-ads time left.
class NoAdsDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "NoAdsDialog";
    // Back taps BtClose.
    Button* BackButton() const override { return BtClose; }
    static constexpr const char* kTitleTextKey = "ads_control_1";
    static constexpr const char* kTipsTextKey = "ads_control_2";
    static constexpr const char* kVideoTipsTextKey = "ads_control_4";
    static constexpr const char* kTimeTitleKey = "ads_control_5";
    // Names the videos needed; every "X" in it becomes the number.
    static constexpr const char* kVideoCountTextKey = "ads_control_6";
    static constexpr const char* kNoVideoTextKey = "ad_1";
    // The time display when no no-ads time runs.
    static constexpr const char* kNoTimeTextKey = "ads_control_7";
    static constexpr float kRefreshSeconds = 1.0f;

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

    // The no-ads time left at now as shown, in its two largest units: "23H59M", "59M30S",
    // "30S"; empty when none is left (the dialog then says so in words).
    static std::string FormatNoAdsTime(const DateTime& noAdsTime, const DateTime& now);

private:
    void RefreshVideoCount();
    void FloatNoVideoTip();
};

}  // namespace manna
