#include "game/play/GameHead.h"

#include "engine/LayoutBinder.h"

namespace manna {

GameHead* GameHead::instance = nullptr;
GameHead::~GameHead() {
    if (instance == this) {
        instance = nullptr;
    }
    if (HeaderView::current == this) {
        HeaderView::current = nullptr;
    }
}
void GameHead::Bind(LayoutBinder& binder) {
    (void)binder;
}
void GameHead::Start() {
    instance = this;
}
void GameHead::Init() {}
void GameHead::Show() {}
void GameHead::Hide() {}
void GameHead::SetLevel() {}
void GameHead::SetParticleState(bool on) {
    (void)on;
}
void GameHead::OnClickBtSetting() {}

}  // namespace manna
