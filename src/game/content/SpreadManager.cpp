/*
 * Loads the promotion list and gathers the banners that can be drawn. LoadSpreader parses the
 * remote value and compares its version with the stored one, then either downloads each picture or
 * tries the cache first. Both ways end in AddBanner, which puts the picture into the sprite cache
 * and appends to SpreaderDataList. Only the download path calls onBannerAdded; after cached
 * banners, the caller reads the list itself.
 */
#include "game/content/SpreadManager.h"

#include <utility>

#include "engine/SpriteCache.h"
#include "game/content/SpreadDownload.h"
#include "game/core/SdkManager.h"
#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SafePath.h"

namespace manna {

SpreadManager* SpreadManager::instance = nullptr;

SpreadManager::SpreadManager(KeyValueStore& store, HttpClient& http, const SdkManager& sdk,
                             SpriteCache* sprites, std::filesystem::path dataDir)
    : keys_(store), http_(http), sdk_(sdk), sprites_(sprites), dataDir_(std::move(dataDir)) {
    instance = this;
}

SpreadManager::~SpreadManager() {
    // The pointer is cleared only if it still refers to this object, so destroying an older
    // manager does not unregister a newer one.
    if (instance == this) {
        instance = nullptr;
    }
}

std::optional<std::filesystem::path> SpreadManager::CacheFile(const Spreader& spreader) const {
    std::optional<std::filesystem::path> file =
        SafePath::Resolve(spreadPath, std::to_string(spreader.ID) + ".png");
    if (!file) {
        Log::Error("SpreadManager:CacheFile", "the picture of game " + std::to_string(spreader.ID) +
                                                  " leads out of " + spreadPath.string());
    }
    return file;
}

void SpreadManager::LoadSpreader() {
    // A second pass at this point would start the same downloads again and append banners twice.
    // If every download failed, both conditions are clear and the next call tries again.
    if (!SpreaderDataList.empty() || m_nPending > 0) {
        return;
    }
    spreadPath = dataDir_ / kCacheDir;
    if (!FileSystem::MakeDirs(spreadPath)) {
        Log::Error("SpreadManager:LoadSpreader", "cannot make " + spreadPath.string());
        return;
    }
    std::optional<SpreaderCfg> cfg =
        SpreaderCfg::Parse(sdk_.GetRemoteConfigStringValue(kConfigKey));
    if (!cfg) {
        SpreaderList.clear();
        return;
    }
    SpreaderList = cfg->spreaders;
    // With a new version the cache is not consulted, as <ID>.png may still hold the previous
    // picture of the same game.
    if (keys_.CfgVer() != cfg->version) {
        keys_.SetCfgVer(cfg->version);
        for (const Spreader& spreader : SpreaderList) {
            DownSprite(spreader);
        }
        return;
    }
    for (const Spreader& spreader : SpreaderList) {
        std::optional<std::filesystem::path> file = CacheFile(spreader);
        // A game whose path was refused is skipped altogether, neither read nor downloaded.
        if (file && !ReadCached(spreader, *file)) {
            Download(spreader, *file);
        }
    }
}

bool SpreadManager::ReadCached(const Spreader& spreader, const std::filesystem::path& file) {
    if (!FileSystem::Exists(file)) {
        return false;
    }
    std::string error;
    std::optional<std::string> bytes = BoundedRead::File(file, BoundedRead::Kind::Picture, error);
    SpreadPicture::Surface picture;
    if (bytes) {
        picture = SpreadPicture::Decode(*bytes, error);
    }
    if (!picture) {
        Log::Warn("SpreadManager:ReadCached",
                  file.string() + ": " + error + "; downloading it again");
        return false;
    }
    // The result is not passed on: the file decoded, so there is nothing to download even if the
    // banner cannot be drawn.
    AddBanner(spreader, *picture);
    return true;
}

void SpreadManager::DownSprite(const Spreader& spreader) {
    if (std::optional<std::filesystem::path> file = CacheFile(spreader)) {
        Download(spreader, *file);
    }
}

void SpreadManager::Download(const Spreader& spreader, const std::filesystem::path& file) {
    // Counted before the start, so the decrement in the callback always has its matching
    // increment.
    ++m_nPending;
    // scope_.Ref() keeps the callback from running once the manager is gone, which is what makes
    // capturing `this` valid. The spreader is copied because SpreaderList may be replaced
    // meanwhile.
    SpreadDownload::Start(
        http_, spreader.pngAddress, file, scope_.Ref(),
        [this, spreader](SpreadDownload::Ending ending, SpreadPicture::Surface picture) {
            // Lowered before onBannerAdded runs, so a dialog that asks PendingDownloads from there
            // no longer counts this one.
            --m_nPending;
            // The order of the conditions matters: picture is null unless the ending is Done, so
            // it must not be dereferenced earlier.
            if (ending == SpreadDownload::Ending::Done && AddBanner(spreader, *picture) &&
                onBannerAdded) {
                onBannerAdded();
            }
        });
}

bool SpreadManager::AddBanner(const Spreader& spreader, SDL_Surface& picture) {
    std::string name = kSpritePrefix + std::to_string(spreader.ID);
    if (!sprites_) {
        Log::Warn("SpreadManager:AddBanner",
                  "no sprite cache: game " + std::to_string(spreader.ID) + " is not shown");
        return false;
    }
    if (!sprites_->Put(name, &picture)) {
        return false;
    }
    // The entry is added only after Put succeeded, so each name in the list, such as "spread:7"
    // for ID 7, was accepted by the sprite cache.
    SpreaderDataList.push_back({spreader, std::move(name)});
    return true;
}

}  // namespace manna
