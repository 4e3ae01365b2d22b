/*
 * Builds the player store, localization, audio and question reports in dependency order, then
 * hooks core components and dialogs into the layout loader and scenario commands. Content read by
 * LoadAhead waits in language_ until Register moves it into the LanguageManager. A `dialog NAME
 * ARG...` command passes through ParseDialog to RunDialog, which opens the dialog by name through
 * DialogOpeners. The opener lambdas turn the words into a call on the dialog and return "" or a
 * reason; they are handed a scene root when run, so registering them needs no scene.
 */
#include "game/core/CoreFeature.h"

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/LayoutComponent.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioHost.h"
#include "game/core/AudioConfig.h"
#include "game/core/AudioManager.h"
#include "game/core/BreathObject.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/DataManagerTemplate.h"
#include "game/core/DialogOpeners.h"
#include "game/core/FeatureContext.h"
#include "game/core/GoldFly.h"
#include "game/core/GoodsInfo.h"
#include "game/core/LanguageManager.h"
#include "game/core/LoadingDialog.h"
#include "game/core/QuestionReports.h"
#include "game/core/QuitDialog.h"
#include "game/core/ReportQuestionDialog.h"
#include "game/core/RewardDialog.h"
#include "game/core/SdkManager.h"
#include "game/core/TipsDialog.h"
#include "game/core/TipsFloatDialog.h"
#include "game/core/VerseRow.h"
#include "platform/Log.h"

namespace manna {

namespace {

// Only an empty object passes: null, [] and {"x":1} are all refused, with the component's name in
// the message.
bool NoArguments(const char* component, const nlohmann::json& args, std::string& error) {
    if (!args.is_object() || !args.empty()) {
        error = std::string(component) + " takes no arguments: give {}";
        return false;
    }
    return true;
}

std::string JoinWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        text += (text.empty() ? "" : " ") + w;
    }
    return text;
}

// RewardDialog opener words; "" when fine, else the reason.
std::string ParseGoods(const std::vector<std::string>& args, std::vector<GoodsInfo>& goods,
                       bool& added) {
    // Both outputs are reset first so nothing from an earlier call survives. After an error goods
    // keeps the words parsed before the bad one, so callers must check the result before using it.
    goods.clear();
    added = false;
    for (const std::string& word : args) {
        if (word == "added") {
            added = true;
            continue;
        }
        size_t colon = word.find(':');
        long long id = 0;
        long long count = 0;
        // The missing-colon test must come first: with npos, colon + 1 wraps to 0 and a word such
        // as "50" would be read as both ID and count. "2001:50" splits into "2001" and "50".
        if (colon == std::string::npos ||
            !ScenarioCommands::ParseInt(word.substr(0, colon), id, 0, INT32_MAX) ||
            !ScenarioCommands::ParseInt(word.substr(colon + 1), count, 0,
                                        ScenarioCommands::kMaxCount)) {
            return "bad goods '" + word + "': want ID:COUNT (2001:50) or 'added'";
        }
        GoodsInfo info;
        info.GoodsId = static_cast<int>(id);
        info.GoodsNum = static_cast<int>(count);
        goods.push_back(info);
    }
    return {};
}

}  // namespace

void CoreFeature::LoadAhead(const AheadContext& ahead) {
    language_ = LanguageManager::LoadContent(ahead.options.assetsDir / "content");
}

// SdkManager and DataManagerTemplate are fetched, not made, so the features that provide them must
// register first.
void CoreFeature::Register(FeatureContext& context) {
    const auto& assets = context.options.assetsDir;
    auto& sdk = context.Get<SdkManager>();
    auto& data = context.Make<DataManager>(context.store, context.clock, sdk,
                                           context.Get<DataManagerTemplate>());
    LanguageManager::Content content =
        language_ ? std::move(*language_) : LanguageManager::LoadContent(assets / "content");
    // A moved-from optional still holds a value, so without the reset another Register would take
    // the emptied content instead of loading it again.
    language_.reset();
    auto& language =
        context.Make<LanguageManager>(context.store, assets / "content", std::move(content));
    // Set before Start so that it is in place for saves made during the start. The lambda keeps a
    // reference, so the SdkManager must outlive its use here.
    language.mirror = [&sdk](const std::string& key, int value) { sdk.SavePlayerData(key, value); };
    // DataManager has to exist by now because the callback runs its InitGameInfo, which in turn
    // reads the country from LanguageManager::instance and points the store at its levels.
    language.Start([&data] { data.InitGameInfo(); });
    auto& audio =
        context.Make<AudioManager>(context.store, context.engine.Audio(), context.random,
                                   AudioConfig::Load(assets / "config" / "AudioManager.json"));
    context.Make<QuestionReports>(context.options.dataDir, context.clock);
    context.AddFrameListener(data);
    context.AddFrameListener(audio);
    RegisterLayoutComponents();
    RegisterOpeners();
}

