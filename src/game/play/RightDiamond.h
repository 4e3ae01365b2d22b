#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/TweenSystem.h"

namespace manna {

class GoldFly;
class Image;
class LayoutBinder;
class Node;
class Text;

// The rewards of a right answer on the chapter screen: 2 diamonds, paid at once, with a "+2"
// that rises from the answer and diamonds that fly into the header; and the faith of one
// answer, an icon with its value that flies into the faith button. Layout "RightDiamond":
// a full-canvas layer above the answers and below the dialogs, holding DiamondLabel (with the
// label group Container), the fly GoldFly and the faith icon FaithObject with TextFaith.
class RightDiamond : public Behaviour {
public:
    static constexpr const char* kLayout = "RightDiamond";
    static constexpr int kRightDiamonds = 2;
    // Where the diamonds land: the header's icon.
    static constexpr const char* kHeaderDiamondPath = "Canvas/GameHead/Container/BtDiamond/Diamond";
    static constexpr const char* kFallbackFaithSprite = "tree/fruit.svg";

    Node* DiamondLabel = nullptr;  // placed at the answer
    Node* Container = nullptr;     // the "+2" group, rising and fading inside DiamondLabel
    Text* TextAdd = nullptr;
    GoldFly* m_goldFly = nullptr;
    Node* m_faithObject = nullptr;
    Image* ImgFaith = nullptr;
    Text* TextFaith = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    // At a world position (world units).
    void Show(Vec2 world);
    void ShowFaith(Vec2 world);

private:
    // The header's diamond icon of this scene; null when the screen has none.
    Node* HeaderDiamond();

    TweenId m_labelId = kNoTween;
    TweenId m_faithId = kNoTween;
};

}  // namespace manna
