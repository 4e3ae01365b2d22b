#pragma once

#include <string>
#include <vector>

#include "game/core/DialogBase.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class InputField;
class Node;
class Text;

// The profile panel of the home screen: the nickname field and the avatar grid. Confirm
// stores a new name (unless a rival has it) and the chosen avatar (unless it stays locked).
class GamePlayerPanel : public DialogBase {
public:
    static constexpr const char* kLayout = "GamePlayerPanel";
    static constexpr int kAvatarCount = 12;
    static constexpr const char* kTitleKey = "profile_1";
    static constexpr const char* kNameTitleKey = "profile_2";
    static constexpr const char* kAvatarTitleKey = "profile_3";
    static constexpr const char* kConfirmKey = "profile_4";
    static constexpr const char* kChapterTipKey = "collect_6";
    static constexpr const char* kNameTakenTip = "The name appears, please try again!";

    Button* BackButton() const override { return BtClose; }
    Button* DefaultButton() const override { return BtConfirm; }
    bool ShowsBalance() const override { return true; }

    Text* TitleText = nullptr;
    Text* NameTitle = nullptr;
    Text* AvatarTitle = nullptr;
    Text* ConfirmText = nullptr;
    InputField* NameInput = nullptr;
    Button* BtConfirm = nullptr;
    Button* BtClose = nullptr;
    std::vector<Node*> AvatarIcons;  // AvatarIcon1 .. AvatarIcon12
    // Redraws the home screen's avatar and name; null: nothing to redraw.
    std::function<void()> initAvatarInfo;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void Hide() override;
    void OnClickConfirm();
    void OnClickClose();
    // Event 401: avatar id (payload) becomes the selected one.
    void ClickAvatorIconEvent(int key, EventPayload* param);

    int SelectedAvatar() const { return m_nSelected; }

private:
    void InitIcon(int id);
    void SetSelect(int id, bool isSelected);
    void OnClickAvatorIcon(int id);
    void FloatTip(const std::string& text);
    void Close();

    int m_nSelected = 1;
    Subscription m_avatarSub;
};

}  // namespace manna
