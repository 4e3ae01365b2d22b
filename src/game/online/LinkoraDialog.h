#pragma once

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class Text;

// The social-login dialog: in gift mode (FirstLogin) it offers 500 diamonds for logging in
// with the social network; the other part (Overwrite) only invites to log in. Log in closes it
// at once and starts the login, whose result SocialGift shows.
class LinkoraDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "LinkoraDialog";
    // Back taps BtClose, Enter BtLogin.
    Button* BackButton() const override { return BtClose; }
    Button* DefaultButton() const override { return BtLogin; }

    Node* FirstLogin = nullptr;
    Node* Overwrite = nullptr;
    Text* TitleText = nullptr;
    Text* GiftText = nullptr;
    Text* OverwriteText = nullptr;
    Text* LoginText = nullptr;
    Button* BtLogin = nullptr;
    Button* BtClose = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show(bool bFirst);
    void OnClickBtLogin();
    void OnClickBtClose();
};

}  // namespace manna
