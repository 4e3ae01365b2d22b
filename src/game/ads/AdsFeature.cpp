/*
 * Wires the ad classes into the game and translates scenario text into calls on them. AddServices
 * creates the mediation wrapper and the test overlay, and Register then builds the placement
 * rules, hands them to DataManager and the layout loader, and adds the dialog openers and the home
 * button. What Register plugs into longer-lived objects is taken out again by teardown steps.
 * Scenario verbs work in two stages: a parse function checks the words and stores them as text,
 * and the run function converts that text again and acts on the host.
 */
#include "game/ads/AdsFeature.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/LayoutLoader.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioHost.h"
#include "game/ads/AdMediation.h"
#include "game/ads/AdPlacement.h"
#include "game/ads/ClickController.h"
#include "game/ads/FreeDiamondDialog.h"
#include "game/ads/NoAdsDialog.h"
#include "game/ads/RewardVideoDialog.h"
#include "game/ads/ScriptedAds.h"
#include "game/ads/TestAdOverlay.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/FeatureContext.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/core/SdkManager.h"
#include "game/core/VideoType.h"
#include "platform/SimulatedAdSdk.h"
#include "platform/SimulatedAttributionSdk.h"
#include "platform/SimulatedSocialSdk.h"

namespace manna {

namespace {

// The banner's strip on the canvas: a 50 dp banner across a 360 dp-wide phone (TestBanner
// draws the same strip on the desktop).
constexpr float kBannerHeight = 100.0f;

// The names accepted in scenario text, which must match exactly, including case and the spelling
// "Dialy". The size of the table also sets the range for numeric values, so it has to grow
// together with VideoType.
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

// Tries the names first, then a number from 0 to 12. On failure type keeps the value it had, and
// the caller gets false.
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

// RewardVideoDialog opener words; "" when fine, else the reason.
std::string ParseOffer(const std::vector<std::string>& args, VideoType& type, int& count) {
    // The defaults go in first, so missing words leave them standing: no words give Shop 50, and
    // "Prop" alone gives Prop 50.
    type = VideoType::Shop;
    count = RewardVideoDialog::kDefaultCount;
    if (args.size() > 2) {
        return "RewardVideoDialog takes TYPE COUNT (Shop 50)";
    }
    if (!args.empty() && !ParseVideoType(args[0], type)) {
        return "bad video type '" + args[0] + "': want a VideoType name (Shop) or 0..12";
    }
    // ScenarioCommands::ParseInt works on a long long and checks the range, so the narrowing to
    // int waits until the value has passed.
    long long diamonds = count;
    if (args.size() > 1 &&
        !ScenarioCommands::ParseInt(args[1], diamonds, 0, ScenarioCommands::kMaxCount)) {
        return "bad diamond count '" + args[1] + "': want a whole number from 0 to " +
               std::to_string(ScenarioCommands::kMaxCount);
    }
    count = static_cast<int>(diamonds);
    return {};
}

}  // namespace

void AdsFeature::AddServices(FeatureContext& context) {
    // The wrapper and the overlay must get the same ad SDK object, since the overlay steps and
    // shows that object's ads.
    auto& ads = context.Get<SimulatedAdSdk>();
    context.Make<AdMediation>(context.Get<SdkManager>(), ads,
                              &context.Get<SimulatedAttributionSdk>(),
                              &context.Get<SimulatedSocialSdk>());
    // Steps the simulated ad SDK and shows its ads over the game.
    context.Make<TestAdOverlay>(context.engine, ads, &context.queue);
}

void AdsFeature::Register(FeatureContext& context) {
    auto& data = context.Get<DataManager>();
    auto& placement =
        context.Make<AdPlacement>(context.Get<SdkManager>(), context.store, context.clock);
    // From here on DataManager's ad calls reach the placement rules through this plain pointer,
    // which does not own them.
    data.ads = &placement;
    // Clears the pointer only while it still refers to this placement, so a gateway installed
    // later by someone else stays in place.
    context.AtTeardown([&data, &placement] {
        if (data.ads == &placement) {
            data.ads = nullptr;
        }
    });
    context.AddFrameListener(context.Make<ClickController>(data));
    // While a banner can be shown, screens and dialogs keep their bottom above it.
    LayoutLoader& layouts = context.engine.Layouts();
    // A function rather than a fixed number, so the answer follows no-ads time: 100 while banners
    // are allowed, 0 once a fifth video has bought a day without ads.
    layouts.bottomInset = [&placement] { return placement.IsNoAds() ? 0.0f : kBannerHeight; };
    // The function above refers to placement, so it must not stay in the layout loader after
    // teardown.
    context.AtTeardown([&layouts] { layouts.bottomInset = nullptr; });
    RegisterOpeners();
    RegisterHomeEntries();
}

void AdsFeature::RegisterOpeners() {
    CoreDialogs::RegisterOpenerWithoutArguments<FreeDiamondDialog>(
        [](FreeDiamondDialog& dialog) { dialog.Show(); });
    CoreDialogs::RegisterOpener<RewardVideoDialog>(
        [](RewardVideoDialog& dialog, const std::vector<std::string>& args) {
            // Both values are placeholders: ParseOffer sets them before it looks at the words.
            VideoType type = VideoType::Shop;
            int count = 0;
            std::string error = ParseOffer(args, type, count);
            // The dialog is shown only for valid words; the text returned is the error, and an
            // empty one means success.
            if (error.empty()) {
                dialog.Show(type, count, false, nullptr);
            }
            return error;
        });
    CoreDialogs::RegisterOpenerWithoutArguments<NoAdsDialog>(
        [](NoAdsDialog& dialog) { dialog.ShowAdsControlPanel(); });
}

void AdsFeature::RegisterHomeEntries() {
    HomeEntries::Entry noAds;
    noAds.button = kNoAdsButton;
    // Reads the title on each refresh instead of once at registration, so the label takes whatever
    // text GameUi gives at that moment.
    noAds.refresh = [](Node& button) {
        HomeEntries::SetLabel(button, kNoAdsLabel, GameUi::TextByKey(NoAdsDialog::kTitleTextKey));
    };
    noAds.open = [](const HomeEntries::Screen& screen) {
        GameUi::PlayClick();
        GameUi::LogEvent("login:click:noads");
        // Without a dialog the tap ends here; the click sound and the log event have already gone
        // out.
        if (NoAdsDialog* dialog = CoreDialogs::FindOrCreate<NoAdsDialog>(screen.root)) {
            dialog->ShowAdsControlPanel();
        }
    };
    HomeEntries::Register(std::move(noAds));
}

namespace {

// Checks "OUTCOME [N]" and always stores two words on success, filling in a count of 1: "reward"
// becomes {"reward", "1"} and "fail 3" becomes {"fail", "3"}. The run function relies on both
// being there.
ScenarioResult ParseAds(const std::string& line, ScenarioCommands::Args& args) {
    std::string rest = line;
    std::string outcome = ScenarioCommands::NextWord(rest);
    long long n = 1;
    if (!SimulatedAdSdk::ParseOutcome(outcome)) {
        return ScenarioResult::Malformed("");
    }
    // NextWord has taken the outcome off rest, so what remains is the count. Zero, negative
    // numbers and extra words are rejected with the text that was found.
    if (!rest.empty() && !ScenarioCommands::ParseInt(rest, n, 1, INT32_MAX)) {
        return ScenarioResult::Malformed("ads " + outcome + " needs a count from 1 to " +
                                         std::to_string(INT32_MAX) + ", got '" + rest + "'");
    }
    args = {outcome, std::to_string(n)};
    return ScenarioResult::Ok();
}

ScenarioResult ParseAdsLength(const std::string& rest, ScenarioCommands::Args& args) {
    float seconds = 0;
    if (!ScenarioCommands::ParseSeconds(rest, seconds)) {
        return ScenarioCommands::SecondsExpected("ads-length", rest);
    }
    // The text is stored rather than the number, because Args holds words; the run function parses
    // it a second time.
    args = {rest};
    return ScenarioResult::Ok();
}

}  // namespace

void AdsFeature::RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) {
    // Only a host that scripts the simulated ad SDK has these verbs.
    auto* scripted = dynamic_cast<ScriptedAds*>(&host);
    if (!scripted) {
        return;
    }
    // The run functions keep a reference to the host, so the host must outlive the registered
    // commands.
    ScriptedAds& ads = *scripted;
    commands.Add("ads", {.usage = "ads reward|fail|close|nofill [N]",
                         .parse = ParseAds,
                         .run = [&ads](const ScenarioCommands::Call& call) {
                             long long count = 1;
                             // The result needs no check, because ParseAds accepted the same text
                             // and range. The same holds for the outcome dereferenced below.
                             ScenarioCommands::ParseInt(call.args[1], count, 1, INT32_MAX);
                             ads.ScriptAds(*SimulatedAdSdk::ParseOutcome(call.args[0]),
                                           static_cast<int>(count));
                             return ScenarioResult::Ok();
                         }});
    commands.Add("ads-length", {.usage = "ads-length SECONDS",
                                .parse = ParseAdsLength,
                                .run = [&ads](const ScenarioCommands::Call& call) {
                                    float seconds = 0;
                                    // ParseAdsLength has already accepted this text, so the
                                    // initial 0 is replaced.
                                    ScenarioCommands::ParseSeconds(call.args[0], seconds);
                                    ads.SetAdLength(seconds);
                                    return ScenarioResult::Ok();
                                }});
}

}  // namespace manna