void CoreFeature::RegisterLayoutComponents() {
    LanguageManager::RegisterLayoutComponents();
    RegisterLayoutComponent<VerseRow>();
    LayoutLoader::RegisterComponent("BreathObject",
                                    [](Node* node, const nlohmann::json& args, std::string& error) {
                                        if (!NoArguments("BreathObject", args, error)) {
                                            return false;
                                        }
                                        if (node) {
                                            node->GetOrAdd<BreathObject>();
                                        }
                                        return true;
                                    });
    LayoutLoader::RegisterComponent("GoldFly",
                                    [](Node* node, const nlohmann::json& args, std::string& error) {
                                        if (!NoArguments("GoldFly", args, error)) {
                                            return false;
                                        }
                                        // With no node, valid arguments are enough and nothing is
                                        // attached; with one, a null from Attach makes the
                                        // component fail.
                                        return !node || GoldFly::Attach(*node, error) != nullptr;
                                    });
}

void CoreFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpener<TipsDialog>(
        [](TipsDialog& dialog, const std::vector<std::string>& args) {
            dialog.ShowTips(JoinWords(args));
            return std::string{};
        });
    CoreDialogs::RegisterOpener<TipsFloatDialog>(
        [](TipsFloatDialog& dialog, const std::vector<std::string>& args) {
            dialog.FloatTip(JoinWords(args));
            return std::string{};
        });
    CoreDialogs::RegisterOpener<ReportQuestionDialog>(
        [](ReportQuestionDialog& dialog, const std::vector<std::string>& args) {
            // A chapter question by its ID; the current level's first one by default.
            const DataManager& data = *DataManager::instance;
            const LevelItem* item = nullptr;
            int id = 0;
            // The size tests guard args[0], which is read only when exactly one word is given.
            // ParseInt then fills id as a side effect of the check.
            if (args.size() > 1 || (args.size() == 1 && !CoreDialogs::ParseInt(args[0], id))) {
                return std::string("ReportQuestionDialog takes a question ID");
            }
            // No word means order 1 of the saved chapter and level; a word such as "1203" is
            // looked up by question ID instead.
            item = args.empty() ? data.GetLevelData(data.CurrentChapter(), data.CurrentLevel(), 1)
                                : data.GetLevelData(id);
            if (!item) {
                return "no chapter question " + (args.empty() ? std::string("to report") : args[0]);
            }
            dialog.Show(AnsweredQuestion::Of(
                *item, LanguageManager::instance->BankFile(LanguageManager::kChapterBank)));
            return std::string{};
        });
    CoreDialogs::RegisterOpenerWithoutArguments<LoadingDialog>(
        [](LoadingDialog& dialog) { dialog.Show(); });
    CoreDialogs::RegisterOpenerWithoutArguments<QuitDialog>(
        [](QuitDialog& dialog) { dialog.Show(); });
    CoreDialogs::RegisterOpener<RewardDialog>(
        [](RewardDialog& dialog, const std::vector<std::string>& args) {
            std::vector<GoodsInfo> goods;
            bool added = false;
            std::string error = ParseGoods(args, goods, added);
            // Bad words leave the dialog unshown and their reason becomes the opener's result.
            // With no words at all the dialog is shown with an empty goods list.
            if (error.empty()) {
                dialog.Show("scenario", goods, added,
                            [] { Log::Info("RewardDialog:Close", "closed (opened by name)"); });
            }
            return error;
        });
}

namespace {

ScenarioResult ParseDialog(const std::string& rest, ScenarioCommands::Args& args) {
    // An empty rest is malformed, which guarantees RunDialog a name in args[0].
    args = ScenarioCommands::Words(rest);
    return args.empty() ? ScenarioResult::Malformed("") : ScenarioResult::Ok();
}

ScenarioResult RunDialog(const ScenarioCommands::Call& call) {
    const auto& a = call.args;
    // The first word names the opener and the others become its arguments: "RewardDialog 2001:50
    // added" passes {"2001:50", "added"}.
    std::string error = DialogOpeners::Open(a[0], *call.host.SceneRoot(), {a.begin() + 1, a.end()});
    if (!error.empty()) {
        return ScenarioResult::Failed("expected dialog " + a[0] + " shown, got " + error);
    }
    return ScenarioResult::Ok();
}

}  // namespace

void CoreFeature::RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) {
    (void)host;
    // RunDialog dereferences the host's scene root, so the verb needs a running game.
    commands.Add("dialog", {.usage = "dialog NAME [ARG ...]",
                            .parse = ParseDialog,
                            .run = RunDialog,
                            .needsGame = true});
}

}  // namespace manna
