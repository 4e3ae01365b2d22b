#pragma once

#include "game/core/DialogBase.h"

namespace manna {

class Button;

// "Leave the game?" with Yes (ends the application) and No (closes the prompt).
class QuitDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "QuitDialog";
    // Back taps BtNo.
    Button* BackButton() const override { return BtNo; }

    Button* BtYes = nullptr;
    Button* BtNo = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void OnClickBtYes();
    void OnClickBtNo();
};

}  // namespace manna
