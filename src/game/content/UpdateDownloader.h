#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/content/DownloadSource.h"
#include "game/content/UpdateManifest.h"
#include "game/content/UpdateStore.h"

namespace manna {

class HttpClient;
class KeyValueStore;
class SdkManager;
struct HttpResponse;

// The content update, once per start: asks the content server for its manifest, and when
// its version is newer than the packaged one and not older than the one downloaded last
// (ResVersion::CheckVer), downloads every listed file, a few at a time, into a staging
// folder beside the update directory, each checked against its size and SHA-256. Only when
// every file is there are they moved into upd/, the version stored in "qz_NativeResVer" and
// `onUpdated` run (the level pack reload). A failed file logs "upd:level:loadfail" with its
// path and ends the update: nothing is moved, so the content already in place plays on and
// the next start tries the whole manifest again. No server configured: nothing is asked.
class UpdateDownloader {
public:
    static UpdateDownloader* instance;

    static constexpr const char* kUpdDir = "upd";
    // Downloads are staged here (beside upd/, so no manifest path can reach it).
    static constexpr const char* kStagingDir = "upd.incoming";
    static constexpr size_t kMaxParallel = 3;

    struct Settings {
        DownloadSource source;
        std::string packagedVer;  // ResVer of the packaged content
        std::filesystem::path dataDir;
    };

    enum class State { Idle, Checking, Downloading, Updated, UpToDate, Failed };

    UpdateDownloader(HttpClient& http, KeyValueStore& store, SdkManager& sdk, Settings settings);
    ~UpdateDownloader();
    UpdateDownloader(const UpdateDownloader&) = delete;
    UpdateDownloader& operator=(const UpdateDownloader&) = delete;

    // Starts the check; a second call in the same run does nothing.
    void CheckAssetUpd();

    State GetState() const { return state_; }
    std::string NativeResVer() const { return store_.NativeResVer(); }
    // The version the manifest being applied names; empty before.
    const std::string& ResRemoteVer() const { return remoteVer_; }
    std::filesystem::path UpdDir() const { return settings_.dataDir / kUpdDir; }

    // Run once every file of a newer version is in place (the level pack reload).
    std::function<void()> onUpdated;

private:
    void OnManifest(const HttpResponse& response);
    void StartNext();
    void LoadRomateRes(const UpdateManifest::File& file);
    void OnFile(const UpdateManifest::File& file, const HttpResponse& response);
    void Fail(const std::string& path, const std::string& why);
    void Install();

    HttpClient& http_;
    UpdateStore store_;
    SdkManager& sdk_;
    Settings settings_;
    State state_ = State::Idle;
    bool checked_ = false;
    std::string remoteVer_;
    std::deque<UpdateManifest::File> waiting_;
    std::vector<std::string> staged_;
    size_t inFlight_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace manna
