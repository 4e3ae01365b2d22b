/*
 * Shows the sign-in days and the task rows, both drawn from FaithManager's state with no copy kept
 * here. Show fills everything and subscribes to FaithTask events, each event redraws the task
 * rows, and Hide ends the subscription. The sign-in part is redrawn separately, by Show and after
 * a tap on its button. The panel pointer has to be set before Show, which hands it to the rows.
 */
#include "game/faith/FaithTaskPanel.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutComponent.h"
#include "engine/Text.h"
#include "game/core/EventKeys.h"
#include "game/core/FaithEventManager.h"
#include "game/core/GameUi.h"
#include "game/faith/FaithManager.h"
#include "game/faith/FaithPanel.h"
#include "game/faith/FaithTaskItem.h"
#include "platform/Log.h"

namespace manna {

void FaithTaskPanel::Bind(LayoutBinder& binder) {
    FaithBasePanel::Bind(binder);
    MANNA_BIND(binder, SignInText);
    MANNA_BIND(binder, SignInButton);
    MANNA_BIND(binder, SignInButtonText);
    // The lists get their full length first because the loop below binds into their elements by
    // index.
    SignInTextList.assign(kDays, nullptr);
    SignInImageList.assign(kDays, nullptr);
    SignInTickList.assign(kDays, nullptr);
    for (int i = 0; i < kDays; ++i) {
        const std::string n = std::to_string(i);
        binder.Bind(SignInTextList[static_cast<size_t>(i)], "DayText" + n);
        binder.Bind(SignInImageList[static_cast<size_t>(i)], "DayImage" + n);
        binder.Bind(SignInTickList[static_cast<size_t>(i)], "DayTick" + n);
    }
    TaskItemList.clear();
    for (int i = 0; i < kRows; ++i) {
        Node* row = nullptr;
        binder.Bind(row, "TaskItem" + std::to_string(i));
        // A row that is missing or fails to attach is left out, so TaskItemList can be shorter
        // than kRows but holds no null.
        if (!row) {
            continue;
        }
        std::string error;
        if (FaithTaskItem* item = AttachLayoutComponent<FaithTaskItem>(*row, error)) {
            TaskItemList.push_back(item);
        } else {
            Log::Error("FaithTaskPanel:Bind", error);
        }
    }
}

void FaithTaskPanel::Start() {
    SignInButton->onClick = [this] { OnClickSignInButton(); };
}

void FaithTaskPanel::Show() {
    SignInText->text = GameUi::TextByKey("faith_task_1");
    SignInButtonText->text = GameUi::TextByKey("faith_signin_1");
    // Must come before RefreshTaskList, whose rows take their icons and button looks from the
    // panel.
    for (FaithTaskItem* item : TaskItemList) {
        item->panel = panel;
    }
    RefreshSignIn();
    RefreshTaskList();
    m_taskSub = FaithEventManager::Subscribe(
        FaithEventEnum::FaithTask,
        EventListener::Bind(this, &FaithTaskPanel::OnFaithTask).OwnedBy(scope.Ref()));
    ShowWithAction();
}

void FaithTaskPanel::Hide() {
    // Cancelled so that a claim no longer redraws the rows of a hidden panel.
    m_taskSub.Cancel();
    FaithBasePanel::Hide();
}

void FaithTaskPanel::OnFaithTask(int key, EventPayload* payload) {
    (void)key;
    (void)payload;
    RefreshTaskList();
}

void FaithTaskPanel::RefreshSignIn() {
    FaithManager& faith = *FaithManager::instance;
    const FaithDataConfig* config = faith.GetFaithDataConfig();
    const int signedDays = faith.SignInIndex();
    for (int i = 0; i < kDays; ++i) {
        const size_t at = static_cast<size_t>(i);
        int reward = config ? config->Task.SignInList[at] : 0;
        SignInTextList[at]->text = "+" + std::to_string(reward);
        // Signed days are counted from the front: with signedDays 3, days 0 to 2 get sprite 1 and
        // a tick, days 3 to 6 get sprite 0 and none.
        bool done = i < signedDays;
        SignInImageList[at]->sprite = kSignInSpriteList[done ? 1 : 0];
        SignInTickList[at]->SetActive(done);
    }
    // Without a config the days read "+0" and sign-in stays disabled.
    EnableSignInButton(config && faith.CanSignIn());
}

void FaithTaskPanel::EnableSignInButton(bool bEnabled) {
    if (panel) {
        if (Image* look = SignInButton->GetNode()->Get<Image>()) {
            look->sprite = panel->ButtonSprite(bEnabled);
        }
    }
    SignInButton->interactable = bEnabled;
}

void FaithTaskPanel::OnClickSignInButton() {
    FaithManager& faith = *FaithManager::instance;
    faith.PlaySound(FaithAudioType::Tap);
    faith.SignIn();
    // OnFaithTask redraws only the task rows, so the day ticks and the sign-in button need this
    // call.
    RefreshSignIn();
    GameUi::LogEvent("tree:daily:signin");
}

void FaithTaskPanel::RefreshTaskList() {
    std::vector<FaithTaskData> rows = FaithManager::instance->GetFaithTaskList();
    // Runs over the row widgets, not the tasks: with 2 tasks and 4 widgets the last two are
    // hidden, and tasks beyond the widgets are not shown.
    for (size_t i = 0; i < TaskItemList.size(); ++i) {
        if (i < rows.size()) {
            TaskItemList[i]->Show(rows[i]);
        } else {
            TaskItemList[i]->Hide();
        }
    }
}

void FaithTaskPanel::OnClickBtClose() {
    FaithManager::instance->PlaySound(FaithAudioType::Tap);
    // Claims made here can change what is left to collect, so the faith screen checks its task
    // status again as part of closing.
    CloseWithAnimation([this] {
        if (panel) {
            panel->CheckTaskStatus();
        }
    });
}

}  // namespace manna
