/*
 * Plugs chapter play into the engine. Register adds the layout parts, the scene and the dialog
 * openers, then lends the image loader two callbacks that look up the current play screen whenever
 * they run. The scenario verb is added by a separate call: its parse step accepts one word, and
 * its run step walks the scene tree for a visible button with that answer and taps it. Openers and
 * verb report bad input as text or a result instead of showing or tapping anything.
 */
#include "game/play/PlayFeature.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/LayoutComponent.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioHost.h"
#include "engine/SceneManager.h"
#include "game/content/LevelImageLoader.h"
#include "game/core/CoreDialogs.h"
#include "game/core/FeatureContext.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/ChapterRewardDialog.h"
#include "game/play/FailDialog.h"
#include "game/play/GameHead.h"
#include "game/play/GuideManager.h"
#include "game/play/GuideRate.h"
#include "game/play/LevelCompleteDialog.h"
#include "game/play/MainManager.h"
#include "game/play/NoPropDialog.h"
#include "game/play/PropButtons.h"
#include "game/play/QuestionBoard.h"
#include "game/play/RecoveryDialog.h"
#include "game/play/RightDiamond.h"
#include "game/play/ShowImagePanel.h"
#include "game/play/ThemeDialog.h"
#include "game/play/TimeCount.h"
#include "game/settings/NetworkPanel.h"

namespace manna {

void PlayFeature::Register(FeatureContext& context) {
    RegisterLayoutComponents();
    RegisterScenes(context.engine.Scenes());
    RegisterOpeners();
    // Offline in chapter play, a question picture waits behind the screen's network panel.
    if (LevelImageLoader* images = context.Find<LevelImageLoader>()) {
        // The screen is looked up on each call instead of being captured, so the callback holds no
        // pointer to a scene that may since have been replaced.
        images->inChapterPlay = [] { return MainManager::OfCurrentScene() != nullptr; };
        images->openNetworkPanel = [](std::function<void()> retry) {
            MainManager* play = MainManager::OfCurrentScene();
            // With no play screen current, or when its panel cannot be loaded, nothing opens and
            // retry is dropped without being run.
            if (NetworkPanel* panel = play ? play->GetNetworkPanel() : nullptr) {
                panel->InitNetworkPanel(std::move(retry));
            }
        };
        // Empties both callbacks at teardown, so the loader stops calling into play code. The
        // loader itself must still exist when this runs.
        context.AtTeardown([images] {
            images->inChapterPlay = nullptr;
            images->openNetworkPanel = nullptr;
        });
    }
}

void PlayFeature::RegisterLayoutComponents() {
    RegisterLayoutComponent<AnswerItem>();
    RegisterLayoutComponent<AnswerBoard>();
    RegisterLayoutComponent<QuestionBoard>();
    RegisterLayoutComponent<ShowImagePanel>();
    RegisterLayoutComponent<TimeCount>();
    RegisterLayoutComponent<PropButtons>();
    RegisterLayoutComponent<GameHead>();
    RegisterLayoutComponent<RightDiamond>();
    RegisterLayoutComponent<GuideManager>();
}

void PlayFeature::RegisterScenes(SceneManager& scenes) {
    scenes.Register(MainManager::kSceneName,
                    [](std::string& error) { return MainManager::Build(error); });
}

void PlayFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpener<FailDialog>(
        [](FailDialog& dialog, const std::vector<std::string>& args) {
            int form = 1;
            // The size is tested before args[0] is read, and the number is compared only after it
            // has parsed. No argument keeps form 1, "2" gives form 2, and "3" or "x" returns the
            // usage text with the dialog left unshown.
            if (args.size() > 1 || (args.size() == 1 && (!CoreDialogs::ParseInt(args[0], form) ||
                                                         (form != 1 && form != 2)))) {
                return std::string("usage: dialog FailDialog [1|2]");
            }
            dialog.Show(form);
            return std::string();
        });
    CoreDialogs::RegisterOpenerWithoutArguments<RecoveryDialog>(
        [](RecoveryDialog& dialog) { dialog.Show(); });
    CoreDialogs::RegisterOpenerWithoutArguments<ChapterRewardDialog>(
        [](ChapterRewardDialog& dialog) { dialog.Show(); });
    CoreDialogs::RegisterOpener<LevelCompleteDialog>(
        [](LevelCompleteDialog& dialog, const std::vector<std::string>& args) {
            if (args.size() > 1 || (args.size() == 1 && args[0] != "next")) {
                return std::string("usage: dialog LevelCompleteDialog [next]");
            }
            // Past the check above, a single argument can only be "next", so the count alone
            // decides: "next" passes true, no argument passes false.
            dialog.Show(args.size() == 1);
            return std::string();
        });
    CoreDialogs::RegisterOpenerWithoutArguments<ThemeDialog>(
        [](ThemeDialog& dialog) { dialog.InitThemeDialogShow(); });
    CoreDialogs::RegisterOpenerWithoutArguments<GuideRate>(
        [](GuideRate& dialog) { dialog.Show(); });
    CoreDialogs::RegisterOpener<NoPropDialog>(
        [](NoPropDialog& dialog, const std::vector<std::string>& args) {
            int type = 0;
            // The type is required here, unlike the form of FailDialog. NoPropDialog::Show would
            // take any number other than 1002 as the delete prop, so this test is what turns away
            // a value such as 7.
            if (args.size() != 1 || !CoreDialogs::ParseInt(args[0], type) ||
                (type != 1002 && type != 1004)) {
                return std::string("usage: dialog NoPropDialog 1002|1004");
            }
            // With a null action, a paid video just closes the dialog and gives no prop.
            dialog.Show(type, nullptr);
            return std::string();
        });
}

