/*
 * Connects the online services to the game: it builds them, hooks them into the start-up, runs the
 * update prompt and offers scenario verbs that simulate the cloud. AddServices comes first,
 * because Register fetches the RemoteConfig and CloudStart made there. The end of the remote
 * config fetch only raises a flag in OnlineFrames; the prompt itself comes from a later frame. The
 * verbs act mostly by writing to the shared CloudScript, which scripted runs apply to the SDK
 * configuration.
 */
#include "game/online/OnlineFeature.h"

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/FrameListener.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioHost.h"
#include "engine/SceneManager.h"
#include "game/core/AppLinks.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManagerTemplate.h"
#include "game/core/DialogBase.h"
#include "game/core/FeatureContext.h"
#include "game/core/SdkManager.h"
#include "game/online/CloudPlayerRecord.h"
#include "game/online/CloudScript.h"
#include "game/online/CloudStart.h"
#include "game/online/RemoteConfig.h"
#include "game/online/UpdateCheck.h"
#include "game/online/UpdateDialog.h"
#include "game/services/SdkBootstrap.h"
#include "game/services/SdkConfig.h"
#include "platform/BoundedRead.h"
#include "platform/DeviceInfo.h"
#include "platform/JsonFile.h"

namespace manna {

namespace {

// The update prompt waits for the scene with this name; in other scenes the home timer stands at
// zero.
constexpr const char* kHomeScene = "Start";
// The home screen's loading view and the dialogs it opens by itself come first.
constexpr float kHomeSettleSeconds = 3.0f;

// The database's retries on real time, and the update check: once the fetch has ended, when
// the home screen has shown for a while with no dialog open, so the prompt is not hidden
// under the start-up dialogs.
class OnlineFrames : public FrameListener {
public:
    OnlineFrames(CloudStart& cloud, UpdateCheck& update, SceneManager& scenes)
        : cloud_(cloud), update_(update), scenes_(scenes) {}

    // Runs the cloud's retries in whatever scene is showing, then counts time on the home screen.
    // A check that falls due after 1 second there waits until 3 seconds have passed; one that
    // falls due after 10 seconds runs on the next frame without an open dialog.
    void OnFrame(float dt, float unscaledDt) override {
        cloud_.Advance(unscaledDt);
        Node* screen = scenes_.CurrentName() == kHomeScene ? scenes_.Current() : nullptr;
        // Leaving the home screen makes this null and coming back makes it a node again, so each
        // visit counts from zero.
        if (screen != screen_) {
            screen_ = screen;
            homeSeconds_ = 0;
        }
        if (!screen) {
            return;
        }
        homeSeconds_ += dt;
        // An open dialog only delays the check: the timer runs on beneath it, and the flag stays
        // up until a frame finds no dialog.
        if (checkDue && homeSeconds_ >= kHomeSettleSeconds && !DialogBase::AnyShown(*screen)) {
            // Lowered before the check, so one ended fetch leads to one check, whether or not
            // there is an update to show.
            checkDue = false;
            CheckUpdate(*screen);
        }
    }

    void CheckUpdate(Node& screen) {
        int status = update_.AppUpdateStatus();
        if (status == UpdateCheck::kNone) {
            return;
        }
        // Without a dialog to show, the prompt is dropped; the flag is already down and nothing
        // tries again.
        if (UpdateDialog* dialog = CoreDialogs::FindOrCreate<UpdateDialog>(screen)) {
            dialog->Show(status == UpdateCheck::kForced);
        }
    }

