#pragma once

#include <array>
#include <vector>

#include "game/core/EventListener.h"
#include "game/core/Subscription.h"
#include "game/faith/FaithBasePanel.h"

namespace manna {

class Button;
class FaithPanel;
class FaithTaskItem;
class Image;
class LayoutBinder;
class Text;

// The faith task panel of the faith screen: the seven sign-in days with today's sign-in
// button, and the task rows (online time, chapters, props, the account) with their claim
// buttons. Layout "FaithTaskPanel": DayText0..6, DayImage0..6, SignInButton, TaskItem0..3.
class FaithTaskPanel : public FaithBasePanel {
public:
    static constexpr const char* kLayout = "FaithTaskPanel";
    static constexpr int kDays = 7;
    static constexpr int kRows = 4;
    // Day looks: 0 still to come, 1 signed.
    static constexpr std::array<const char*, 2> kSignInSpriteList = {"shape:card",
                                                                     "shape:panel_dark"};

    Text* SignInText = nullptr;
    std::vector<Text*> SignInTextList;
    std::vector<Image*> SignInImageList;
    std::vector<Node*> SignInTickList;
    Button* SignInButton = nullptr;
    Text* SignInButtonText = nullptr;
    std::vector<FaithTaskItem*> TaskItemList;
    FaithPanel* panel = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void Show();
    void RefreshSignIn();
    void RefreshTaskList();
    void EnableSignInButton(bool bEnabled);
    void OnClickSignInButton();
    void OnClickBtClose() override;
    void Hide() override;

private:
    void OnFaithTask(int key, EventPayload* payload);
    Subscription m_taskSub;
};

}  // namespace manna
