#include "game/profile/ProfileFeature.h"

#include <utility>

#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/FeatureContext.h"
#include "game/core/SdkManager.h"
#include "game/profile/AchievementManager.h"
#include "game/profile/GamePlayerPanel.h"
#include "game/profile/PlayerIconConfig.h"

namespace manna {

void ProfileFeature::Register(FeatureContext& context) {
    context.Make<AchievementManager>(
        context.store, context.Find<SdkManager>(), context.Get<DataManager>(),
        PlayerIconConfig::Load(context.options.assetsDir / "config" / "PlayerIconConfig.json"));
    RegisterOpeners();
}

void ProfileFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpenerWithoutArguments<GamePlayerPanel>(
        [](GamePlayerPanel& panel) { panel.Show(); });
}

GamePlayerPanel* ProfileFeature::ShowPlayerPanel(Node& homeRoot,
                                                 std::function<void()> initAvatarInfo) {
    GamePlayerPanel* panel = CoreDialogs::FindOrCreate<GamePlayerPanel>(homeRoot);
    if (panel) {
        panel->initAvatarInfo = std::move(initAvatarInfo);
        panel->Show();
    }
    return panel;
}

}  // namespace manna
