#include "game/play/PropButtons.h"

#include "engine/LayoutBinder.h"

namespace manna {

PropButtons* PropButtons::instance = nullptr;
PropButtons::~PropButtons() {
    if (instance == this) {
        instance = nullptr;
    }
}
void PropButtons::Bind(LayoutBinder& binder) {
    (void)binder;
}
void PropButtons::Start() {
    instance = this;
}
void PropButtons::Show(float fDelay) {
    (void)fDelay;
}
void PropButtons::SetTimeInGuide(bool on) {
    (void)on;
}
void PropButtons::SetHitInGuide(bool on) {
    (void)on;
}
void PropButtons::OnClickBtAd() {}
void PropButtons::OnClickBtCollect() {}
void PropButtons::OnClickBtTheme() {}

}  // namespace manna
