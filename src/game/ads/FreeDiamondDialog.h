#pragma once

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class GoldFly;
class Text;

// The free-diamond offer of the chapter prop bar: a video pays 50 diamonds, and the ticked
// option (the default) lets later videos of the prop bar play without this dialog. Pauses
// the play screen's countdown while shown.
class FreeDiamondDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "FreeDiamondDialog";
    // Back taps BtClose.
    Button* BackButton() const override { return BtClose; }
    bool ShowsBalance() const override { return true; }
    static constexpr int kVideoDiamonds = 50;
    static constexpr const char* kNoShowTextKey = "rewardvideo_6";
    static constexpr const char* kWatchTextKey = "rewardvideo_5";

    Node* ChooseObject = nullptr;  // the check mark of "don't show again"
    bool ChooseShow = true;        // the option is ticked
    bool isClick = false;          // a video request is in progress
    Text* NoShowTipsText = nullptr;
    Text* WatchVideoText = nullptr;
    Text* TextRewardCount = nullptr;  // "x50": what the video pays
    GoldFly* DiamondFly = nullptr;
    Node* DiamondImage = nullptr;
    Button* BtVideo = nullptr;
    Button* BtNoShow = nullptr;
    Button* BtClose = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void OnVideoButtonClick();
    void OnNoShowButtonClick();
    void OnCloseButtonClick();
    // Also resumes the play screen.
    void Hide() override;

private:
    void OnVideoPaid();
};

}  // namespace manna
