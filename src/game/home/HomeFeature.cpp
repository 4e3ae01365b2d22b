#include "game/home/HomeFeature.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/FeatureContext.h"
#include "game/home/NoLevelDialog.h"
#include "game/home/StartManager.h"

namespace manna {

void HomeFeature::Register(FeatureContext& context) {
    RegisterScenes(context.engine.Scenes());
    RegisterOpeners();
}

void HomeFeature::RegisterScenes(SceneManager& scenes) {
    scenes.Register(StartManager::kSceneName,
                    [](std::string& error) { return StartManager::Build(error); });
}

void HomeFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpenerWithoutArguments<NoLevelDialog>(
        [](NoLevelDialog& dialog) { dialog.Show(); });
}

}  // namespace manna
