/*
 * Wires the achievement and player screens into the game at start-up: registration builds the
 * achievement manager with the avatar table, makes the layout components and scenario openers
 * known, and adds the home screen's achievement entry. Dialogs are found or created at the moment
 * they are asked for, so the show functions here have to cope with a null result.
 */
#include "game/profile/ProfileFeature.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/LayoutComponent.h"
#include "engine/Node.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/FeatureContext.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/core/SdkManager.h"
#include "game/profile/AchievementDialog.h"
#include "game/profile/AchievementItem.h"
#include "game/profile/AchievementLine.h"
#include "game/profile/AchievementManager.h"
#include "game/profile/AchievementPanel.h"
#include "game/profile/GamePlayerPanel.h"
#include "game/profile/PlayerIconConfig.h"

namespace manna {

void ProfileFeature::Register(FeatureContext& context) {
    // A damaged avatar table does not stop registration: Load skips bad entries and never throws.
    context.Make<AchievementManager>(
        context.store, context.Find<SdkManager>(), context.Get<DataManager>(),
        PlayerIconConfig::Load(context.options.assetsDir / "config" / "PlayerIconConfig.json"));
    RegisterLayoutComponents();
    RegisterOpeners();
    RegisterHomeEntry();
}

void ProfileFeature::RegisterLayoutComponents() {
    RegisterLayoutComponent<AchievementItem>();
    RegisterLayoutComponent<AchievementLine>();
}

void ProfileFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpenerWithoutArguments<GamePlayerPanel>(
        [](GamePlayerPanel& panel) { panel.Show(); });
    CoreDialogs::RegisterOpenerWithoutArguments<AchievementDialog>(
        [](AchievementDialog& dialog) { dialog.Show(); });
    // dialog AchievementPanel ID: the dialog with the detail of achievement ID.
    DialogOpeners::Register(
        AchievementPanel::kLayout, [](Node& root, const std::vector<std::string>& args) {
            // The order of the tests matters: args[0] exists only once the size is known to be 1,
            // and Get needs the parsed id. "3" passes if the manager knows achievement 3; no
            // argument, "x" or an unknown id returns the usage text.
            int id = 0;
            if (args.size() != 1 || !CoreDialogs::ParseInt(args[0], id) ||
                !AchievementManager::Instance->Get(id)) {
                return std::string("usage: dialog AchievementPanel ID (1 to 9)");
            }
            std::string error;
            AchievementDialog* dialog = CoreDialogs::FindOrCreate<AchievementDialog>(root, error);
            if (!dialog) {
                return error;
            }
            // The panel is reached through its dialog, which is shown first. If the panel is null
            // the dialog stays open behind the error text. An empty string reports success.
            dialog->Show();
            AchievementPanel* panel = dialog->Panel();
            if (!panel) {
                return std::string("the achievement panel could not be built");
            }
            panel->InitWithData(id);
            return std::string();
        });
}

void ProfileFeature::RegisterHomeEntry() {
    HomeEntries::Entry entry;
    entry.button = kHomeButton;
    entry.refresh = [](Node& button) {
        // The text is looked up at each refresh, not captured once at registration.
        HomeEntries::SetLabel(button, kHomeLabel,
                              GameUi::TextById(AchievementDialog::kAchievementTextId));
    };
    entry.open = [](const HomeEntries::Screen& screen) { ShowAchievements(screen.root); };
    HomeEntries::Register(std::move(entry));
}

AchievementDialog* ProfileFeature::ShowAchievements(Node& sceneRoot) {
    GameUi::PlayClick();
    AchievementDialog* dialog = CoreDialogs::FindOrCreate<AchievementDialog>(sceneRoot);
    if (dialog) {
        dialog->Show();
    }
    return dialog;
}

GamePlayerPanel* ProfileFeature::ShowPlayerPanel(Node& homeRoot,
                                                 std::function<void()> initAvatarInfo) {
    GamePlayerPanel* panel = CoreDialogs::FindOrCreate<GamePlayerPanel>(homeRoot);
    if (panel) {
        // Set before Show and replaced on each call, since a panel found from an earlier opening
        // would still hold the previous callback.
        panel->initAvatarInfo = std::move(initAvatarInfo);
        panel->Show();
    }
    return panel;
}

}  // namespace manna
