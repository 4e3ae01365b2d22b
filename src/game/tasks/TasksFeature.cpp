/*
 * Creates the task and online-time managers and ties them to the home screen, the play screen and
 * the dialog openers. Register makes both managers first, then installs callbacks that run later;
 * these look the managers up again through their static instance pointers on each run, so a
 * missing or disabled manager just leaves its buttons out. The callbacks build their layouts on
 * demand through PlaceOnce, which lets them run repeatedly on the same screen without adding
 * duplicates. Teardown removes the wheel hook and the play entries.
 */
#include "game/tasks/TasksFeature.h"

#include <string>
#include <utility>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/LayoutComponent.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ScreenContext.h"
#include "game/core/CoreDialogs.h"
#include "game/core/FeatureContext.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/core/SdkManager.h"
#include "game/play/PlayEntries.h"
#include "game/rewards/RewardsFeature.h"
#include "game/tasks/OnlineButton.h"
#include "game/tasks/OnlineManager.h"
#include "game/tasks/OnlineRewardCtrl.h"
#include "game/tasks/OnlineRewardDialog.h"
#include "game/tasks/TaskDialog.h"
#include "game/tasks/TaskGiftPanel.h"
#include "game/tasks/TaskIcon.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/TaskView.h"
#include "platform/Log.h"

namespace manna {

namespace {

// Builds a template under parent (once), handing it the parent's screen; null (logged) on
// a load error.
Node* PlaceOnce(Node& parent, const char* layout) {
    // The layout name doubles as the node name here, so a second call finds the first one's node
    // only if the built root carries that name.
    if (Node* placed = parent.Find(layout)) {
        return placed;
    }
    LayoutLoader::Result built = LayoutLoader::instance->Instantiate(layout);
    if (!built) {
        Log::Error("TasksFeature:Place", built.error);
        return nullptr;
    }
    Node& added = parent.AddChild(std::move(built.root));
    // A parent outside any screen is no error: the node is still added and returned, just not
    // adopted.
    if (ScreenContext* screen = ScreenContext::Of(parent)) {
        screen->Adopt(added);
    }
    return &added;
}

// The play screen's buttons are small and go without their labels.
void HideLabel(Node* button, const char* label) {
    // Null is accepted so that callers can pass on PlaceOnce's result unchecked; a missing label
    // is ignored too.
    if (Node* text = button ? button->Find(label) : nullptr) {
        text->SetActive(false);
    }
}

// Tests the pointer before calling Enabled(), so a callback that finds no manager treats the
// feature as off.
bool TasksOn() {
    return TaskManager::Instance && TaskManager::Instance->Enabled();
}

bool OnlineOn() {
    return OnlineManager::instance && OnlineManager::instance->Enabled();
}

}  // namespace

void TasksFeature::Register(FeatureContext& context) {
    auto& tasks = context.Make<TaskManager>(context.store, context.clock, context.random,
                                            context.Find<SdkManager>(),
                                            TaskConfig::Load(context.options.assetsDir / "config"));
    context.Make<OnlineManager>(
        context.store, context.clock,
        OnlineConfig::Load(context.options.assetsDir / "config" / "OnlineConfig.json"));
    RegisterLayoutComponents();
    RegisterOpeners();
    RegisterHomeEntries();
    RegisterPlayEntries();
    // Stays empty except during the login check below, the one moment when a home root is at hand.
    tasks.openHomeDialog = nullptr;
    // Lends the manager an opener for the length of one check. The lambda holds homeRoot by
    // reference, so it is cleared right after the call; left in place, it could be run after that
    // screen is gone.
    RewardsFeature::afterAutoWheel = [](Node& homeRoot) {
        if (!TasksOn()) {
            return;
        }
        TaskManager& manager = *TaskManager::Instance;
        manager.openHomeDialog = [&homeRoot] { TaskDialog::ShowOn(homeRoot); };
        manager.CheckIfOpenAfterLogin();
        manager.openHomeDialog = nullptr;
    };
    // Both hooks are static and would otherwise stay installed after this context is torn down.
    context.AtTeardown([] {
        RewardsFeature::afterAutoWheel = nullptr;
        PlayEntries::Clear();
    });
}

// The play and home entries fetch TaskIcon and OnlineButton from placed nodes with Get, which
// relies on these types being known when the layouts are built.
void TasksFeature::RegisterLayoutComponents() {
    RegisterLayoutComponent<TaskIcon>();
    RegisterLayoutComponent<TaskView>();
    RegisterLayoutComponent<OnlineRewardCtrl>();
    RegisterLayoutComponent<OnlineButton>();
}

void TasksFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpenerWithoutArguments<TaskDialog>(
        [](TaskDialog& dialog) { dialog.Show(); });
    CoreDialogs::RegisterOpenerWithoutArguments<TaskGiftPanel>(
        [](TaskGiftPanel& dialog) { dialog.Show(); });
    CoreDialogs::RegisterOpenerWithoutArguments<OnlineRewardDialog>(
        [](OnlineRewardDialog& dialog) { dialog.Show(); });
}

