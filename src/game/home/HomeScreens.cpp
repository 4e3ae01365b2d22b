/*
 * Registers the builder of the home scene under StartManager's scene name, and a scenario opener
 * for NoLevelDialog.
 */
#include "game/home/HomeScreens.h"

#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "game/core/CoreDialogs.h"
#include "game/home/NoLevelDialog.h"
#include "game/home/StartManager.h"

namespace manna {

void HomeScreens::RegisterScenes(SceneManager& scenes) {
    scenes.Register(StartManager::kSceneName,
                    [](std::string& error) { return StartManager::Build(error); });
}

void HomeScreens::RegisterOpeners() {
    CoreDialogs::RegisterOpener<NoLevelDialog>(
        [](NoLevelDialog& dialog, const std::vector<std::string>& args) {
            // Extra arguments are refused before Show, so the dialog stays closed and the caller
            // gets the reason; an empty string means it was shown.
            if (!args.empty()) {
                return std::string("NoLevelDialog takes no arguments");
            }
            dialog.Show();
            return std::string();
        });
}

}  // namespace manna
