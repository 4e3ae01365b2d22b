#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/TweenSystem.h"

namespace manna {

class BtProp;
class Button;
class LayoutBinder;
class Node;
class Particles;
class Text;

// The prop bar of the chapter screen: hint and delete (extra time stays hidden here), the
// free-diamond video, the theme button, the collection button (hidden until its dialog exists) and
// the faith button, the target of the faith reward. Layout "PropButtons".
class PropButtons : public Behaviour {
public:
    static constexpr const char* kLayout = "PropButtons";
    // How far right of their places the buttons start when they slide in, design pixels.
    static constexpr float kSlideOffset = 100.0f;
    static constexpr float kFaithSlideOffset = 135.0f;
    static constexpr float kSlideSeconds = 0.25f;
    // Diamonds of the bar's video, paid through the reward dialog.
    static constexpr int kVideoDiamonds = 50;

    BtProp* BtPropTime = nullptr;
    BtProp* BtPropHint = nullptr;
    BtProp* BtPropDelete = nullptr;
    Button* BtAd = nullptr;
    Button* BtTheme = nullptr;
    Button* BtCollect = nullptr;
    Node* FaithButtom = nullptr;    // the faith button's slot
    Button* FaithButton = nullptr;  // not interactable until the faith tree exists
    Text* AdFreeText = nullptr;
    Particles* AdParticle = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    // Slides the buttons in from the right, starting after fDelay.
    void Show(float fDelay);
    void SetTimeInGuide(bool on);
    void SetHitInGuide(bool on);
    void OnClickBtAd();
    void OnClickBtCollect();
    // Shows the collection button, which then opens what open opens.
    void ShowCollect(std::function<void()> open);
    void OnClickBtTheme();

private:
    void OnAdVideoPaid();
    static void SendPlayPause(int value);

    struct Slide {
        Node* node = nullptr;
        Vec2 home;
        float offset = 0;
    };
    Slide m_slides[7];
    TweenId m_slideId = kNoTween;
    std::function<void()> m_openCollect;
};

}  // namespace manna
