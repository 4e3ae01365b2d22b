#include "game/ads/AdsDialogs.h"

#include <array>
#include <cstdint>
#include <utility>

#include "engine/ScenarioCommands.h"
#include "game/ads/FreeDiamondDialog.h"
#include "game/ads/NoAdsDialog.h"
#include "game/ads/RewardVideoDialog.h"
#include "game/ads/ScriptedAds.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DialogOpeners.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"
#include "platform/Log.h"

namespace manna {

namespace {

constexpr std::array<std::pair<const char*, VideoType>, 13> kVideoTypeNames = {{
    {"Shop", VideoType::Shop},
    {"Prop", VideoType::Prop},
    {"Changzhu", VideoType::Changzhu},
    {"Level", VideoType::Level},
    {"Dialy", VideoType::Dialy},
    {"PassLevel", VideoType::PassLevel},
    {"Life", VideoType::Life},
    {"DownPicture", VideoType::DownPicture},
    {"Challenge", VideoType::Challenge},
    {"GetLife", VideoType::GetLife},
    {"Wheel", VideoType::Wheel},
    {"NoDrop", VideoType::NoDrop},
    {"NoAds", VideoType::NoAds},
}};

bool ParseVideoType(const std::string& word, VideoType& type) {
    for (const auto& [name, value] : kVideoTypeNames) {
        if (word == name) {
            type = value;
            return true;
        }
    }
    int number = -1;
    if (CoreDialogs::ParseInt(word, number) && number >= 0 &&
        number < static_cast<int>(kVideoTypeNames.size())) {
        type = static_cast<VideoType>(number);
        return true;
    }
    return false;
}

}  // namespace

bool AdsDialogs::OpenDiamondOffer(Node& sceneRoot) {
    std::string error;
    RewardVideoDialog* dialog = CoreDialogs::FindOrCreate<RewardVideoDialog>(sceneRoot, error);
    if (!dialog) {
        Log::Error("AdsDialogs:OpenDiamondOffer", error);
        return false;
    }
    dialog->Show(RewardVideoDialog::kDefaultType, RewardVideoDialog::kDefaultCount);
    return true;
}

std::string AdsDialogs::ParseOffer(const std::vector<std::string>& args, VideoType& type,
                                   int& count) {
    type = VideoType::Shop;
    count = RewardVideoDialog::kDefaultCount;
    if (args.size() > 2) {
        return "RewardVideoDialog takes TYPE COUNT (Shop 50)";
    }
    if (!args.empty() && !ParseVideoType(args[0], type)) {
        return "bad video type '" + args[0] + "': want a VideoType name (Shop) or 0..12";
    }
    if (args.size() > 1 && (!CoreDialogs::ParseInt(args[1], count) || count < 0)) {
        return "bad diamond count '" + args[1] + "': want a whole number, 0 or more";
    }
    return {};
}

void AdsDialogs::RegisterOpeners() {
    CoreDialogs::RegisterOpener<FreeDiamondDialog>(
        [](FreeDiamondDialog& dialog, const std::vector<std::string>& args) {
            if (!args.empty()) {
                return std::string("FreeDiamondDialog takes no arguments");
            }
            dialog.Show();
            return std::string{};
        });
    CoreDialogs::RegisterOpener<RewardVideoDialog>(
        [](RewardVideoDialog& dialog, const std::vector<std::string>& args) {
            VideoType type = VideoType::Shop;
            int count = 0;
            std::string error = ParseOffer(args, type, count);
            if (error.empty()) {
                dialog.Show(type, count, false, nullptr);
            }
            return error;
        });
    CoreDialogs::RegisterOpener<NoAdsDialog>(
        [](NoAdsDialog& dialog, const std::vector<std::string>& args) {
            if (!args.empty()) {
                return std::string("NoAdsDialog takes no arguments");
            }
            dialog.ShowAdsControlPanel();
            return std::string{};
        });
}

namespace {

ScenarioResult ParseAds(const std::string& line, ScenarioCommands::Args& args) {
    std::string rest = line;
    std::string outcome = ScenarioCommands::NextWord(rest);
    long long n = 1;
    if (!SimulatedAdSdk::ParseOutcome(outcome) ||
        (!rest.empty() && (!ScenarioCommands::ParseInt(rest, n) || n < 1 || n > INT32_MAX))) {
        return ScenarioResult::Malformed("");
    }
    args = {outcome, std::to_string(n)};
    return ScenarioResult::Ok();
}

ScenarioResult ParseAdsLength(const std::string& rest, ScenarioCommands::Args& args) {
    float seconds = 0;
    if (!ScenarioCommands::ParseSeconds(rest, seconds)) {
        return ScenarioResult::Malformed("");
    }
    args = {rest};
    return ScenarioResult::Ok();
}

}  // namespace

void AdsDialogs::RegisterScenarioVerbs(ScenarioCommands& commands, ScriptedAds& ads) {
    commands.Add("ads", {.usage = "ads reward|fail|close|nofill [N]",
                         .parse = ParseAds,
                         .run = [&ads](const ScenarioCommands::Call& call) {
                             ads.ScriptAds(*SimulatedAdSdk::ParseOutcome(call.args[0]),
                                           std::stoi(call.args[1]));
                             return ScenarioResult::Ok();
                         }});
    commands.Add("ads-length", {.usage = "ads-length SECONDS",
                                .parse = ParseAdsLength,
                                .run = [&ads](const ScenarioCommands::Call& call) {
                                    ads.SetAdLength(std::stof(call.args[0]));
                                    return ScenarioResult::Ok();
                                }});
}

}  // namespace manna
