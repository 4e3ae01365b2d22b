#include "game/content/LevelAssetLoader.h"

#include "game/content/EDTCommon.h"
#include "game/content/LevelPack.h"
#include "game/content/UpdateDownloader.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/LanguageManager.h"
#include "game/core/LevelConfig.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace manna {

namespace {

CountryType CurrentCountry() {
    return LanguageManager::instance ? LanguageManager::instance->GetCurrentCountryType()
                                     : CountryType::English;
}

// The table of a pack file; null with the problem logged when it yields none.
std::unique_ptr<LevelConfig> ReadPack(const LevelPack::Found& found) {
    std::string error;
    std::optional<std::string> bytes =
        EDTCommon::DecryptionFile(EDTCommon::KEY, found.file, &error);
    if (!bytes) {
        Log::Error("DataManager:LoadLevelAsset",
                   found.file.string() + ": " + (error.empty() ? "cannot be read" : error));
        return nullptr;
    }
    std::vector<std::string> errors;
    std::optional<LevelConfig> table = LevelPack::Read(*bytes, found.packName, &errors);
    if (!table || table->LevelList.empty()) {
        Log::Error("DataManager:LoadLevelAsset",
                   found.file.string() + ": no level table" +
                       (errors.empty() ? std::string() : ": " + errors.front()));
        return nullptr;
    }
    return std::make_unique<LevelConfig>(std::move(*table));
}

}  // namespace

LevelAssetLoader::LevelAssetLoader(DataManager& data, std::filesystem::path dataDir,
                                   std::filesystem::path streamingDir)
    : data_(data), dataDir_(std::move(dataDir)), streamingDir_(std::move(streamingDir)) {}

LevelAssetLoader::~LevelAssetLoader() {
    if (!tables_.empty() && data_.LevelAsset == tables_.back().get()) {
        data_.LevelAsset = nullptr;
    }
}

std::filesystem::path LevelAssetLoader::UpdatedDir() const {
    return dataDir_ / UpdateDownloader::kUpdDir / LevelPack::kDirectory;
}

std::filesystem::path LevelAssetLoader::PackagedDir() const {
    return streamingDir_ / LevelPack::kDirectory;
}

void LevelAssetLoader::LoadLevelAssetAsync() {
    std::optional<LevelPack::Found> found =
        LevelPack::Find({UpdatedDir(), PackagedDir()}, CurrentCountry());
    if (!found || found->file.parent_path() != UpdatedDir()) {
        LoadNativeLevelAssetAsync();
        return;
    }
    std::unique_ptr<LevelConfig> table = ReadPack(*found);
    if (!table) {
        Log::Warn("DataManager:LoadLevelAsset",
                  "the downloaded pack is removed; the packaged one is loaded");
        FileSystem::Remove(found->file);
        LoadNativeLevelAssetAsync();
        return;
    }
    Publish(std::move(table));
}

void LevelAssetLoader::LoadNativeLevelAssetAsync() {
    std::optional<LevelPack::Found> found = LevelPack::Find({PackagedDir()}, CurrentCountry());
    std::unique_ptr<LevelConfig> table;
    if (found) {
        table = ReadPack(*found);
    } else {
        Log::Error("DataManager:LoadNativeLevelAsset",
                   "no packaged level pack in " + PackagedDir().string());
    }
    Publish(std::move(table));
}

void LevelAssetLoader::Publish(std::unique_ptr<LevelConfig> table) {
    data_.LevelAsset = table.get();
    if (table) {
        tables_.push_back(std::move(table));
    }
    EnumEventSystem::SendEvent(EnumEvent::LevelAsset);
}

}  // namespace manna