void TasksFeature::RegisterHomeEntries() {
    HomeEntries::Entry task;
    task.button = kTaskButton;
    task.shown = [] { return TasksOn(); };
    task.refresh = [](Node& button) { PlaceOnce(button, TaskIcon::kLayout); };
    // Forwards the tap to the icon that refresh placed; if that placement failed, the tap does
    // nothing.
    task.open = [](const HomeEntries::Screen& screen) {
        if (Node* icon = screen.root.Find(TaskIcon::kLayout)) {
            if (TaskIcon* controller = icon->Get<TaskIcon>()) {
                controller->OnClickIconButton();
            }
        }
    };
    HomeEntries::Register(std::move(task));

    HomeEntries::Entry online;
    online.button = kOnlineButton;
    online.shown = [] { return OnlineOn(); };
    online.refresh = [](Node& button) { PlaceOnce(button, kOnlineLayout); };
    // Opens the dialog directly, without needing the placed button, so the click sound is played
    // here.
    online.open = [](const HomeEntries::Screen& screen) {
        GameUi::PlayClick();
        OnlineRewardDialog::ShowOn(screen.root);
    };
    HomeEntries::Register(std::move(online));
}

void TasksFeature::RegisterPlayEntries() {
    // Builds two levels, a holder under the canvas and the icon inside it. A failed step yields
    // null, which the later steps pass along, so the worst outcome is a button without an icon or
    // a click action.
    PlayEntries::Register(kTaskButton, [](Node& canvas) {
        if (!TasksOn()) {
            return;
        }
        Node* holder = PlaceOnce(canvas, "TaskButton");
        Node* icon = holder ? PlaceOnce(*holder, TaskIcon::kLayout) : nullptr;
        HideLabel(icon, "TextTask");
        TaskIcon* controller = icon ? icon->Get<TaskIcon>() : nullptr;
        // The handler keeps a raw pointer to the controller, whose node sits below the button's
        // own node. Assigning onClick replaces the earlier handler, so running the entry again
        // does not stack clicks.
        if (Button* button = holder ? holder->Get<Button>() : nullptr; button && controller) {
            button->onClick = [controller] { controller->OnClickIconButton(); };
        }
    });
    PlayEntries::Register(kOnlineButton, [](Node& canvas) {
        if (!OnlineOn()) {
            return;
        }
        if (Node* holder = PlaceOnce(canvas, "PlayOnlineButton")) {
            Node* button = PlaceOnce(*holder, kOnlineLayout);
            HideLabel(button, "TextOnline");
            // Counting starts only when the button's controller was found; the instance pointer
            // was already tested by OnlineOn() above.
            if (OnlineButton* controller = button ? button->Get<OnlineButton>() : nullptr) {
                OnlineManager::instance->StartAddOnlineTime(controller->Owner());
            }
            // Wired separately from the counting, so the tap works even if the inner button could
            // not be built.
            if (Button* tap = holder->Get<Button>()) {
                tap->onClick = [&canvas] {
                    GameUi::PlayClick();
                    Node* root = canvas.Root();
                    OnlineRewardDialog::ShowOn(*root);
                };
            }
        }
    });
}

}  // namespace manna
