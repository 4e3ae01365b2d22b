#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "game/content/LevelPack.h"
#include "game/core/CountryType.h"
#include "game/core/LevelConfig.h"

namespace manna {

class DataManager;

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
    static std::filesystem::path UpdatedDirOf(const std::filesystem::path& dataDir);
    static std::filesystem::path PackagedDirOf(const std::filesystem::path& streamingDir);

    // A pack file read before the loader was made, with the size and time it had then.
    struct Ahead {
        std::filesystem::path file;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time{};
        std::unique_ptr<LevelConfig> table;  // null when it yields none
    };
    // Reads the pack a load for `country` would read: it touches only files, so it may run on
    // another thread while the game starts. What goes wrong is left for the load to report.
    static Ahead ReadAhead(const std::filesystem::path& dataDir,
                           const std::filesystem::path& streamingDir, CountryType country);
    // The next load that reads ahead's file, unchanged since, takes its table.
    void Offer(Ahead ahead);

private:
    // The pack a load reads: the update directory's when it has the country's, else the
    // packaged one.
    static std::optional<LevelPack::Found> Choose(const std::filesystem::path& updatedDir,
                                                  const std::filesystem::path& packagedDir,
                                                  CountryType country);
    // Publishes the table of the packaged pack found (none: logged, and LevelAsset null).
    void PublishPackaged(const std::optional<LevelPack::Found>& found);
    // The table of a pack file, the one read ahead when it is that file unchanged; null (the
    // problem logged) when it yields none.
    std::unique_ptr<LevelConfig> Read(const LevelPack::Found& found);
    // Sets LevelAsset to the table (kept alive here) and sends the event.
    void Publish(std::unique_ptr<LevelConfig> table);

    DataManager& data_;
    std::filesystem::path dataDir_;
    std::filesystem::path streamingDir_;
    // Every table loaded this run: a screen may still hold questions of an earlier one.
    std::vector<std::unique_ptr<LevelConfig>> tables_;
    Ahead ahead_;
};

}  // namespace manna