namespace {

// The answer buttons of the scene in tree order (the board's order, from Answer0).
void CollectAnswers(Node& node, std::vector<AnswerItem*>& out) {
    if (auto* item = node.Get<AnswerItem>()) {
        // Hidden buttons are collected too. RunTapAnswer filters them later, which lets it tell a
        // screen without answer buttons from one where no matching button is shown.
        out.push_back(item);
    }
    for (const auto& child : node.Children()) {
        CollectAnswers(*child, out);
    }
}

ScenarioResult ParseTapAnswer(const std::string& rest, ScenarioCommands::Args& args) {
    if (rest != "right" && rest != "wrong") {
        return ScenarioResult::Malformed("");
    }
    // The checked word becomes args[0], which RunTapAnswer reads without testing the size.
    args = {rest};
    return ScenarioResult::Ok();
}

ScenarioResult RunTapAnswer(const ScenarioCommands::Call& call) {
    const std::string& which = call.args[0];
    std::vector<AnswerItem*> answers;
    CollectAnswers(*call.host.SceneRoot(), answers);
    std::string expected = "expected a " + which + " answer button, got ";
    if (answers.empty()) {
        return ScenarioResult::Failed(expected + "no answer board on this screen");
    }
    for (AnswerItem* item : answers) {
        // A button counts only if its parents are active as well. For "wrong" the right-hand
        // comparison is false, so the test picks items whose IsRight is false. With the right
        // answer third of four shown buttons, "right" taps the third and "wrong" the first.
        if (item->GetNode()->IsActiveInHierarchy() && item->IsRight() == (which == "right")) {
            return ScenarioCommands::Tap(*item->GetNode(), "the " + which + " answer");
        }
    }
    return ScenarioResult::Failed(expected + "no " + which + " answer is shown");
}

}  // namespace

void PlayFeature::RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) {
    (void)host;
    commands.Add("tap-answer", {.usage = "tap-answer right|wrong",
                                .parse = ParseTapAnswer,
                                .run = RunTapAnswer,
                                .needsGame = true});
}

}  // namespace manna
