/*
 * Sets up content delivery for a game and adds the scenario verbs that test it. LoadAhead reads a
 * level pack early and keeps it until Register hands it to the level loader. Register then links
 * the parts by callbacks: a loaded level table starts the picture preload, and a finished update
 * loads the pack again. Those links are made before the first load and the update check start, so
 * neither can finish unheard. The verbs point later games at a local server and wait for
 * downloads.
 */
#include "game/content/ContentFeature.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/Engine.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioHost.h"
#include "engine/ScenarioResult.h"
#include "game/content/DownloadServer.h"
#include "game/content/LevelAssetLoader.h"
#include "game/content/LevelImageLoader.h"
#include "game/content/LevelPack.h"
#include "game/content/ResListModel.h"
#include "game/content/UpdateDownloader.h"
#include "game/core/DataManager.h"
#include "game/core/DataManagerTemplate.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventListener.h"
#include "game/core/FeatureContext.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"
#include "game/core/Subscription.h"

namespace manna {

// Static, so it outlives a single game: the verb sets it before a game is launched, and that
// game's Register reads it.
std::string ContentFeature::scenarioServer;

namespace {

// Beside the build's other generated files: the packaged level packs.
constexpr const char* kStreamingFolder = "StreamingAssets";
// Bounds content-wait, so a stalled download fails the scenario instead of hanging it.
constexpr auto kWaitLimit = std::chrono::seconds(20);
}  // namespace

std::string ContentFeature::ServerAddress(const std::string& templateUrl) {
    if (!scenarioServer.empty()) {
        return scenarioServer;
    }
    // A variable that is set but empty counts as unset, and the template's address is used.
    if (const char* env = std::getenv(kServerEnv); env && *env) {
        return env;
    }
    return templateUrl;
}

namespace {

// Fetches the next pictures ahead whenever a level table is loaded.
struct PreloadOnLevelAsset {
    explicit PreloadOnLevelAsset(LevelImageLoader& images) : images_(images) {
        // The listener is bound to this object's address, so the object must stay where it was
        // made.
        sub_ = EnumEventSystem::Subscribe(
            EnumEvent::LevelAsset, EventListener::Bind(this, &PreloadOnLevelAsset::OnLevelAsset));
    }
    void OnLevelAsset(int key, EventPayload* payload) {
        (void)key;
        (void)payload;
        images_.PreLoadLevelImages();
    }
    LevelImageLoader& images_;
    Subscription sub_;
};

}  // namespace

void ContentFeature::LoadAhead(const AheadContext& ahead) {
    levels_ = LevelAssetLoader::ReadAhead(
        ahead.options.dataDir, ahead.options.generatedDir / kStreamingFolder, CountryType::English);
}

void ContentFeature::Register(FeatureContext& context) {
    auto& data = context.Get<DataManager>();
    const DataManagerTemplate& settings = data.Settings();
    // Taken out of the member before the native check, so the pack is released on that path too.
    // Moving from an optional leaves it holding a moved-from value, hence the explicit reset.
    std::optional<LevelAssetLoader::Ahead> ahead = std::move(levels_);
    levels_.reset();
    if (settings.ResIsNative) {
        return;
    }
    auto& sdk = context.Get<SdkManager>();
    const std::filesystem::path& dataDir = context.options.dataDir;
    DownloadSource source;
    source.baseUrl = ServerAddress(settings.baseUrl);
    // DownloadSource::Url adds its own slash, so "base//" is cut to "base" and yields
    // "base/app/path". An address of slashes alone ends up empty, which means no content server.
    // The empty test comes first because back() needs at least one character.
    while (!source.baseUrl.empty() && source.baseUrl.back() == '/') {
        source.baseUrl.pop_back();
    }
    source.appId = settings.PackageName;

    auto& levels = context.Make<LevelAssetLoader>(data, dataDir,
                                                  context.engine.GeneratedDir() / kStreamingFolder);
    if (ahead) {
        // Must come before the LoadLevelAssetAsync call at the end of this method, or that load
        // could not use the pack.
        levels.Offer(std::move(*ahead));
    }
    // Without a language manager the country is English, the same choice LoadAhead makes.
    CountryType country = LanguageManager::instance
                              ? LanguageManager::instance->GetCurrentCountryType()
                              : CountryType::English;
    auto& images = context.Make<LevelImageLoader>(
        context.http, sdk, data,
        LevelImageLoader::Settings{source, dataDir, context.options.assetsDir / "sprites",
                                   LevelPack::CountryTypeName(country)});
    images.networkAvailable = [&sdk] { return sdk.NetworkAvailable(); };
    // Made before the first load below, so that the first level table already triggers a picture
    // preload.
    context.Make<PreloadOnLevelAsset>(images);
    auto& updates = context.Make<UpdateDownloader>(
        context.http, context.store, sdk,
        UpdateDownloader::Settings{
            source,
            ResListModel::Load(context.options.assetsDir / "config" / "ResListModel.json").ResVer,
            dataDir});
    // Puts the updated pack into use in the running game. Set before CheckAssetUpd, so the check
    // never finds the callback missing.
    updates.onUpdated = [&levels] { levels.LoadLevelAssetAsync(); };

    data.loadLevelPack = [&levels] { levels.LoadLevelAssetAsync(); };
    // The callback holds a reference to the loader, so it is removed at teardown; otherwise
    // DataManager could call into a loader that is gone.
    context.AtTeardown([&data] { data.loadLevelPack = nullptr; });
    // The language manager chose the country before this feature was made: the pack of its
    // choice is loaded now, before any screen asks for it.
    levels.LoadLevelAssetAsync();
    updates.CheckAssetUpd();
}

void ContentFeature::RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) {
    (void)host;
    commands.Add("content-server",
                 {.usage = "content-server DIR",
                  .parse =
                      [](const std::string& rest, ScenarioCommands::Args& args) {
                          if (rest.empty()) {
                              return ScenarioResult::Malformed("");
                          }
                          // The overload with an error code does not throw, so a folder that
                          // cannot be examined also ends as a malformed line.
                          std::error_code ec;
                          if (!std::filesystem::is_directory(rest, ec)) {
                              return ScenarioResult::Malformed("content-server: " + rest +
                                                               ": is not a directory");
                          }
                          // The rest of the line is one argument, so a folder name with spaces
                          // stays whole.
                          args = {rest};
                          return ScenarioResult::Ok();
                      },
                  .run =
                      [](const ScenarioCommands::Call& call) {
                          // One server for the run, serving the folder last named; the games
                          // launched (or restarted) after this line use it.
                          static DownloadServer server;
                          std::string error;
                          // Port 0 picks a free port, so the address is known only afterwards,
                          // from Url(). Naming another folder stops the old server first; a game
                          // already running keeps the address it copied in Register.
                          if (!server.Start(call.args[0], "127.0.0.1", 0, error)) {
                              return ScenarioResult::Malformed("content-server: " + error);
                          }
                          scenarioServer = server.Url();
                          return ScenarioResult::Ok();
                      },
                  .needsGame = false});
    // The download runs on the network, not in game time: this waits for it in real time.
    commands.Add(
        "content-wait",
        {.usage = "content-wait",
         .parse =
             [](const std::string& rest, ScenarioCommands::Args& args) {
                 args.clear();
                 return rest.empty() ? ScenarioResult::Ok() : ScenarioResult::Malformed("");
             },
         .run =
             [](const ScenarioCommands::Call& call) {
                 // A missing updater counts as up to date and a missing image loader as idle, so a
                 // game with native content does not wait at all. Both are asked anew on each
                 // turn, because a finished update can lead to new picture downloads.
                 auto busy = [] {
                     UpdateDownloader* updates = UpdateDownloader::instance;
                     auto state = updates ? updates->GetState() : UpdateDownloader::State::UpToDate;
                     LevelImageLoader* images = LevelImageLoader::instance;
                     return state == UpdateDownloader::State::Checking ||
                            state == UpdateDownloader::State::Downloading ||
                            (images && images->InFlight() > 0);
                 };
                 auto end = std::chrono::steady_clock::now() + kWaitLimit;
                 while (busy() && std::chrono::steady_clock::now() < end) {
                     // Frames of zero length keep the game loop turning without advancing game
                     // time. With 5 ms of sleep a turn, the 20 s limit allows at most 4000 turns.
                     call.host.Frame(0.0f);
                     std::this_thread::sleep_for(std::chrono::milliseconds(5));
                 }
                 // The loop ends either way, so the state is asked once more: downloads that
                 // finished during the last turn still count as success.
                 if (busy()) {
                     return ScenarioResult::Failed(
                         "expected the content downloads to end, got them still running");
                 }
                 return ScenarioResult::Ok();
             },
         .needsGame = true});
}

}  // namespace manna
