#pragma once

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace manna {

class LayoutBinder;

// (skeleton: the owner of this file replaces it)
class RightDiamond : public Behaviour {
public:
    static constexpr const char* kLayout = "RightDiamond";
    static constexpr int kRightDiamonds = 2;
    static RightDiamond* instance;

    ~RightDiamond() override;
    void Bind(LayoutBinder& binder);
    void Start();

    // At a world position (world units).
    void Show(Vec2 world);
    void ShowFaith(Vec2 world);
};

}  // namespace manna
