#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/TweenSystem.h"
#include "game/faith/FaithType.h"

namespace manna {

class Button;
class FaithPanel;
class Image;
class LayoutBinder;
class Text;

// One pop of the faith screen: a floating bubble with its faith. A tap collects it: the pop
// goes, its slot is cleared and its faith flies into the tree. Layout "FaithObject".
class FaithObject : public Behaviour {
public:
    static constexpr const char* kLayout = "FaithObject";
    static constexpr float kFloatDistance = 10.0f;  // design pixels down and back
    static constexpr float kFloatSeconds = 2.0f;

    Button* PopButton = nullptr;
    Image* FaithImage = nullptr;
    Text* NumberText = nullptr;
    Text* FaithText = nullptr;
    FaithPanel* panel = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show(int num, FaithType faithType);
    void Hide();
    void OnClick();
    // Starts (bPaused false) or stops the endless float; stopping puts the pop back.
    void PlayShowEffect(bool bPaused);

    int Number() const { return _faithNumber; }
    FaithType Type() const { return _faithType; }

private:
    int _faithNumber = 0;
    FaithType _faithType = FaithType::Level;
    Vec2 m_localPosition;
    bool m_bPositionKept = false;
    TweenId m_floatSequence = kNoTween;
};

}  // namespace manna
