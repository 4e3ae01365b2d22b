#include "game/profile/ProfileFeature.h"

#include "game/core/DataManager.h"
#include "game/core/FeatureContext.h"
#include "game/core/SdkManager.h"
#include "game/profile/AchievementManager.h"
#include "game/profile/PlayerIconConfig.h"

namespace manna {

void ProfileFeature::Register(FeatureContext& context) {
    context.Make<AchievementManager>(
        context.store, context.Find<SdkManager>(), context.Get<DataManager>(),
        PlayerIconConfig::Load(context.options.assetsDir / "config" / "PlayerIconConfig.json"));
}

}  // namespace manna
