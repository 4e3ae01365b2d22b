#pragma once

#include <functional>

#include "game/core/DialogBase.h"

namespace manna {

// (skeleton: the owner of this file replaces it)
class NoPropDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "NoPropDialog";
    void Show(int type, std::function<void()> VideoEvent);
    void Bind(LayoutBinder& binder) { DialogBase::Bind(binder); }
    void Start() {}
};

}  // namespace manna
