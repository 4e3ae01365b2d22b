#pragma once

#include <functional>

#include "game/core/DialogBase.h"

namespace manna {

// (skeleton: the owner of this file replaces it)
class RecoveryDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "RecoveryDialog";
    void Show();
    void Bind(LayoutBinder& binder) { DialogBase::Bind(binder); }
    void Start() {}
};

}  // namespace manna
