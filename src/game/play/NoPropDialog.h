#pragma once

#include <functional>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Image;
class Text;

// The offer of a rewarded video for a hint or a delete-answer prop the player can neither
// use from stock nor buy. The caller's action runs once the video has paid. While it is
// shown the play screen's countdown stands still.
class NoPropDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "NoPropDialog";
    // Back taps BtClose.
    Button* BackButton() const override { return BtClose; }
    static constexpr int kHintType = 1002;

    Text* TipsText = nullptr;
    Text* FreeText = nullptr;
    Image* ImgProp = nullptr;  // the prop on offer
    Button* BtClose = nullptr;
    Button* BtVideo = nullptr;
    // Runs after a paid video; kept from Show.
    std::function<void()> VideoSuccessEvent;

    void Bind(LayoutBinder& binder);
    void Start();

    // type 1002 offers a hint, any other the delete answer.
    void Show(int type, std::function<void()> VideoEvent);
    void OnClickBtClose();
    void OnClickBtVideo();
    // Also lets the play screen run again.
    void Hide() override;

private:
    void OnVideoPaid();
};

}  // namespace manna
