/*
 * Holds the registration calls that make chapter play reachable: layout parts, the scene, dialog
 * openers for scenarios and the tap-answer verb. The functions keep no state of their own; they
 * hand lambdas and function pointers to the registries, which call them later. An opener checks
 * its arguments first and shows its dialog only if they fit, returning an empty string on success
 * and a message otherwise. The verb runs in two steps, with the word validated by the parser and
 * then used to search the scene tree.
 */
#include "game/play/PlayScreens.h"

#include <string>
#include <vector>

#include "engine/LayoutComponent.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioHost.h"
#include "engine/SceneManager.h"
#include "game/core/CoreDialogs.h"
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
    RegisterLayoutComponent<GuideManager>();
}

void PlayScreens::RegisterScenes(SceneManager& scenes) {
    scenes.Register(MainManager::kSceneName,
                    [](std::string& error) { return MainManager::Build(error); });
}

namespace {

// Shared argument check of the openers that take none: an empty result means the dialog may be
// shown, anything else is the message to return. One stray argument is enough to fail, whatever
// its text.
std::string NoArguments(const char* name, const std::vector<std::string>& args) {
    return args.empty() ? std::string() : std::string(name) + " takes no arguments";
}

}  // namespace

void PlayScreens::RegisterOpeners() {
    CoreDialogs::RegisterOpener<FailDialog>(
        [](FailDialog& dialog, const std::vector<std::string>& args) {
            int form = 1;
            // The order of the tests matters: args[0] exists only once the size is known to be 1,
            // and form holds the parsed number only after ParseInt succeeds. Without an argument
            // the default of 1 stands; "2" selects form 2, while "0" and "1 2" end in the usage
            // text.
            if (args.size() > 1 || (args.size() == 1 && (!CoreDialogs::ParseInt(args[0], form) ||
                                                         (form != 1 && form != 2)))) {
                return std::string("usage: dialog FailDialog [1|2]");
            }
            dialog.Show(form);
            return std::string();
        });
    CoreDialogs::RegisterOpener<RecoveryDialog>(
        [](RecoveryDialog& dialog, const std::vector<std::string>& args) {
            // The same string both gates the dialog and serves as the result, so a rejected call
            // leaves the dialog unshown.
            std::string error = NoArguments(RecoveryDialog::kLayout, args);
            if (error.empty()) {
                dialog.Show();
            }
            return error;
        });
    CoreDialogs::RegisterOpener<ChapterRewardDialog>(
        [](ChapterRewardDialog& dialog, const std::vector<std::string>& args) {
            std::string error = NoArguments(ChapterRewardDialog::kLayout, args);
            if (error.empty()) {
                dialog.Show();
            }
            return error;
        });
    CoreDialogs::RegisterOpener<LevelCompleteDialog>(
        [](LevelCompleteDialog& dialog, const std::vector<std::string>& args) {
            if (args.size() > 1 || (args.size() == 1 && args[0] != "next")) {
                return std::string("usage: dialog LevelCompleteDialog [next]");
            }
            // True only for "next", since other words and longer lists have already returned
            // above.
            dialog.Show(args.size() == 1);
            return std::string();
        });
    CoreDialogs::RegisterOpener<ThemeDialog>(
        [](ThemeDialog& dialog, const std::vector<std::string>& args) {
            std::string error = NoArguments(ThemeDialog::kLayout, args);
            if (error.empty()) {
                dialog.InitThemeDialogShow();
            }
            return error;
        });
    CoreDialogs::RegisterOpener<GuideRate>(
        [](GuideRate& dialog, const std::vector<std::string>& args) {
            std::string error = NoArguments(GuideRate::kLayout, args);
            if (error.empty()) {
                dialog.Show();
            }
            return error;
        });
    CoreDialogs::RegisterOpener<NoPropDialog>(
        [](NoPropDialog& dialog, const std::vector<std::string>& args) {
            int type = 0;
            // Exactly one argument is needed, so the initial 0 is never shown. 1002 leads to the
            // hint offer and 1004 to the delete offer; 1003 is refused here, although
            // NoPropDialog::Show would draw it as a delete offer.
            if (args.size() != 1 || !CoreDialogs::ParseInt(args[0], type) ||
                (type != 1002 && type != 1004)) {
                return std::string("usage: dialog NoPropDialog 1002|1004");
            }
            // There is no caller waiting for a prop, so the action is null; OnVideoPaid tests for
            // that before calling it.
            dialog.Show(type, nullptr);
            return std::string();
        });
}

namespace {

// The answer buttons of the scene in tree order (the board's order, from Answer0).
void CollectAnswers(Node& node, std::vector<AnswerItem*>& out) {
    if (auto* item = node.Get<AnswerItem>()) {
        // A parent is added before its children and siblings keep their order, which makes the
        // first match in RunTapAnswer predictable. Visibility is not looked at here.
        out.push_back(item);
    }
    for (const auto& child : node.Children()) {
        CollectAnswers(*child, out);
    }
}

ScenarioResult ParseTapAnswer(const std::string& rest, ScenarioCommands::Args& args) {
    // The comparison is exact and case-sensitive, so "Right" is malformed, as is an empty rest.
    if (rest != "right" && rest != "wrong") {
        return ScenarioResult::Malformed("");
    }
    args = {rest};
    return ScenarioResult::Ok();
}

ScenarioResult RunTapAnswer(const ScenarioCommands::Call& call) {
    const std::string& which = call.args[0];
    std::vector<AnswerItem*> answers;
    CollectAnswers(*call.host.SceneRoot(), answers);
    std::string expected = "expected a " + which + " answer button, got ";
    // Checked apart from the loop so that the failure text separates a screen with no answer
    // buttons at all from one whose matching buttons are hidden.
    if (answers.empty()) {
        return ScenarioResult::Failed(expected + "no answer board on this screen");
    }
    for (AnswerItem* item : answers) {
        // Both sides are booleans: asking for "wrong" makes the second one false, which matches
        // items that are not right. If the first of three wrong buttons is hidden, the next shown
        // one is tapped. The loop ends at the first match, so one call taps at most one button.
        if (item->GetNode()->IsActiveInHierarchy() && item->IsRight() == (which == "right")) {
            return ScenarioCommands::Tap(*item->GetNode(), "the " + which + " answer");
        }
    }
    return ScenarioResult::Failed(expected + "no " + which + " answer is shown");
}

}  // namespace

void PlayScreens::RegisterScenarioVerbs(ScenarioCommands& commands) {
    commands.Add("tap-answer", {.usage = "tap-answer right|wrong",
                                .parse = ParseTapAnswer,
                                .run = RunTapAnswer,
                                .needsGame = true});
}

}  // namespace manna
