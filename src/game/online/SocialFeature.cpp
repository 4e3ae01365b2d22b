/*
 * Connects the social login, the gift and the share screen to the rest of the game. AddServices
 * hands the simulated SDK its session file; Register then builds the gift, the album and the
 * sign-in overlay and fills the hooks through which other code reaches them: the SDK's share, the
 * step after a completed level and the home button. A teardown step clears the first two again.
 * RegisterScenarioVerbs adds commands that let a script drag by pointer and set the outcome of a
 * login.
 */
#include "game/online/SocialFeature.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioHost.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/FeatureContext.h"
#include "game/core/HomeEntries.h"
#include "game/core/SdkManager.h"
#include "game/online/LinkoraDialog.h"
#include "game/online/ScriptedSocial.h"
#include "game/online/ShareAlbum.h"
#include "game/online/ShareDialog.h"
#include "game/online/SocialGift.h"
#include "game/online/SocialSignInOverlay.h"
#include "game/play/LevelCompleteDialog.h"
#include "platform/Log.h"
#include "platform/SimulatedSocialSdk.h"

namespace manna {

namespace {

// The desktop's share: the link goes to the clipboard (when there is a display), then to the
// social SDK's share.
void ShareOnDesktop(SimulatedSocialSdk& social, const std::string& url,
                    std::function<void(int)> ended) {
    // SDL's clipboard needs the video subsystem, which a run without a window may not have
    // started. SDL_SetClipboardText returns 0 on success; a failure is only logged, and the share
    // below goes on.
    if (!url.empty() && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (SDL_SetClipboardText(url.c_str()) == 0) {
            Log::Info("SocialFeature:Share", "the share link is on the clipboard");
        } else {
            Log::Warn("SocialFeature:Share", std::string("no clipboard: ") + SDL_GetError());
        }
    }
    // Turns the SDK's status into the code the caller expects: 1 for Shared, 0 for any other
    // status. ShareDialog reports the daily task on 1 only.
    social.ShareLink(url, [ended = std::move(ended)](SocialSdk::ShareStatus status) {
        if (ended) {
            ended(status == SocialSdk::ShareStatus::Shared ? 1 : 0);
        }
    });
}

}  // namespace

void SocialFeature::AddServices(FeatureContext& context) {
    // The session is read before the services start: the login state holds from the start.
    context.Get<SimulatedSocialSdk>().SetSessionFile(context.options.dataDir / kSessionFile);
}

void SocialFeature::Register(FeatureContext& context) {
    auto& sdk = context.Get<SdkManager>();
    auto& data = context.Get<DataManager>();
    auto& social = context.Get<SimulatedSocialSdk>();
    auto& gift = context.Make<SocialGift>(sdk, data);
    // Either flag alone is enough to sandbox the album under dataDir.
    context.Make<ShareAlbum>(context.options.dataDir,
                             context.options.headless || context.options.scripted,
                             data.Settings().PackageName);
    context.AddFrameListener(
        context.Make<SocialSignInOverlay>(context.engine, social, &context.queue));

    // Holds social by reference, so the hook must not be called once that service is gone; the
    // teardown step below empties it.
    sdk.socialShare = [&social](const std::string& url, std::function<void(int)> ended) {
        ShareOnDesktop(social, url, std::move(ended));
    };
    // Shows the share screen in the scene it is given, and does nothing when no dialog can be
    // found or created there.
    LevelCompleteDialog::shareStep = [](Node& sceneRoot) {
        if (ShareDialog* dialog = CoreDialogs::FindOrCreate<ShareDialog>(sceneRoot)) {
            dialog->Show();
        }
    };
    // shareStep is static and would otherwise outlive this context, so both hooks are emptied
    // together.
    context.AtTeardown([&sdk] {
        sdk.socialShare = nullptr;
        LevelCompleteDialog::shareStep = nullptr;
    });

    RegisterOpeners();
    HomeEntries::Entry entry;
    entry.button = SocialGift::kHomeButton;
    // The button is offered only while logged out. The refresh below also hands the gift the
    // button's node, which it remembers so that a later login or logout can update it.
    entry.shown = [&gift] { return !gift.IsLoggedIn(); };
    entry.refresh = [&gift](Node& button) { gift.RefreshHomeButton(button); };
    entry.open = [&gift](const HomeEntries::Screen& screen) { gift.OnHomeButton(screen.root); };
    HomeEntries::Register(std::move(entry));
}

void SocialFeature::RegisterOpeners() {
    // No argument opens the dialog with Show(false) and "first" with Show(true); anything else
    // returns the usage text. An empty string means success.
    CoreDialogs::RegisterOpener<LinkoraDialog>(
        [](LinkoraDialog& dialog, const std::vector<std::string>& args) {
            if (args.size() > 1 || (args.size() == 1 && args[0] != "first")) {
                return std::string("usage: dialog LinkoraDialog [first]");
            }
            dialog.Show(!args.empty());
            return std::string();
        });
    CoreDialogs::RegisterOpenerWithoutArguments<ShareDialog>(
        [](ShareDialog& dialog) { dialog.Show(); });
}

namespace {

// Splits "ok player7" into the arguments ok and player7, while a bare cancel gives one argument.
// Text after cancel, a missing id or an id with a blank inside is malformed, so the run step can
// read args[1] whenever args[0] is ok.
ScenarioResult ParseSocial(const std::string& line, ScenarioCommands::Args& args) {
    std::string rest = line;
    std::string outcome = ScenarioCommands::NextWord(rest);
    if (outcome == "cancel" && rest.empty()) {
        args = {outcome};
        return ScenarioResult::Ok();
    }
    if (outcome != "ok") {
        return ScenarioResult::Malformed("");
    }
    if (rest.empty() || rest.find_first_of(" \t") != std::string::npos) {
        return ScenarioResult::Malformed("social ok needs one account id, got '" + rest + "'");
    }
    args = {outcome, rest};
    return ScenarioResult::Ok();
}

// RunDrag indexes both arguments unchecked, so exactly two node paths must get through here.
ScenarioResult ParseDrag(const std::string& rest, ScenarioCommands::Args& args) {
    args = ScenarioCommands::Words(rest);
    if (args.size() != 2 || !ScenarioCommands::IsPath(args[0]) ||
        !ScenarioCommands::IsPath(args[1])) {
        return ScenarioResult::Malformed("");
    }
    return ScenarioResult::Ok();
}

// Presses on the first node, moves the pointer to the second in a few steps and releases it
// there, through the engine's pointer input as a player's finger would.
ScenarioResult RunDrag(const ScenarioCommands::Call& call) {
    Node& root = *call.host.SceneRoot();
    ScenarioCommands::PathMatch from = ScenarioCommands::ResolvePath(root, call.args[0]);
    ScenarioCommands::PathMatch to = ScenarioCommands::ResolvePath(root, call.args[1]);
    // When both paths fail, the error of the first is the one reported.
    if (!from.node || !to.node) {
        return ScenarioResult::Failed("expected " + call.args[0] + " and " + call.args[1] +
                                      ", got " + (from.node ? to.error : from.error));
    }
    // Only the start is checked for visibility; the target merely has to exist.
    if (!from.node->IsVisible()) {
        return ScenarioResult::Failed("expected " + call.args[0] + " visible, got hidden");
    }
    Engine& engine = *Engine::instance;
    Vec2 a = from.node->CanvasPosition();
    Vec2 b = to.node->CanvasPosition();
    constexpr int kSteps = 6;
    engine.PointerDown(a.x, a.y);
    // With x going from 100 to 400 the moves land on 150, 200 and so on up to 400: the last step
    // has t = 1 and reaches the target before the release. Both ends were read up front, so the
    // dragged node's own movement does not bend the path.
    for (int i = 1; i <= kSteps; ++i) {
        float t = static_cast<float>(i) / kSteps;
        engine.PointerMove(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    engine.PointerUp(b.x, b.y);
    return ScenarioResult::Ok();
}

}  // namespace

void SocialFeature::RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) {
    commands.Add(
        "drag", {.usage = "drag @FROM @TO", .parse = ParseDrag, .run = RunDrag, .needsGame = true});
    // The social verb needs a host that can script logins; with any other host only drag is added.
    // The run step keeps a reference to that host, which therefore has to outlive the commands.
    auto* scripted = dynamic_cast<ScriptedSocial*>(&host);
    if (!scripted) {
        return;
    }
    ScriptedSocial& social = *scripted;
    commands.Add("social", {.usage = "social ok ID|cancel",
                            .parse = ParseSocial,
                            .run = [&social](const ScenarioCommands::Call& call) {
                                bool ok = call.args[0] == "ok";
                                // A cancel passes an empty id, as its argument list has no second
                                // entry.
                                social.ScriptSocialLogin(ok, ok ? call.args[1] : "");
                                return ScenarioResult::Ok();
                            }});
}

}  // namespace manna
