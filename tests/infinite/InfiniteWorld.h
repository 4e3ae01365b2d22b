#pragma once

// The Infinite world: the shared screen-test world with the head bar, the Infinite screen and
// its content registered.
#include <string>

#include "game/infinite/InfiniteContent.h"
#include "game/infinite/InfiniteFeature.h"
#include "game/infinite/InfiniteModeScene.h"
#include "game/infinite/InfiniteTime.h"
#include "game/play/PlayFeature.h"
#include "support/GameWorld.h"

namespace manna::infinitetest {

class InfiniteWorld : public gametest::GameWorld {
protected:
    InfiniteWorld() {
        PlayFeature::RegisterLayoutComponents();
        InfiniteFeature::RegisterLayoutComponents();
        InfiniteFeature::RegisterScenes(engine.Scenes());
    }

    // A new game, played up to its first open statement.
    InfiniteModeScene& StartGame() {
        Load(InfiniteModeScene::kSceneName);
        Run(1.0f);
        InfiniteModeScene* screen = Part<InfiniteModeScene>();
        EXPECT_TRUE(screen && screen->AnswerIsClick);
        return *screen;
    }
    InfiniteTime& Timer() { return *Part<InfiniteTime>(); }
    // Answers the statement on show right or wrong, then waits for the next one to open.
    void Answer(InfiniteModeScene& screen, bool right) {
        Tap(screen.AnswerButton(right));
        Run(1.2f);
    }

    InfiniteContent content{std::string(gametest::kAssets) + "/content", store};
};

}  // namespace manna::infinitetest
