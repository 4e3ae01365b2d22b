#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/TweenSystem.h"
#include "game/core/DialogBase.h"
#include "game/core/GoodsInfo.h"
#include "game/rewards/LuckyWheelManager.h"
#include "game/rewards/WheelState.h"

namespace manna {

class AnimationPlayer;
class Button;
class GoldFly;
class Image;
class Text;

// The lucky wheel of the home screen: six prize segments, the landing one decided before the
// wheel turns. The first spin of a player is free; later spins cost a watched video (not
// offered once today's video spins are used up) or kSpinDiamonds. After the wheel stops the
// prize is shown and collected, and the wheel is laid out anew.
class LuckyWheelDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "LuckyWheelDialog";
    // Back taps CloseButton.
    Button* BackButton() const override { return CloseButton; }
    // Enter collects the prize once the wheel has stopped on it.
    Button* DefaultButton() const override { return CollectButton; }
    // Spins paid with diamonds and diamond prizes show on the head bar's counter.
    bool ShowsBalance() const override { return true; }
    static constexpr int kSpinDiamonds = 50;
    static constexpr int kSegmentCount = LuckyWheelManager::kSegmentCount;
    static constexpr float kSegmentDegrees = 60.0f;
    // The wheel's rotation at rest: segment 0 under the pointer.
    static constexpr float kRestRotation = 30.0f;
    static constexpr float kSpinDelay = 0.5f;
    static constexpr float kTurnSeconds = 6.0f;
    // From the start of the turn to the prize lights, and from there to the prize display.
    static constexpr float kLightsAfter = 6.01f;
    static constexpr float kPrizeAfter = 1.01f;
    // The prize image sits this far above the prize display's centre.
    static constexpr float kPrizeImageLift = 30.0f;
    // Full turns: one more than a draw from kMinTurns to kMaxTurns.
    static constexpr int kMinTurns = 15;
    static constexpr int kMaxTurns = 18;
    static constexpr const char* kTitleKey = "wheel_2";
    static constexpr const char* kCollectKey = "wheel_3";
    static constexpr const char* kFreeKey = "free";
    static constexpr const char* kSpinKey = "spin";
    // What the prize is (and, for extra time, where it is used), by the goods it pays.
    static constexpr const char* kDiamondNameKey = "wheel_4";
    static constexpr const char* kHintNameKey = "wheel_5";
    static constexpr const char* kDeleteNameKey = "wheel_6";
    static constexpr const char* kTimeNameKey = "wheel_7";
    // The blinking clip of LightImage.
    static constexpr const char* kLightClip = "blink";

    Text* TitleText = nullptr;
    Button* CloseButton = nullptr;
    Node* WheeelPart = nullptr;                       // the rotating wheel
    std::array<Image*, kSegmentCount> GoodsImages{};  // nodes GoodsImage0 .. GoodsImage5
    std::array<Text*, kSegmentCount> CountTexts{};    // nodes CountText0 .. CountText5
    // Segment images by GetGoodsIndex: 0 diamonds, 1 extra time, 2 hint.
    std::vector<std::string> GoodsSprites;
    Image* LightImage = nullptr;  // the rim lights, blinking while idle and turning
    std::string AllLightSprite = "wheel/lights_all.svg";
    Node* GoodsLightObject = nullptr;  // the glow over the landing segment
    Node* WheelGiftPart = nullptr;     // the prize display
    Image* WheelGoodsImage = nullptr;
    Text* WheelCountText = nullptr;
    Text* WheelGoodsName = nullptr;  // names the prize under the display
    GoldFly* DiamondFly = nullptr;
    Button* CollectButton = nullptr;
    Text* CollectText = nullptr;
    Button* FreeButton = nullptr;  // the first free spin, then a spin for a video
    Text* FreeText = nullptr;
    Node* ImgVideo = nullptr;      // the video mark of FreeButton, hidden for the free spin
    Button* SpinButton = nullptr;  // a spin for diamonds
    Text* SpinText = nullptr;
    Text* SpinPriceText = nullptr;

    bool isAddDrop = false;      // the current prize was granted
    bool isHaveDiamond = false;  // the granted prize was diamonds
    GoodsInfo CurrentGoods;
    int TrunIndex = 0;  // the landing segment
    bool m_bAuto = false;

    // Set by the home screen; either may be empty. refreshHomeButton redraws its wheel
    // button's markers; onAutoClosed runs when a wheel that opened by itself is closed.
    std::function<void()> refreshHomeButton;
    std::function<void()> onAutoClosed;

    void Bind(LayoutBinder& binder);
    void Start();

    // Lays the wheel out anew and, unless bShow (already shown), opens the dialog. bAuto: the
    // home screen opened it by itself. state is kept for the callers; it changes nothing.
    void Show(WheelState state, bool bShow, bool bAuto);

    void OnClickVideoButton();
    void OnClickDiamondButton();
    void OnClickCollectButton();
    void OnClickCloseButton();

    // Turns the wheel so that segment index stops under the pointer, then shows the prize.
    void StartTurnWheel(int index);
    // Grants the prize once and lays the wheel out again.
    void HidePanelEvent();
    void AddDrop(const GoodsInfo& info);
    // The end of a spin: the prize display and the collect and close buttons.
    void LazyShow();
    // Segment image index of a goods id: 2001 -> 0, 1001 -> 1, 1002 -> 2; -1 for others.
    static int GetGoodsIndex(int id);

    bool IsSpinning() const { return m_bSpinning; }
    // The segment entries of the current layout.
    const std::vector<GoodsInfo>& Segments() const { return m_segments; }

private:
    // Hides the dialog; a wheel that opened by itself then runs onAutoClosed.
    void Close();
    // The stop of the wheel: the reward sound, the landing glow and every rim light on.
    void ShowPrizeLights();
    void SetSpinButtonsShown(bool shown);
    // The video button: the video mark after the free spin, greyed once video spins are over.
    void RefreshVideoButton();
    void Relayout(bool refreshHeader);
    void RefreshHome();
    // Image and name of a prize as it is paid (extra time may pay as deletes).
    std::string SpriteFor(int goodsId) const;
    static std::string NameFor(int goodsId);

    std::vector<GoodsInfo> m_segments;
    AnimationPlayer* m_lights = nullptr;
    TweenId m_spinId = kNoTween;
    bool m_bSpinning = false;
    bool m_bPrizeShown = false;
    float m_fFreeTextX = 0;  // FreeText's place beside the video mark  // the wheel stopped and its
                             // prize waits to be collected
};

}  // namespace manna
