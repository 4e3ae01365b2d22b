#pragma once

#include <string>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Text;

// A message box with one close button.
class TipsDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "TipsDialog";
    // Back and Enter tap BtClose (OK).
    Button* BackButton() const override { return BtClose; }
    Button* DefaultButton() const override { return BtClose; }

    Text* TextTips = nullptr;
    Button* BtClose = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    // Sets the message and opens the dialog.
    void ShowTips(const std::string& sTips);
    void OnClickBtClose();
};

}  // namespace manna
