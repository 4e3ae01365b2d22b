#pragma once

#include "game/core/Feature.h"

namespace manna {

class SceneManager;

// Chapter play: the screen parts that layouts attach by name, the scene "Main" and the
// scenario openers of its dialogs.
class PlayFeature : public Feature {
public:
    void Register(FeatureContext& context) override;
    // `tap-answer right|wrong`: taps the first shown answer button with that answer.
    void RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) override;

    // "AnswerItem", "AnswerBoard", "QuestionBoard", "ShowImagePanel", "TimeCount",
    // "PropButtons", "GameHead", "RightDiamond", "GuideManager" (no arguments): each binds
    // the fields of its own layout.
    static void RegisterLayoutComponents();
    static void RegisterScenes(SceneManager& scenes);
    // FailDialog [1|2], RecoveryDialog, LevelCompleteDialog [next] (next also advances the
    // cursor), ChapterRewardDialog, NoPropDialog 1002|1004, ThemeDialog and GuideRate.
    static void RegisterOpeners();
};

}  // namespace manna
