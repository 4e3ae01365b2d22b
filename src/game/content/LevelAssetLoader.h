#pragma once

#include <filesystem>
#include <memory>
#include <vector>

namespace manna {

class DataManager;
class LevelConfig;

// Loads the current country's level pack into DataManager::LevelAsset and sends LevelAsset
// (600) on the bus: the pack downloaded into upd/LvAssets/ when there is one, else the
// packaged one of StreamingAssets/LvAssets/, decoded (EDTCommon) and opened in memory. A
// downloaded pack that yields no level table is deleted and the packaged one loaded instead;
// a packaged pack without the table leaves LevelAsset null (a broken build, logged) and still
// sends the event. The file is read and decoded at once: packs are small.
class LevelAssetLoader {
public:
    LevelAssetLoader(DataManager& data, std::filesystem::path dataDir,
                     std::filesystem::path streamingDir);
    ~LevelAssetLoader();
    LevelAssetLoader(const LevelAssetLoader&) = delete;
    LevelAssetLoader& operator=(const LevelAssetLoader&) = delete;

    void LoadLevelAssetAsync();
    void LoadNativeLevelAssetAsync();

    std::filesystem::path UpdatedDir() const;
    std::filesystem::path PackagedDir() const;

private:
    // Sets LevelAsset to the table (kept alive here) and sends the event.
    void Publish(std::unique_ptr<LevelConfig> table);

    DataManager& data_;
    std::filesystem::path dataDir_;
    std::filesystem::path streamingDir_;
    // Every table loaded this run: a screen may still hold questions of an earlier one.
    std::vector<std::unique_ptr<LevelConfig>> tables_;
};

}  // namespace manna
