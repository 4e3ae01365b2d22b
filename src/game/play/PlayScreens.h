#pragma once

namespace manna {

class ScenarioCommands;
class SceneManager;

// Wiring of chapter play into the engine: the screen parts that layouts attach by name, the
// scene "Main", the scenario openers of its dialogs and its scenario verb. The App calls each
// once at start; the scenario host registers the verb.
class PlayScreens {
public:
    // "AnswerBoard", "QuestionBoard", "TimeCount", "PropButtons", "GameHead", "RightDiamond",
    // "GuideManager" (no arguments): each binds the fields of its own layout.
    static void RegisterLayoutComponents();
    static void RegisterScenes(SceneManager& scenes);
    // FailDialog [1|2], RecoveryDialog, LevelCompleteDialog [next] (next also advances the
    // cursor), ChapterRewardDialog, NoPropDialog 1002|1004, ThemeDialog and GuideRate.
    static void RegisterOpeners();
    // The scenario verb `tap-answer right|wrong`: taps the first shown answer button of the
    // scene with a right (wrong) answer.
    static void RegisterScenarioVerbs(ScenarioCommands& commands);
};

}  // namespace manna
