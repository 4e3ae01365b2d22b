#pragma once

#include <array>

#include "game/core/DialogBase.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class AchievementLine;
class AchievementPanel;
class Button;
class Image;
class Text;

// The achievements of the home screen: the player's name, avatar and level over three rows
// of three achievements; a tapped achievement opens its detail panel (event 400), and a
// changed profile (event 402) redraws the name and avatar.
class AchievementDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "AchievementDialog";
    static constexpr int kTitleTextId = 74;
    static constexpr int kAchievementTextId = 75;
    static constexpr int kLevelTextId = 0;
    static constexpr int kLines = 3;

    Button* BackButton() const override { return BtClose; }
    bool ShowsBalance() const override { return true; }

    Text* TitleText = nullptr;
    Text* AchievementText = nullptr;
    Text* NameText = nullptr;
    Image* HeadIcon = nullptr;
    Text* LevelText = nullptr;
    Button* BtModify = nullptr;
    Button* BtClose = nullptr;
    std::array<AchievementLine*, kLines> Lines{};  // AchievementLine0 .. 2

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void Hide() override;
    void OnClickClose();
    // Opens the profile panel over the dialog to change the name and avatar.
    void OnClickModify();
    // Event 400: the detail panel of achievement id (payload); event 402: the profile changed.
    void OnClickAchievementItem(int key, EventPayload* param);

    // The detail panel, made over the dialog when first needed; null when it cannot be built.
    AchievementPanel* Panel();

private:
    void ShowPlayer();

    Subscription m_itemSub;
    Subscription m_playerSub;
};

}  // namespace manna
