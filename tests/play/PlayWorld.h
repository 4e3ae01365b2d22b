#pragma once

// The chapter-play world: the shared screen-test world with the play screens registered.
#include "game/play/PlayFeature.h"
#include "support/GameWorld.h"

namespace manna::playtest {

using gametest::BusRecorder;
using gametest::FakeAds;
using gametest::kAssets;
using teststeps::kFrame;

class PlayWorld : public gametest::GameWorld {
protected:
    PlayWorld() {
        PlayFeature::RegisterLayoutComponents();
        PlayFeature::RegisterScenes(engine.Scenes());
        // The tutorial is over for this player; its own tests start it again.
        data.SetGuideNormal(true);
    }
};

}  // namespace manna::playtest
