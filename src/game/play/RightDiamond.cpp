#include "game/play/RightDiamond.h"

#include "engine/LayoutBinder.h"

namespace manna {

RightDiamond* RightDiamond::instance = nullptr;
RightDiamond::~RightDiamond() {
    if (instance == this) {
        instance = nullptr;
    }
}
void RightDiamond::Bind(LayoutBinder& binder) {
    (void)binder;
}
void RightDiamond::Start() {
    instance = this;
}
void RightDiamond::Show(Vec2 world) {
    (void)world;
}
void RightDiamond::ShowFaith(Vec2 world) {
    (void)world;
}

}  // namespace manna