    // Raised from outside by Register and by the fetch's callback, lowered by OnFrame.
    bool checkDue = false;

private:
    CloudStart& cloud_;
    UpdateCheck& update_;
    SceneManager& scenes_;
    // Compared with the current scene's node to notice a change, and not otherwise used.
    Node* screen_ = nullptr;
    float homeSeconds_ = 0;
};

// Describes this machine for the cloud record: the app's version and package come from the game's
// settings, the rest from the platform, and the type is fixed.
CloudPlayerRecord::Device ThisDevice(const DataManagerTemplate& settings) {
    CloudPlayerRecord::Device device;
    device.appVersion = settings.AppVersion;
    device.appID = settings.PackageName;
    device.deviceName = DeviceInfo::DeviceName();
    device.deviceModel = DeviceInfo::DeviceModel();
    device.deviceType = "Desktop";
    device.deviceID = DeviceInfo::DeviceId();
    device.deviceOS = DeviceInfo::OperatingSystem();
    device.language = DeviceInfo::SystemLanguageName();
    device.platform = DeviceInfo::PlatformName();
    return device;
}

// Accepts "off" alone, or "on" with any choice of the three switches. The words stay in args for
// the verb's run step, which relies on this check and reads args[0] without looking at the size.
ScenarioResult ParseCloud(const std::string& rest, ScenarioCommands::Args& args) {
    args = ScenarioCommands::Words(rest);
    if (args.size() == 1 && args[0] == "off") {
        return ScenarioResult::Ok();
    }
    if (args.empty() || args[0] != "on") {
        return ScenarioResult::Malformed("");
    }
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] != "db" && args[i] != "data" && args[i] != "events") {
            return ScenarioResult::Malformed("cloud on takes db, data and events, got '" + args[i] +
                                             "'");
        }
    }
    return ScenarioResult::Ok();
}

// The values as one JSON text in args[0]: inline (starting with '{'), or read from FILE.
ScenarioResult ParseRemoteConfig(const std::string& rest, ScenarioCommands::Args& args) {
    if (rest == "fail") {
        args = {"fail"};
        return ScenarioResult::Ok();
    }
    // Has to come before rest.front() below, which is undefined on an empty string.
    if (rest.empty()) {
        return ScenarioResult::Malformed("");
    }
    std::string text = rest;
    std::string error;
    // Whatever does not begin with '{' is taken as a file name, so a JSON array typed inline is
    // looked up as a file.
    if (rest.front() != '{') {
        std::optional<std::string> read = BoundedRead::File(rest, BoundedRead::Kind::Config, error);
        if (!read) {
            return ScenarioResult::Malformed("remote-config: " + rest + " " + error);
        }
        text = std::move(*read);
    }
    std::optional<nlohmann::json> values = JsonFile::Parse(text, error);
    if (!values || !values->is_object()) {
        return ScenarioResult::Malformed("remote-config wants a JSON object" +
                                         (error.empty() ? "" : ": " + error));
    }
    // Written out again from the parsed value, so the run step gets the same kind of text from a
    // file as from inline JSON and does not touch the file itself.
    args = {values->dump()};
    return ScenarioResult::Ok();
}

ScenarioResult ParsePushToken(const std::string& rest, ScenarioCommands::Args& args) {
    args = ScenarioCommands::Words(rest);
    return args.size() == 1 ? ScenarioResult::Ok() : ScenarioResult::Malformed("");
}

// A running game may still have no cloud record, so this is tested here and reported as a failed
// step.
ScenarioResult RunPushToken(const ScenarioCommands::Call& call) {
    if (!CloudPlayerRecord::instance) {
        return ScenarioResult::Failed("expected the cloud record, got none");
    }
    CloudPlayerRecord::instance->OnTokenReceived(call.args[0]);
    return ScenarioResult::Ok();
}

}  // namespace

