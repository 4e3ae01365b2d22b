/*
 * Plugs the home screen into the engine. The loading view's pictures are handed over for decoding
 * ahead, and Register adds both the scene builder and the opener that lets a scenario show
 * NoLevelDialog.
 */
#include "game/home/HomeFeature.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LayoutLoader.h"
#include "engine/SceneManager.h"
#include "engine/SpriteCache.h"
#include "game/core/CoreDialogs.h"
#include "game/core/FeatureContext.h"
#include "game/home/NoLevelDialog.h"
#include "game/home/StartManager.h"

namespace manna {

// Names only the loading view as the part to decode; the home view's pictures are preloaded in
// steps by StartManager::DoLoading.
void HomeFeature::LoadAhead(const AheadContext& ahead) {
    ahead.sprites.DecodeAhead(
        LayoutLoader::SpritesIn(ahead.options.assetsDir / LayoutLoader::kFolder,
                                StartManager::kLayout, StartManager::kLoadingPart));
}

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
