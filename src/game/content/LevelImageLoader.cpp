/*
 * Puts question pictures on Image nodes, taking them from packaged sprites, scrambled files on
 * disk or the content server. LoadLevelImage settles native names and the offline case and leaves
 * the rest to LoadLevelImageAsync, which tries the disk first and then sends a request whose reply
 * is decoded, shown and stored. Want notes the latest name asked for an image and Wanted checks it
 * when a reply arrives. Preloading fills the same directory without showing anything. Replies
 * check a weak reference to alive_ before they touch the loader.
 */
#include "game/content/LevelImageLoader.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/SpriteCache.h"
#include "game/content/EDTCommon.h"
#include "game/content/UpdateDownloader.h"
#include "game/core/DataManager.h"
#include "game/core/LevelConfig.h"
#include "game/core/SdkManager.h"
#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/SafePath.h"

namespace manna {

namespace {

// Names both the local folder below the update directory and the first part of the server path, so
// a change moves both.
constexpr const char* kUpdImages = "CpImages";
// Sprite names of downloaded pictures, apart from every file name of the sprites directory.
constexpr const char* kSpritePrefix = "upd:";

bool IsPlainName(const std::string& name) {
    // The length 3 keeps the zero byte in the set; without it the string would end after the
    // backslash. "lv421" passes, while "a/b", ".." and an empty name do not.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

size_t PictureCap() {
    // One byte above the picture cap, because the scrambled body carries its seed byte in front of
    // the picture.
    return static_cast<size_t>(BoundedRead::Cap(BoundedRead::Kind::Picture)) + 1;
}

}  // namespace

LevelImageLoader* LevelImageLoader::instance = nullptr;

LevelImageLoader::LevelImageLoader(HttpClient& http, SdkManager& sdk, DataManager& data,
                                   Settings settings)
    : http_(http), sdk_(sdk), data_(data), settings_(std::move(settings)) {
    instance = this;
}

LevelImageLoader::~LevelImageLoader() {
    *alive_ = false;
    // A loader made later has replaced instance by then, and its pointer must survive.
    if (instance == this) {
        instance = nullptr;
    }
}

const std::vector<std::string>& LevelImageLoader::NativeImages() {
    static const std::vector<std::string> names = {
        "movie1",       "movie2", "movie3",  "movie4",  "movie5",  "movie6",       "movie7",
        "movie8",       "movie9", "movie10", "movie11", "movie12", "new-movie-53", "new-movie-57",
        "new-movie-10", "lv421",  "M231",    "M234",    "M237",    "lv296",        "lv297"};
    return names;
}

bool LevelImageLoader::IsNativeImage(const std::string& name) {
    const auto& names = NativeImages();
    // The match is exact, case included: "M231" is native, "m231" is not.
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string LevelImageLoader::PackagedSprite(const std::filesystem::path& spritesDir,
                                             const std::string& name) {
    if (!IsPlainName(name)) {
        return {};
    }
    const std::filesystem::path dir = spritesDir / "LevelImages";
    std::optional<std::filesystem::path> file = SafePath::Resolve(dir, name);
    if (!file) {
        return {};
    }
    std::error_code ec;
    // A name with an extension is used as it stands if that file exists. Otherwise the extensions
    // are tried in turn and the first file found wins: "lv421" tries lv421.svg, then lv421.png,
    // then lv421.jpg.
    if (file->has_extension() && std::filesystem::is_regular_file(*file, ec)) {
        return "LevelImages/" + name;
    }
    for (const char* ext : {".svg", ".png", ".jpg"}) {
        if (std::filesystem::is_regular_file(dir / (name + ext), ec)) {
            return "LevelImages/" + name + ext;
        }
    }
    return {};
}

std::filesystem::path LevelImageLoader::GetLevelImageUdpPath(const std::string& name) const {
    if (!IsPlainName(name)) {
        return {};
    }
    const std::filesystem::path dir = settings_.dataDir / UpdateDownloader::kUpdDir / kUpdImages;
    FileSystem::MakeDirs(dir);
    std::optional<std::filesystem::path> path = SafePath::Resolve(dir, name);
    return path ? *path : std::filesystem::path();
}

std::string LevelImageLoader::ServerPath(const std::string& name) const {
    // For country "English" and name "a.png" this gives "CpImages/English/a.png"; the download
    // source turns it into the full address.
    return std::string(kUpdImages) + "/" + settings_.country + "/" + name;
}

std::string LevelImageLoader::GetLevelImageCdnPath(const std::string& name) const {
    return settings_.source.Url(ServerPath(name));
}

void LevelImageLoader::Want(const Image* image, const std::string& name) {
    if (image) {
        wanted_[image->GetNode()] = name;
    }
}

bool LevelImageLoader::Wanted(const NodeHandle& image, const std::string& name) const {
    const Node* node = image.Get();
    auto it = node ? wanted_.find(node) : wanted_.end();
    // A node that is gone, or has no entry, counts as wanted. The reply is then still decoded and
    // stored and succ runs, though ShowSprite finds nothing to fill.
    return it == wanted_.end() || it->second == name;
}

void LevelImageLoader::LoadLevelImage(const std::string& name, Image* image, Action succ,
                                      Action fail) {
    // Recorded ahead of every branch, because a native picture must also outdate a download still
    // pending for the same image.
    Want(image, name);
    if (IsNativeImage(name)) {
        if (ShowPackaged(name, NodeHandle(image ? image->GetNode() : nullptr)) && succ) {
            succ();
        }
        return;
    }
    bool online = !networkAvailable || networkAvailable();
    // Being offline stops the load only while chapter play runs; elsewhere the attempt goes on,
    // and a copy on disk can still be shown. During play even that copy has to wait for the
    // panel's retry.
    if (online || !inChapterPlay || !inChapterPlay()) {
        LoadLevelImageAsync(name, image, std::move(succ), std::move(fail));
        return;
    }
    if (fail) {
        fail();
    }
    if (openNetworkPanel) {
        // A handle is kept instead of the Image pointer, since the node may be destroyed before
        // the player answers the panel. fail has already run once by then and can run again if the
        // retry fails.
        NodeHandle handle(image ? image->GetNode() : nullptr);
        openNetworkPanel([this, name, handle, succ, fail] {
            Node* node = handle.Get();
            LoadLevelImageAsync(name, node ? node->Get<Image>() : nullptr, succ, fail);
        });
    }
}

void LevelImageLoader::LoadLevelImageAsync(const std::string& name, Image* image, Action succ,
                                           Action fail) {
    // Needed although LoadLevelImage has done it: this method is also public, and a retry from the
    // panel must make its name the latest again.
    Want(image, name);
    NodeHandle handle(image ? image->GetNode() : nullptr);
    const std::filesystem::path path = GetLevelImageUdpPath(name);
    if (path.empty()) {
        Log::Warn("DataManager:LoadLevelImage", "'" + name + "' is not a picture name");
        if (fail) {
            fail();
        }
        return;
    }
    if (FileSystem::Exists(path)) {
        std::optional<std::string> plain = EDTCommon::DecryptionFile(EDTCommon::KEY, path);
        if (plain && Show(name, handle, *plain)) {
            if (succ) {
                succ();
            }
            return;
        }
        // A damaged download: fetched again below.
        Log::Warn("DataManager:LoadLevelImage", path.string() + ": not a picture; fetched again");
        // Removed before the request, so that a failed download does not leave the bad file
        // behind; PreLoadLevelImages would skip it because it exists.
        FileSystem::Remove(path);
    }
    // Shared by a failed request and a reply that is not a picture. The logged event sets it apart
    // from the case without a server, where no download was tried.
    auto fallBack = [this, name, handle, succ, fail] {
        sdk_.LogEvent("upd:image:loadfail", "image", name);
        if (ShowPackaged(name, handle)) {
            if (succ) {
                succ();
            }
        } else if (fail) {
            fail();
        }
    };
    if (!settings_.source.Configured()) {
        // No content server: the packaged pictures are all there is.
        if (ShowPackaged(name, handle)) {
            if (succ) {
                succ();
            }
        } else if (fail) {
            fail();
        }
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    ++inFlight_;
    http_.Send(settings_.source.Get(ServerPath(name), PictureCap()),
               [this, alive, name, path, handle, succ, fallBack](HttpResponse response) {
                   // Only the loader owns alive_, so an expired reference means it is destroyed;
                   // this must not be used before the check.
                   if (alive.expired()) {
                       return;
                   }
                   --inFlight_;
                   // An outdated reply is not stored either, so a later request for that name
                   // downloads it again.
                   if (!Wanted(handle, name)) {
                       return;  // the image shows another picture by now
                   }
                   if (!response.ok) {
                       fallBack();
                       return;
                   }
                   // The string_view selects the overload that leaves response.body as it is; the
                   // scrambled bytes are still needed for the file below.
                   std::string plain =
                       EDTCommon::DecryptionFile(EDTCommon::KEY, std::string_view(response.body));
                   if (!Show(name, handle, plain)) {
                       fallBack();
                       return;
                   }
                   // Stored only once the picture has been shown, and still scrambled, since the
                   // disk branch above decodes what it reads.
                   FileSystem::WriteFileAtomic(path, response.body, 0644);
                   if (succ) {
                       succ();
                   }
               });
}

void LevelImageLoader::PreLoadLevelImages() {
    const LevelConfig* levels = data_.LevelAsset;
    if (!levels || levels->LevelList.empty()) {
        return;
    }
    int c = data_.CurrentChapter();
    int l = data_.CurrentLevel();
    // Chapter 2 level 3 returns here; chapter 2 level 4 is the first level whose pictures are
    // fetched ahead.
    if (c < 2 || (c == 2 && l <= 3)) {
        return;
    }
    std::vector<const LevelItem*> items;
    for (const LevelItem& item : levels->LevelList) {
        if (item.Chapter == c && item.Level == l) {
            items.push_back(&item);
        }
    }
    // Requests go out in question order; items with equal Order keep their order in the table.
    std::stable_sort(items.begin(), items.end(),
                     [](const LevelItem* a, const LevelItem* b) { return a->Order < b->Order; });
    for (const LevelItem* item : items) {
        const std::string& name = item->ImageTips;
        if (name.empty() || IsNativeImage(name)) {
            continue;
        }
        std::filesystem::path path = GetLevelImageUdpPath(name);
        if (!path.empty() && !FileSystem::Exists(path)) {
            PreLoadLevelImageAsync(name, path);
        }
    }
}

void LevelImageLoader::PreLoadLevelImageAsync(const std::string& name, std::filesystem::path path) {
    if (path.empty()) {
        path = GetLevelImageUdpPath(name);
    }
    // The insert comes last, so a name is marked only when its request is really sent; marked
    // earlier, it would never be erased. Two questions sharing a picture cause one request.
    if (path.empty() || !settings_.source.Configured() || !preloading_.insert(name).second) {
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    ++inFlight_;
    http_.Send(settings_.source.Get(ServerPath(name), PictureCap()),
               [this, alive, name, path](HttpResponse response) {
                   if (alive.expired()) {
                       return;
                   }
                   --inFlight_;
                   // Erased on success and failure alike, so a failed picture can be asked for
                   // again.
                   preloading_.erase(name);
                   if (!response.ok) {
                       sdk_.LogEvent("upd:image:preloadfail", "image", name);
                       return;
                   }
                   // Stored without decoding; LoadLevelImageAsync finds out whether it is a
                   // picture when it is first shown, and deletes it if not.
                   FileSystem::WriteFileAtomic(path, response.body, 0644);
               });
}

void LevelImageLoader::ShowSprite(const NodeHandle& handle, const std::string& sprite) {
    if (Node* node = handle.Get()) {
        if (Image* image = node->Get<Image>()) {
            image->sprite = sprite;
        }
        // The node is made visible even when it has no Image component.
        node->SetActive(true);
    }
}

bool LevelImageLoader::Show(const std::string& name, const NodeHandle& handle,
                            const std::string& plain) {
    SpriteCache* sprites = Engine::instance ? Engine::instance->Sprites() : nullptr;
    // plain is empty for an empty body and also for one that holds nothing but the seed byte.
    if (!sprites || plain.empty()) {
        return false;
    }
    const std::string sprite = kSpritePrefix + name;
    std::string error;
    // On failure the image keeps what it showed before, because ShowSprite comes only after this.
    if (!sprites->AddDecoded(sprite, plain, error)) {
        Log::Warn("DataManager:LoadLevelImage", name + ": " + error);
        return false;
    }
    ShowSprite(handle, sprite);
    return true;
}

bool LevelImageLoader::ShowPackaged(const std::string& name, const NodeHandle& handle) {
    const std::string sprite = PackagedSprite(settings_.spritesDir, name);
    // Success means that a packaged file exists under the name; its contents are not checked here.
    if (sprite.empty()) {
        return false;
    }
    ShowSprite(handle, sprite);
    return true;
}

}  // namespace manna
