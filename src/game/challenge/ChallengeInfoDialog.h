#pragma once

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class LayoutBinder;
class ScrollView;
class Text;

// The Challenge rules, opened from the Challenge dialog: a scrolling text fixed in the
// layout. Scrolling waits until the panel has popped in.
class ChallengeInfoDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "ChallengeInfoDialog";

    Text* TextTitle = nullptr;
    Text* TextRank = nullptr;
    manna::ScrollView* ScrollView = nullptr;
    Button* BtClose = nullptr;

    Button* BackButton() const override { return BtClose; }
    Button* DefaultButton() const override { return BtClose; }

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    // Closes it and tells the Challenge dialog (its effects show again).
    void OnClickClose();
};

}  // namespace manna
