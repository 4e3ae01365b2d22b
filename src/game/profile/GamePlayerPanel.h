#pragma once

#include <string>
#include <vector>

#include "game/core/DialogBase.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class AnimationPlayer;
class Button;
class Image;
class InputField;
class Node;
class Text;

// The profile panel of the home screen: the nickname field and the avatar grid. Confirm
// stores a new name (unless a rival has it) and the chosen avatar (unless it stays locked).
class GamePlayerPanel : public DialogBase {
public:
    static constexpr const char* kLayout = "GamePlayerPanel";
    static constexpr int kAvatarCount = 12;
    static constexpr int kTitleTextId = 76;
    static constexpr int kNameTitleTextId = 77;
    static constexpr int kAvatarTitleTextId = 78;
    static constexpr int kConfirmTextId = 79;
    // The dice: its roll clip, played faster than drawn, and when the new face and name show.
    static constexpr const char* kDiceClip = "shaizi2";
    static constexpr float kDiceSpeed = 1.3f;
    static constexpr float kRollSeconds = 1.76f;
    static constexpr const char* kChapterTipKey = "collect_6";
    static constexpr const char* kChapterBadgeKey = "collect_2";  // "Chapter "
    static constexpr const char* kNameTakenTip = "The name appears, please try again!";

    Button* BackButton() const override { return BtClose; }
    Button* DefaultButton() const override { return BtConfirm; }
    bool ShowsBalance() const override { return true; }

    Text* TitleText = nullptr;
    Text* NameTitle = nullptr;
    Text* AvatarTitle = nullptr;
    Text* ConfirmText = nullptr;
    InputField* NameInput = nullptr;
    Button* BtNameRandom = nullptr;
    Image* ImgDice = nullptr;
    AnimationPlayer* DiceAnimation = nullptr;
    // The dice faces, 1 to 6.
    std::vector<std::string> RandomSprites;
    Button* BtConfirm = nullptr;
    Button* BtClose = nullptr;
    std::vector<Node*> AvatarIcons;  // AvatarIcon1 .. AvatarIcon12
    // Redraws the home screen's avatar and name; null: nothing to redraw.
    std::function<void()> initAvatarInfo;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void Hide() override;
    // The dice: a random name, from the boy and the girl lists in turn (a boy's first).
    void OnClickNameRandom();
    bool IsRolling() const { return m_bRolling; }
    void OnClickConfirm();
    void OnClickClose();
    // Event 401: avatar id (payload) becomes the selected one.
    void ClickAvatorIconEvent(int key, EventPayload* param);

    int SelectedAvatar() const { return m_nSelected; }

private:
    void InitIcon(int id);
    // Puts the listed icons into the grid's places in order, so a hidden one leaves no gap.
    void PackGrid();
    // Shows dice face (0-based).
    void ShowDiceFace(int face);
    // The next random name; empty when the lists are.
    std::string NextRandomName();
    void SetSelect(int id, bool isSelected);
    void OnClickAvatorIcon(int id);
    void FloatTip(const std::string& text);
    void Close();

    int m_nSelected = 1;
    int m_nDiceFace = 0;
    bool m_bRolling = false;
    bool m_bBoyNext = true;  // for the panel's lifetime: its first roll draws a boy's name
    std::vector<Vec2> m_gridSlots;
    ActionScope m_rollScope;  // the pending end of a roll
    Subscription m_avatarSub;
};

}  // namespace manna
