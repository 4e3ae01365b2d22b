/*
 * Carries one content update through a chain of HTTP callbacks, with `state_` deciding what each
 * step may still do. CheckAssetUpd requests the manifest, OnManifest fills the `waiting_` queue,
 * and StartNext keeps a limited number of requests running. Each file that passes its checks in
 * OnFile is staged and calls StartNext again, which goes to Install once nothing waits or is in
 * flight. Fail ends the chain from either phase, and responses that arrive afterwards are ignored.
 */
#include "game/content/UpdateDownloader.h"

#include "game/content/ResVersion.h"
#include "game/core/SdkManager.h"
#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Sha256.h"

namespace manna {

UpdateDownloader* UpdateDownloader::instance = nullptr;

UpdateDownloader::UpdateDownloader(HttpClient& http, KeyValueStore& store, SdkManager& sdk,
                                   Settings settings)
    : http_(http), store_(store), sdk_(sdk), settings_(std::move(settings)) {
    instance = this;
}

// Destroying `alive_` with the object expires the weak pointers held by pending callbacks, which
// then return without touching `this`. `instance` is cleared only if a later downloader has not
// replaced it.
UpdateDownloader::~UpdateDownloader() {
    *alive_ = false;
    if (instance == this) {
        instance = nullptr;
    }
}

void UpdateDownloader::CheckAssetUpd() {
    if (checked_) {
        return;
    }
    // Set before the source is looked at, so an unconfigured source also uses up the single check.
    checked_ = true;
    if (!settings_.source.Configured()) {
        state_ = State::UpToDate;
        return;
    }
    state_ = State::Checking;
    HttpRequest request =
        settings_.source.Get(UpdateManifest::kFileName,
                             static_cast<size_t>(BoundedRead::Cap(BoundedRead::Kind::Manifest)));
    std::weak_ptr<bool> alive = alive_;
    http_.Send(std::move(request), [this, alive](HttpResponse response) {
        if (!alive.expired()) {
            OnManifest(response);
        }
    });
}

void UpdateDownloader::OnManifest(const HttpResponse& response) {
    // Set up front so that every early return below ends in UpToDate; only a newer version with
    // files to fetch moves on to Downloading.
    state_ = State::UpToDate;
    if (!response.ok) {
        // No network or no server: play on with what is there.
        Log::Debug("Update:CheckAssetUpd", "no manifest: " + response.error);
        return;
    }
    std::string error;
    std::optional<UpdateManifest> manifest = UpdateManifest::Parse(response.body, UpdDir(), error);
    if (!manifest) {
        Log::Warn("Update:CheckAssetUpd", "manifest refused: " + error);
        return;
    }
    if (!ResVersion::CheckVer(settings_.packagedVer, manifest->ResVer, NativeResVer())) {
        Log::Debug("Update:CheckAssetUpd", "server content " + manifest->ResVer +
                                               " is not newer; packaged " + settings_.packagedVer +
                                               ", stored " + NativeResVer());
        return;
    }
    remoteVer_ = manifest->ResVer;
    // The stored version is left alone here, so a version without files is compared again at the
    // next start.
    if (!manifest->hasResList || manifest->ResList.empty()) {
        return;
    }
    // Clears anything an interrupted run left in staging, so the folder starts empty for this
    // manifest.
    FileSystem::RemoveAll(settings_.dataDir / kStagingDir);
    waiting_.assign(manifest->ResList.begin(), manifest->ResList.end());
    staged_.clear();
    state_ = State::Downloading;
    Log::Info("Update:CheckAssetUpd", "downloading content " + remoteVer_ + ": " +
                                          std::to_string(waiting_.size()) + " files");
    StartNext();
}

// Fills the free request slots, then tests for the end. With 5 files, 3 start and 2 wait; each
// success starts one more, and the fifth finds the queue empty and `inFlight_` at 0, so it
// installs. Both conditions are needed: an empty queue alone would install while files were still
// arriving.
void UpdateDownloader::StartNext() {
    while (state_ == State::Downloading && inFlight_ < kMaxParallel && !waiting_.empty()) {
        UpdateManifest::File file = std::move(waiting_.front());
        waiting_.pop_front();
        LoadRomateRes(file);
    }
    if (state_ == State::Downloading && inFlight_ == 0 && waiting_.empty()) {
        Install();
    }
}

void UpdateDownloader::LoadRomateRes(const UpdateManifest::File& file) {
    ++inFlight_;
    // One byte more than promised, so an oversized file is told from a complete one.
    HttpRequest request = settings_.source.Get(file.path, static_cast<size_t>(file.size) + 1);
    std::weak_ptr<bool> alive = alive_;
    http_.Send(std::move(request), [this, alive, file](HttpResponse response) {
        if (!alive.expired()) {
            // The slot is released before OnFile runs, because the StartNext it calls counts free
            // slots and needs 0 to install. Failed and late responses release theirs too.
            --inFlight_;
            OnFile(file, response);
        }
    });
}

void UpdateDownloader::OnFile(const UpdateManifest::File& file, const HttpResponse& response) {
    if (state_ != State::Downloading) {
        return;  // the update failed already
    }
    if (!response.ok) {
        Fail(file.path,
             response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error);
        return;
    }
    // The cheap length test comes before the hash and gives a clearer reason in the log.
    if (response.body.size() != file.size) {
        Fail(file.path, std::to_string(response.body.size()) + " bytes, the manifest says " +
                            std::to_string(file.size));
        return;
    }
    if (Sha256::Hex(response.body) != file.sha256) {
        Fail(file.path, "its SHA-256 is not the manifest's");
        return;
    }
    const std::filesystem::path target = settings_.dataDir / kStagingDir / file.path;
    if (!FileSystem::MakeDirs(target.parent_path()) ||
        !FileSystem::WriteFileAtomic(target, response.body, 0644)) {
        Fail(file.path, "cannot be written");
        return;
    }
    staged_.push_back(file.path);
    StartNext();
}

void UpdateDownloader::Fail(const std::string& path, const std::string& why) {
    Log::Warn("Update:LoadRomateRes", path + ": " + why + "; the content in place plays on");
    sdk_.LogEvent("upd:level:loadfail", "level", path);
    // Set so that responses still in flight are dropped by OnFile and write nothing more into
    // staging.
    state_ = State::Failed;
    waiting_.clear();
    FileSystem::RemoveAll(settings_.dataDir / kStagingDir);
}

void UpdateDownloader::Install() {
    const std::filesystem::path staging = settings_.dataDir / kStagingDir;
    for (const std::string& path : staged_) {
        const std::filesystem::path target = UpdDir() / path;
        if (!FileSystem::MakeDirs(target.parent_path()) ||
            !FileSystem::Rename(staging / path, target)) {
            Fail(path, "cannot be moved into " + UpdDir().string());
            return;
        }
    }
    FileSystem::RemoveAll(staging);
    if (!remoteVer_.empty()) {
        // Stored only after every rename has succeeded. Were it written earlier, a run that
        // stopped midway would leave a version recorded for files that are not there.
        store_.SetNativeResVer(remoteVer_);
    }
    state_ = State::Updated;
    Log::Info("Update:LoadRomateRes", "content " + remoteVer_ + " is in place");
    // Runs last, so the callback already sees the new files, the stored version and the Updated
    // state.
    if (onUpdated) {
        onUpdated();
    }
}

}  // namespace manna
