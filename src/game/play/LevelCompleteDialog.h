#pragma once

#include <functional>

#include "game/core/DialogBase.h"

namespace manna {

// (skeleton: the owner of this file replaces it)
class LevelCompleteDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "LevelCompleteDialog";
    void Show(bool bNext);
    void Bind(LayoutBinder& binder) { DialogBase::Bind(binder); }
    void Start() {}
};

}  // namespace manna
