/*
 * Plugs the Infinite mode into the rest of the game: its content, layout component, scene, dialog
 * openers and home button are handed to the engine's registries, mostly as callbacks that run
 * later. Register does this once with the feature context. The scenario verb is added separately
 * and wraps a command of the same name that may already be there.
 */
#include "game/infinite/InfiniteFeature.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/LayoutComponent.h"
#include "engine/Node.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioHost.h"
#include "engine/SceneManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/FeatureContext.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/core/LanguageManager.h"
#include "game/infinite/InfiniteAccountPanel.h"
#include "game/infinite/InfiniteAddLifePanel.h"
#include "game/infinite/InfiniteContent.h"
#include "game/infinite/InfiniteModeScene.h"
#include "game/infinite/InfiniteTime.h"

namespace manna {

void InfiniteFeature::Register(FeatureContext& context) {
    // The scene and the dialogs reach this object through InfiniteContent::instance, so it is made
    // before they are registered.
    context.Make<InfiniteContent>(context.options.assetsDir / "content", context.store);
    RegisterLayoutComponents();
    RegisterScenes(context.engine.Scenes());
    RegisterOpeners();
    RegisterHomeEntry();
}

void InfiniteFeature::RegisterLayoutComponents() {
    RegisterLayoutComponent<InfiniteTime>();
}

void InfiniteFeature::RegisterScenes(SceneManager& scenes) {
    scenes.Register(InfiniteModeScene::kSceneName,
                    [](std::string& error) { return InfiniteModeScene::Build(error); });
}

void InfiniteFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpenerWithoutArguments<InfiniteAddLifePanel>(
        [](InfiniteAddLifePanel& panel) { panel.ShowAddLifePanel(); });
    CoreDialogs::RegisterOpener<InfiniteAccountPanel>(
        [](InfiniteAccountPanel& panel, const std::vector<std::string>& args) {
            int score = 0;
            int diamonds = 0;
            // The score is required and the diamonds are optional, staying 0 when left out. For
            // example "120 6" and "120" open the panel, while "-1", "abc" or three arguments
            // return the usage line; an empty string means success.
            if (args.empty() || args.size() > 2 || !CoreDialogs::ParseInt(args[0], score) ||
                score < 0 ||
                (args.size() == 2 && (!CoreDialogs::ParseInt(args[1], diamonds) || diamonds < 0))) {
                return std::string("usage: dialog InfiniteAccountPanel SCORE [DIAMONDS]");
            }
            panel.ShowAccountPanel(score, diamonds);
            return std::string();
        });
}

void InfiniteFeature::RegisterHomeEntry() {
    HomeEntries::Entry entry;
    entry.button = kButton;
    // Evaluated when called, not at registration; without a LanguageManager the button counts as
    // hidden.
    entry.shown = [] {
        return LanguageManager::instance && LanguageManager::instance->IsInfiniteEnabled();
    };
    entry.refresh = [](Node& button) {
        HomeEntries::SetLabel(button, kLabel, GameUi::TextByKey("infinite_title"));
    };
    entry.open = [](const HomeEntries::Screen& screen) {
        (void)screen;
        GameUi::PlayClick();
        GameUi::LogEvent("limit:click:icon");
        SceneManager::instance->Load(InfiniteModeScene::kSceneName);
    };
    HomeEntries::Register(std::move(entry));
}

void InfiniteFeature::RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) {
    (void)host;
    const ScenarioCommands::Command* before = commands.Find("tap-answer");
    ScenarioCommands::Command command;
    // The earlier command is copied whole, so its usage and parser stay in force and only run is
    // replaced below. The parser made here accepts just the two words, which is why run can read
    // args[0].
    if (before) {
        command = *before;
    } else {
        command.usage = "tap-answer right|wrong";
        command.parse = [](const std::string& rest, ScenarioCommands::Args& args) {
            if (rest != "right" && rest != "wrong") {
                return ScenarioResult::Malformed("");
            }
            args = {rest};
            return ScenarioResult::Ok();
        };
        command.needsGame = true;
    }
    // Taken before run is overwritten; the new function captures this copy and falls back to it on
    // screens without an InfiniteModeScene.
    auto elsewhere = command.run;
    command.run = [elsewhere](const ScenarioCommands::Call& call) {
        Node* root = call.host.SceneRoot();
        InfiniteModeScene* screen = root ? root->Get<InfiniteModeScene>() : nullptr;
        if (!screen) {
            if (elsewhere) {
                return elsewhere(call);
            }
            return ScenarioResult::Failed("expected an answer button, got none on this screen");
        }
        const std::string& which = call.args[0];
        // Answer ignores taps while AnswerIsClick is false, so the verb reports a failure instead
        // of tapping without effect.
        if (!screen->AnswerIsClick) {
            return ScenarioResult::Failed("expected the " + which +
                                          " answer to be open, got a statement not open yet");
        }
        return ScenarioCommands::Tap(*screen->AnswerButton(which == "right")->GetNode(),
                                     "the " + which + " answer");
    };
    commands.Add("tap-answer", std::move(command));
}

}  // namespace manna
