#pragma once

#include "engine/Scheduler.h"
#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Image;
class InfiniteModeScene;
class Text;

// The extra-life offer of an Infinite game, once a game when the last life is lost: a
// rewarded video buys one more life. Skipping, a video that fails or is closed early, and
// five seconds without a choice all lead to the final panel; a skip may first show the
// "lifeinter" interstitial.
class InfiniteAddLifePanel : public DialogBase {
public:
    static constexpr const char* kLayout = "InfiniteAddLifePanel";
    static constexpr float kAutoSkipSeconds = 5.0f;
    static constexpr const char* kInterstitialPlace = "lifeinter";

    Text* TitleText = nullptr;
    Text* SkipText = nullptr;
    Text* GetText = nullptr;
    Button* BtSkip = nullptr;
    Button* BtGet = nullptr;
    Image* ImgCountdown = nullptr;  // empties over the seconds the offer waits for a choice
    // The player has chosen (skip, or a video that was accepted).
    bool isShowAccount = false;

    Button* BackButton() const override { return BtSkip; }

    void Bind(LayoutBinder& binder);
    void Start();

    void ShowAddLifePanel();
    void OnSkipButtonClick();
    void OnGetButtonClick();
    // Also drops the auto-skip.
    void Hide() override;

private:
    // Hides the offer and opens the screen's final panel.
    void ShowAccount();

    CallId m_autoSkip = kNoCall;
};

}  // namespace manna
