#pragma once

#include <string>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Text;

// Told to a player who has finished every chapter: where to find more of the studio's games.
class NoLevelDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "NoLevelDialog";
    // Back taps BtClose.
    Button* BackButton() const override { return BtClose; }
    static constexpr const char* kTitleKey = "nolevel_1";
    static constexpr const char* kTipsKey = "nolevel_2";
    static constexpr const char* kGoKey = "nolevel_3";

    Text* TitleText = nullptr;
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
