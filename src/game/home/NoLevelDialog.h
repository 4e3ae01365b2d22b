#pragma once

#include <string>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Text;

// Told to a player who has finished every chapter: where to find more of the studio's games.
// Its texts are fixed English.
class NoLevelDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "NoLevelDialog";
    // Back taps BtClose.
    Button* BackButton() const override { return BtClose; }
    static constexpr const char* kTipsText =
        "Congrats! All Level Cleared\xEF\xBC\x81Try More Fun Games Here:";
    static constexpr const char* kGoText = "Go";

    Text* TipsText = nullptr;
    Text* GoText = nullptr;
    Button* BtGo = nullptr;
    Button* BtClose = nullptr;
    // The store listing of another game; the packaged setting by default.
    std::string gameurl;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void OnBtClickGo();
    void OnBtClickClose();
};

}  // namespace manna
