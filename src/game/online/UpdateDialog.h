#pragma once

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Text;

// A new version is out. Forced: "Welcome Back", Update and a close button that leaves the
// game, so it cannot be dismissed otherwise; not forced: "Note", Go now and a close button
// that hides it. The update button opens the remote APP_CFG_LINK_DOWNLOAD address (the
// store page) and the dialog stays open. Its texts are fixed English.
class UpdateDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "UpdateDialog";
    static constexpr const char* kForcedTitle = "Welcome Back";
    static constexpr const char* kForcedTips =
        "We have added more challenging puzzles and new features for you. Come on and have a "
        "try!";
    static constexpr const char* kForcedGo = "UPDATE";
    static constexpr const char* kTitle = "Note";
    static constexpr const char* kTips = "The latest version is ready.";
    static constexpr const char* kGo = "GO NOW";

    Text* TextTile = nullptr;
    Text* TextTips = nullptr;
    Text* TextGo = nullptr;
    Button* BtYes = nullptr;
    Button* BtNo = nullptr;
    Button* BtExit = nullptr;

    // Back taps the close button that shows: BtNo, or BtExit on a forced prompt.
    Button* BackButton() const override;
    Button* DefaultButton() const override { return BtYes; }

    void Bind(LayoutBinder& binder);
    void Start();

    void Show(bool bForce);
    bool IsForced() const { return m_bForce; }
    void OnClickBtYes();
    void OnClickBtNo();
    void OnClickBtExit();

private:
    bool m_bForce = false;
};

}  // namespace manna
