#pragma once

#include <functional>

#include "game/core/DialogBase.h"

namespace manna {

// (skeleton: the owner of this file replaces it)
class FailDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "FailDialog";
    void Show(int nType);
    void Bind(LayoutBinder& binder) { DialogBase::Bind(binder); }
    void Start() {}
};

}  // namespace manna
