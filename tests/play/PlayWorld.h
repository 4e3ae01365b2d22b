#pragma once

// The chapter-play world: the shared screen-test world with the play screens registered.
#include <vector>

#include "game/core/DataManager.h"
#include "game/play/BoardHost.h"
#include "game/play/PlayFeature.h"
#include "support/GameWorld.h"

namespace manna::playtest {

using gametest::BusRecorder;
using gametest::FakeAds;
using gametest::kAssets;
using teststeps::kFrame;

// A play screen for boards placed on an empty screen: the questions of the current level,
// and a record of what the boards reported.
class FakeBoardHost : public BoardHost {
public:
    const LevelItem* QuestionAt(int order) const override {
        const DataManager& data = *DataManager::instance;
        return data.GetLevelData(data.CurrentChapter(), data.CurrentLevel(), order);
    }
    bool IsWaiting() const override { return waiting; }
    void OnAnswer(bool right, Vec2) override { answers.push_back(right); }
    void OnAnswerShown(bool right) override { shown.push_back(right); }
    void OnAnswerResult(bool right) override { results.push_back(right); }

    bool waiting = false;
    std::vector<bool> answers, shown, results;
};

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
