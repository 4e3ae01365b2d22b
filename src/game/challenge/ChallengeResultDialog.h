#pragma once

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class LayoutBinder;
class Text;

// The end of a Challenge game: its score, right and wrong answers; OK goes home (through the
// "challenge" interstitial) to the Challenge dialog. The rank line stays hidden until the
// rankings exist.
class ChallengeResultDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "ChallengeResultDialog";

    Text* TextTitle = nullptr;
    Text* TextScore = nullptr;
    Text* TextRank = nullptr;
    Text* TextRight = nullptr;
    Text* TextWrong = nullptr;
    Text* ConfirmText = nullptr;
    Button* BtConfirm = nullptr;

    // Back and Enter both close it: the game is over either way.
    Button* BackButton() const override { return BtConfirm; }
    Button* DefaultButton() const override { return BtConfirm; }

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void OnClickClose();
};

}  // namespace manna
