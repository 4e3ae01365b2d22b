#include "game/play/TimeCount.h"

#include "engine/LayoutBinder.h"

namespace manna {

TimeCount* TimeCount::instance = nullptr;
TimeCount::~TimeCount() {
    if (instance == this) {
        instance = nullptr;
    }
}
void TimeCount::Bind(LayoutBinder& binder) {
    (void)binder;
}
void TimeCount::Start() {
    instance = this;
}
void TimeCount::Show(float delay) {
    (void)delay;
}
void TimeCount::AddTime(std::function<void()> end) {
    (void)end;
}
bool TimeCount::ConsumePropTime() {
    return false;
}
void TimeCount::SetInGuide(bool on) {
    (void)on;
}

}  // namespace manna
