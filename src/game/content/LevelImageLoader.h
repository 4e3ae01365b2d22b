#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/NodeHandle.h"
#include "game/content/DownloadSource.h"

namespace manna {

class DataManager;
class HttpClient;
class Image;
class Node;
class SdkManager;

// Question pictures of downloaded content, in this order: the pictures of NativeImages from
// the packaged sprites (sprites/LevelImages/), then the picture downloaded before into
// upd/CpImages/, then the content server ("{base}/{appId}/CpImages/{country}/{name}"), whose
// bytes are stored there still scrambled; when the server fails, the packaged picture of
// that name. Also fetches ahead the pictures of the level about to be played.
class LevelImageLoader {
public:
    static LevelImageLoader* instance;

    using Action = std::function<void()>;

    struct Settings {
        DownloadSource source;
        std::filesystem::path dataDir;
        std::filesystem::path spritesDir;  // the packaged sprites (LevelImages/ within)
        std::string country;               // the CountryType name of the server's folder
    };

    LevelImageLoader(HttpClient& http, SdkManager& sdk, DataManager& data, Settings settings);
    ~LevelImageLoader();
    LevelImageLoader(const LevelImageLoader&) = delete;
    LevelImageLoader& operator=(const LevelImageLoader&) = delete;

    // The pictures always taken from the packaged sprites.
    static const std::vector<std::string>& NativeImages();
    static bool IsNativeImage(const std::string& name);

    // The packaged sprite of a picture name: "LevelImages/<name>" with the file's extension
    // (.svg, .png or .jpg) when the name has none; empty for a name that is not a plain file
    // name or has no packaged picture.
    static std::string PackagedSprite(const std::filesystem::path& spritesDir,
                                      const std::string& name);

    // Fills `image` (made visible) and calls succ, or calls fail. A NativeImages picture
    // missing from the package calls neither. Offline during chapter play: fail at once and
    // the play screen's network panel, whose retry starts the download. The last picture
    // asked for an image wins: a download that arrives after a later request for the same
    // image leaves it alone and calls neither.
    void LoadLevelImage(const std::string& name, Image* image, Action succ, Action fail);
    void LoadLevelImageAsync(const std::string& name, Image* image, Action succ, Action fail);

    // upd/CpImages/<name>, the folders made when missing; empty for an unsafe name.
    std::filesystem::path GetLevelImageUdpPath(const std::string& name) const;
    std::string GetLevelImageCdnPath(const std::string& name) const;

    // Downloads the missing pictures of the current level (not in chapter 1, nor in chapter 2
    // up to level 3). Nothing is shown.
    void PreLoadLevelImages();
    // One picture into `path` (the updated-picture path when empty); a failure is logged.
    void PreLoadLevelImageAsync(const std::string& name, std::filesystem::path path);

    // Pictures being downloaded now.
    int InFlight() const { return inFlight_; }

    // Set by chapter play: whether its screen runs, and opening its network panel with the
    // action its retry runs. Without them a picture is always fetched.
    std::function<bool()> inChapterPlay;
    std::function<void(Action retry)> openNetworkPanel;
    // Whether the network is reachable; null = it is.
    std::function<bool()> networkAvailable;

private:
    // Shows `plain` (decoded picture bytes) on the image; false when it is not a picture.
    bool Show(const std::string& name, const NodeHandle& image, const std::string& plain);
    // Puts sprite on the image of the node, if it is still there, and shows it.
    static void ShowSprite(const NodeHandle& handle, const std::string& sprite);
    // The packaged picture on the image; false when there is none.
    bool ShowPackaged(const std::string& name, const NodeHandle& image);
    std::string ServerPath(const std::string& name) const;
    // Records `name` as the picture `image` is to show.
    void Want(const Image* image, const std::string& name);
    // Whether `name` is still the picture the image is to show (true without an image).
    bool Wanted(const NodeHandle& image, const std::string& name) const;

    HttpClient& http_;
    SdkManager& sdk_;
    DataManager& data_;
    Settings settings_;
    std::set<std::string> preloading_;
    std::map<const Node*, std::string> wanted_;
    int inFlight_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace manna
