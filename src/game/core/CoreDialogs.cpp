#include "game/core/CoreDialogs.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioHost.h"
#include "game/core/BreathObject.h"
#include "game/core/DialogOpeners.h"
#include "game/core/GoldFly.h"
#include "game/core/LoadingDialog.h"
#include "game/core/QuitDialog.h"
#include "game/core/RewardDialog.h"
#include "game/core/TipsDialog.h"
#include "game/core/TipsFloatDialog.h"
#include "platform/Log.h"

namespace manna {

namespace {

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

}  // namespace

bool CoreDialogs::ParseInt(const std::string& word, int& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc{} && ptr == end && !word.empty();
}

void CoreDialogs::RegisterLayoutComponents() {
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
                                        return !node || GoldFly::Attach(*node, error) != nullptr;
                                    });
}

std::string CoreDialogs::ParseGoods(const std::vector<std::string>& args,
                                    std::vector<GoodsInfo>& goods, bool& added) {
    goods.clear();
    added = false;
    for (const std::string& word : args) {
        if (word == "added") {
            added = true;
            continue;
        }
        size_t colon = word.find(':');
        GoodsInfo info;
        if (colon == std::string::npos ||
            !CoreDialogs::ParseInt(word.substr(0, colon), info.GoodsId) ||
            !CoreDialogs::ParseInt(word.substr(colon + 1), info.GoodsNum)) {
            return "bad goods '" + word + "': want ID:COUNT (2001:50) or 'added'";
        }
        goods.push_back(info);
    }
    return {};
}

void CoreDialogs::RegisterOpeners() {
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
    CoreDialogs::RegisterOpener<LoadingDialog>(
        [](LoadingDialog& dialog, const std::vector<std::string>& args) {
            if (!args.empty()) {
                return std::string("LoadingDialog takes no arguments");
            }
            dialog.Show();
            return std::string{};
        });
    CoreDialogs::RegisterOpener<QuitDialog>(
        [](QuitDialog& dialog, const std::vector<std::string>& args) {
            if (!args.empty()) {
                return std::string("QuitDialog takes no arguments");
            }
            dialog.Show();
            return std::string{};
        });
    CoreDialogs::RegisterOpener<RewardDialog>(
        [](RewardDialog& dialog, const std::vector<std::string>& args) {
            std::vector<GoodsInfo> goods;
            bool added = false;
            std::string error = ParseGoods(args, goods, added);
            if (error.empty()) {
                dialog.Show("scenario", goods, added,
                            [] { Log::Info("RewardDialog:Close", "closed (opened by name)"); });
            }
            return error;
        });
}

namespace {

ScenarioResult ParseDialog(const std::string& rest, ScenarioCommands::Args& args) {
    args = ScenarioCommands::Words(rest);
    return args.empty() ? ScenarioResult::Malformed("") : ScenarioResult::Ok();
}

ScenarioResult RunDialog(const ScenarioCommands::Call& call) {
    const auto& a = call.args;
    std::string error = DialogOpeners::Open(a[0], *call.host.SceneRoot(), {a.begin() + 1, a.end()});
    if (!error.empty()) {
        return ScenarioResult::Failed("expected dialog " + a[0] + " shown, got " + error);
    }
    return ScenarioResult::Ok();
}

}  // namespace

void CoreDialogs::RegisterScenarioVerbs(ScenarioCommands& commands) {
    commands.Add("dialog", {.usage = "dialog NAME [ARG ...]",
                            .parse = ParseDialog,
                            .run = RunDialog,
                            .needsGame = true});
}

}  // namespace manna
