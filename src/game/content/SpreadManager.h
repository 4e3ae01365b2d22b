#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Lifetime.h"
#include "game/content/SpreadPicture.h"
#include "game/content/SpreadStore.h"
#include "game/content/SpreaderCfg.h"

namespace manna {

class HttpClient;
class KeyValueStore;
class SdkManager;
class SpriteCache;

// A promoted game whose banner is ready to show.
struct SpreaderData {
    Spreader spreader;
    std::string pngSprite;  // the banner's name in the sprite cache
};

// The cross-promotion list: read from the remote value "SpreadConf" (SpreaderCfg), its banner
// pictures kept in the cache directory spread/ of the data directory as <ID>.png, and the
// banners ready to show, built once per process.
//
// LoadSpreader (each time the home view shows) does nothing while banners are ready or
// downloads are on the way. Otherwise it reads the list; when its "version" is not the one
// whose pictures are cached, it stores the new version and downloads every picture again,
// else it takes every picture from the cache and downloads only those missing or unreadable.
// Cached banners are ready at once, in list order; downloaded ones join as they arrive. A
// download that fails leaves that game out until a later process, and leaves any file in the
// cache as it was.
class SpreadManager {
public:
    static SpreadManager* instance;

    // sprites may be null (no renderer): nothing is ever ready to show.
    SpreadManager(KeyValueStore& store, HttpClient& http, const SdkManager& sdk,
                  SpriteCache* sprites, std::filesystem::path dataDir);
    ~SpreadManager();
    SpreadManager(const SpreadManager&) = delete;
    SpreadManager& operator=(const SpreadManager&) = delete;

    static constexpr const char* kConfigKey = "SpreadConf";
    static constexpr const char* kCacheDir = "spread";
    static constexpr const char* kSpritePrefix = "spread:";

    std::filesystem::path spreadPath;            // the cache directory
    std::vector<Spreader> SpreaderList;          // as parsed
    std::vector<SpreaderData> SpreaderDataList;  // ready to show

    void LoadSpreader();
    void DownSprite(const Spreader& spreader);

    // Downloads started and not ended yet.
    int PendingDownloads() const { return m_nPending; }
    // The cached picture of a promoted game: <ID>.png in the cache directory; nullopt
    // (logged) when that would lead out of it (a link planted there).
    std::optional<std::filesystem::path> CacheFile(const Spreader& spreader) const;

    // Runs after a downloaded banner became ready to show.
    std::function<void()> onBannerAdded;

private:
    // Takes the cached picture of a promoted game; false when there is none that decodes
    // (then it is to be downloaded).
    bool ReadCached(const Spreader& spreader, const std::filesystem::path& file);
    // Downloads the picture of a promoted game into file (DownSprite).
    void Download(const Spreader& spreader, const std::filesystem::path& file);
    // Makes the picture the game's banner; false (logged) when it cannot be drawn.
    bool AddBanner(const Spreader& spreader, SDL_Surface& picture);

    SpreadStore keys_;
    HttpClient& http_;
    const SdkManager& sdk_;
    SpriteCache* sprites_;
    std::filesystem::path dataDir_;
    int m_nPending = 0;
    ActionScope scope_;  // the downloads on the way end with it
};

}  // namespace manna