void OnlineFeature::AddServices(FeatureContext& context) {
    auto& sdk = context.Get<SdkManager>();
    const auto& settings = context.Get<DataManagerTemplate>();
    // The remote config and the record are made before the CloudStart that takes references to
    // them.
    auto& remote = context.Make<RemoteConfig>(
        sdk, AppLinks::StorePageAddress(settings.StoreUrl, settings.PackageName));
    auto& record = context.Make<CloudPlayerRecord>(sdk, context.store, ThisDevice(settings));
    auto& cloud = context.Make<CloudStart>(
        sdk, remote, record,
        CloudStart::Services{context.http, context.queue, context.journal, context.clock,
                             context.options.dataDir, context.options.scripted});
    auto& bootstrap = context.Get<SdkBootstrap>();
    // Only stores the call; the cloud starts when the bootstrap runs it.
    bootstrap.initCloud = [&cloud] { cloud.InitCloud(); };
    if (context.options.scripted) {
        bootstrap.configured = [](SdkConfig& config) { CloudScript::Instance().ApplyTo(config); };
    }
    // The first callback holds a reference to the CloudStart, so both are taken off the bootstrap
    // at teardown and cannot be called after it.
    context.AtTeardown([&bootstrap] {
        bootstrap.initCloud = nullptr;
        bootstrap.configured = nullptr;
    });
}

void OnlineFeature::Register(FeatureContext& context) {
    auto& remote = context.Get<RemoteConfig>();
    const auto& settings = context.Get<DataManagerTemplate>();
    auto& update = context.Make<UpdateCheck>(context.Get<SdkManager>(), context.store,
                                             context.clock, settings.AppVersion);
    auto& frames =
        context.Make<OnlineFrames>(context.Get<CloudStart>(), update, context.engine.Scenes());
    context.AddFrameListener(frames);
    // A fetch that already ended (before this feature registered) is checked too.
    frames.checkDue = remote.HasFetched();
    // Sets a flag instead of checking at once, because the fetch may end in any scene or under an
    // open dialog.
    remote.onFetchEnded = [&frames] { frames.checkDue = true; };
    context.AtTeardown([&remote] { remote.onFetchEnded = nullptr; });
    CoreDialogs::RegisterOpener<UpdateDialog>(
        [](UpdateDialog& dialog, const std::vector<std::string>& args) {
            // Checks the words of the dialog command: none shows the optional form, "force" the
            // forced one, and anything else returns the usage text. An empty string means success.
            if (args.size() > 1 || (args.size() == 1 && args[0] != "force")) {
                return std::string("usage: dialog UpdateDialog [force]");
            }
            dialog.Show(!args.empty());
            return std::string();
        });
}

void OnlineFeature::RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) {
    (void)host;
    // The verbs share one CloudScript instance, so it is reset before they are added.
    CloudScript::Instance().Reset();
    commands.Add("cloud", {.usage = "cloud on [db] [data] [events]|off",
                           .parse = ParseCloud,
                           .run = [](const ScenarioCommands::Call& call) {
                               CloudScript& script = CloudScript::Instance();
                               script.cloudOn = call.args[0] == "on";
                               // Each command replaces the whole set instead of adding to it:
                               // "cloud on db" followed by "cloud on data" leaves only data on.
                               // After "cloud off" the loop has no words to read and all three
                               // stay false.
                               script.db = script.data = script.events = false;
                               for (size_t i = 1; i < call.args.size(); ++i) {
                                   script.db = script.db || call.args[i] == "db";
                                   script.data = script.data || call.args[i] == "data";
                                   script.events = script.events || call.args[i] == "events";
                               }
                               return ScenarioResult::Ok();
                           }});
    commands.Add(
        "remote-config",
        {.usage = "remote-config FILE|{JSON}|fail",
         .parse = ParseRemoteConfig,
         .run = [](const ScenarioCommands::Call& call) {
             CloudScript& script = CloudScript::Instance();
             // Scripted values imply that the cloud is on; db, data and events keep what the cloud
             // verb gave them.
             script.cloudOn = true;
             script.remoteFails = call.args[0] == "fail";
             std::string error;
             // A scripted failure also clears the values of an earlier remote-config command.
             script.remoteValues =
                 script.remoteFails
                     ? nlohmann::json::object()
                     : JsonFile::Parse(call.args[0], error).value_or(nlohmann::json::object());
             return ScenarioResult::Ok();
         }});
    commands.Add("push-token", {.usage = "push-token TOKEN",
                                .parse = ParsePushToken,
                                .run = RunPushToken,
                                .needsGame = true});
}

}  // namespace manna
