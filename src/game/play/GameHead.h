#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/TweenSystem.h"
#include "game/core/HeaderView.h"

namespace manna {

class Button;
class LayoutBinder;
class Node;
class Particles;
class Text;

// The head bar of a play screen: settings on the left, the level in the middle and the
// diamond balance on the right (tapping it offers diamonds for a video). It slides in from
// above the screen. Layout "GameHead": Container holds BtSetting, TextLevel and BtDiamond
// with its icon Diamond, TextDiamond and Particle.
class GameHead : public Behaviour, public HeaderView {
public:
    static constexpr const char* kLayout = "GameHead";
    // How far above its place the bar waits off screen, design pixels.
    static constexpr float kSlideDistance = 120.0f;
    static constexpr float kSlideSeconds = 0.5f;

    Node* Container = nullptr;
    Text* TextDiamond = nullptr;
    Text* TextLevel = nullptr;
    Button* BtSetting = nullptr;
    Button* BtDiamond = nullptr;
    Node* Diamond = nullptr;  // the icon the diamond flies end on
    Particles* Particle = nullptr;

    // What the settings button does on this screen (the pause menu; Back in a Challenge
    // game); none = the button does nothing.
    std::function<void()> openSettings;
    // The analytics event of the settings button; the chapter screen's by default, the other
    // screens set their own.
    std::string settingEventName = "level:click:pause";

    void Bind(LayoutBinder& binder);
    void Start();

    // Shows the balance and tells the screen that props and diamonds changed.
    void Init();
    void Show();
    void Hide();
    // "Level N" of the current level (not in the Challenge).
    void SetLevel();
    // "Level N" of the first question of the current level (its display number); none while
    // that question is not in the loaded content.
    static std::optional<std::string> CurrentLevelText();
    void SetParticleState(bool on) override;
    void Refresh() override { Init(); }
    Node* DiamondTarget() const override { return Diamond; }
    void RaiseBalance(int drawOrder) override;
    void OnClickBtSetting();
    // Esc on a play screen: Back on the top dialog, or with none open the head bar's
    // settings button (the pause menu; Back in a Challenge game). False when the screen has
    // neither.
    static bool Escape(Node& screenRoot);
    void OnClickBtDiamond();

private:
    void Slide(float y, bool enableAtEnd);
    void SetButtonsEnabled(bool on);

    float m_fHomeY = 0;
    TweenId m_slideId = kNoTween;
    bool m_bBalanceRaised = false;
};

}  // namespace manna
