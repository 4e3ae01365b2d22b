#include "game/play/PlayScreens.h"

#include "engine/LayoutComponent.h"
#include "engine/SceneManager.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/GameHead.h"
#include "game/play/MainManager.h"
#include "game/play/PropButtons.h"
#include "game/play/QuestionBoard.h"
#include "game/play/RightDiamond.h"
#include "game/play/ShowImagePanel.h"
#include "game/play/TimeCount.h"

namespace manna {

void PlayScreens::RegisterLayoutComponents() {
    RegisterLayoutComponent<AnswerItem>();
    RegisterLayoutComponent<AnswerBoard>();
    RegisterLayoutComponent<QuestionBoard>();
    RegisterLayoutComponent<ShowImagePanel>();
    RegisterLayoutComponent<TimeCount>();
    RegisterLayoutComponent<PropButtons>();
    RegisterLayoutComponent<GameHead>();
    RegisterLayoutComponent<RightDiamond>();
}

void PlayScreens::RegisterScenes(SceneManager& scenes) {
    scenes.Register(MainManager::kSceneName,
                    [](std::string& error) { return MainManager::Build(error); });
}

void PlayScreens::RegisterOpeners() {}

}  // namespace manna
