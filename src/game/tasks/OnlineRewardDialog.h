#pragma once

#include <vector>

#include "game/core/DialogBase.h"

namespace manna {

class Button;
class GoldFly;
class Node;
class OnlineRewardCtrl;
class Text;

// The online-reward dialog: today's online time and one row per step, collected, ready to
// collect, or still to come. Updates every second while it shows.
class OnlineRewardDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "OnlineRewardDialog";
    static constexpr float kRowStep = 112.0f;

    Button* BackButton() const override { return BtClose; }
    bool ShowsBalance() const override { return true; }

    Text* TitleText = nullptr;
    Text* CurrentTimeTipsText = nullptr;
    Node* OnlineRewardsView = nullptr;
    Node* Content = nullptr;
    Button* BtClose = nullptr;
    GoldFly* DiamondFly = nullptr;
    std::vector<OnlineRewardCtrl*> AllOnlineRewards;

    // The screen's dialog, found or made under sceneRoot, and shown.
    static OnlineRewardDialog* ShowOn(Node& sceneRoot);

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void RefreshOnlineTime();
    void OnCloseButtonClick();

private:
    void MakeRows();
    int m_nOpening = 0;
};

}  // namespace manna
