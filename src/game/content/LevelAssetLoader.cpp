/*
 * Picks one level pack file for the current country, decodes it into a LevelConfig and points
 * DataManager::LevelAsset at the result. A load runs through Choose or LevelPack::Find, then Read,
 * then Publish, which sends its event even when the table is null, so a listener has to check the
 * pointer. ReadAhead can do the file work without a loader object; its result counts only if Offer
 * passes it in before the load that is to use it. Published tables stay owned by the loader,
 * because LevelAsset is a plain pointer.
 */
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

#include <system_error>
#include <tuple>
#include <utility>

namespace manna {

namespace {

CountryType CurrentCountry() {
    return LanguageManager::instance ? LanguageManager::instance->GetCurrentCountryType()
                                     : CountryType::English;
}

// The table of a pack file; null with `problem` set when it yields none.
std::unique_ptr<LevelConfig> ReadPack(const LevelPack::Found& found, std::string& problem) {
    std::string error;
    std::optional<std::string> bytes =
        EDTCommon::DecryptionFile(EDTCommon::KEY, found.file, &error);
    // Covers an empty file as well as an unreadable one; the decoder may leave error blank, hence
    // the general wording below.
    if (!bytes) {
        problem = found.file.string() + ": " + (error.empty() ? "cannot be read" : error);
        return nullptr;
    }
    std::vector<std::string> errors;
    std::optional<LevelConfig> table = LevelPack::Read(*bytes, found.packName, &errors);
    // A table without levels counts as a failure, so a table that gets published has at least one
    // level and an empty downloaded pack gives way to the packaged one.
    if (!table || table->LevelList.empty()) {
        problem = found.file.string() + ": no level table" +
                  (errors.empty() ? std::string() : ": " + errors.front());
        return nullptr;
    }
    return std::make_unique<LevelConfig>(std::move(*table));
}

// The file's size and time, which tell a pack read ahead from one changed since.
std::pair<std::uintmax_t, std::filesystem::file_time_type> Stamp(
    const std::filesystem::path& file) {
    // The error_code overloads keep a vanished file from throwing; both halves then fall back to
    // zero values.
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(file, ec);
    auto time = std::filesystem::last_write_time(file, ec);
    return {ec ? 0 : size, ec ? std::filesystem::file_time_type{} : time};
}

}  // namespace

LevelAssetLoader::LevelAssetLoader(DataManager& data, std::filesystem::path dataDir,
                                   std::filesystem::path streamingDir)
    : data_(data), dataDir_(std::move(dataDir)), streamingDir_(std::move(streamingDir)) {}

LevelAssetLoader::~LevelAssetLoader() {
    // Clears the pointer only while it still refers to the newest table here, which is about to be
    // freed; a value set by someone else is left alone.
    if (!tables_.empty() && data_.LevelAsset == tables_.back().get()) {
        data_.LevelAsset = nullptr;
    }
}

std::filesystem::path LevelAssetLoader::UpdatedDir() const {
    return UpdatedDirOf(dataDir_);
}

std::filesystem::path LevelAssetLoader::PackagedDir() const {
    return PackagedDirOf(streamingDir_);
}

std::filesystem::path LevelAssetLoader::UpdatedDirOf(const std::filesystem::path& dataDir) {
    return dataDir / UpdateDownloader::kUpdDir / LevelPack::kDirectory;
}

std::filesystem::path LevelAssetLoader::PackagedDirOf(const std::filesystem::path& streamingDir) {
    return streamingDir / LevelPack::kDirectory;
}

LevelAssetLoader::Ahead LevelAssetLoader::ReadAhead(const std::filesystem::path& dataDir,
                                                    const std::filesystem::path& streamingDir,
                                                    CountryType country) {
    std::optional<LevelPack::Found> found =
        Choose(UpdatedDirOf(dataDir), PackagedDirOf(streamingDir), country);
    Ahead ahead;
    if (found) {
        std::string problem;  // reported by the load itself, which reads the file again
        ahead.file = found->file;
        // The stamp is taken before the read. If the file changes in between, the stamp is out of
        // date and Read loads the file again; the other order could pair old contents with a new
        // stamp.
        std::tie(ahead.size, ahead.time) = Stamp(found->file);
        ahead.table = ReadPack(*found, problem);
    }
    return ahead;
}

void LevelAssetLoader::Offer(Ahead ahead) {
    ahead_ = std::move(ahead);
}

std::unique_ptr<LevelConfig> LevelAssetLoader::Read(const LevelPack::Found& found) {
    // Path, size and time must all match. A null table never matches, so the file is read again
    // and its problem logged.
    if (ahead_.table && ahead_.file == found.file &&
        Stamp(found.file) == std::make_pair(ahead_.size, ahead_.time)) {
        std::unique_ptr<LevelConfig> table = std::move(ahead_.table);
        ahead_ = {};
        return table;
    }
    // An offer lasts for one load: when it does not fit, its table is freed here.
    ahead_ = {};
    std::string problem;
    std::unique_ptr<LevelConfig> table = ReadPack(found, problem);
    if (!table) {
        Log::Error("DataManager:LoadLevelAsset", problem);
    }
    return table;
}

std::optional<LevelPack::Found> LevelAssetLoader::Choose(const std::filesystem::path& updatedDir,
                                                         const std::filesystem::path& packagedDir,
                                                         CountryType country) {
    std::optional<LevelPack::Found> found = LevelPack::Find({updatedDir, packagedDir}, country);
    // This compares path text, not directories on disk, so it relies on Find building the file
    // path from updatedDir as given.
    if (found && found->file.parent_path() == updatedDir) {
        return found;
    }
    return LevelPack::Find({packagedDir}, country);
}

void LevelAssetLoader::LoadLevelAssetAsync() {
    std::optional<LevelPack::Found> found = Choose(UpdatedDir(), PackagedDir(), CurrentCountry());
    if (found && found->file.parent_path() == UpdatedDir()) {
        if (std::unique_ptr<LevelConfig> table = Read(*found)) {
            Publish(std::move(table));
            return;
        }
        Log::Warn("DataManager:LoadLevelAsset",
                  "the downloaded pack is removed; the packaged one is loaded");
        // Left in place, the pack would be chosen again by every later load.
        FileSystem::Remove(found->file);
        // The search is repeated because found still names the deleted file.
        found = LevelPack::Find({PackagedDir()}, CurrentCountry());
    }
    PublishPackaged(found);
}

void LevelAssetLoader::LoadNativeLevelAssetAsync() {
    // Skips the update directory even when it holds a pack for the country.
    PublishPackaged(LevelPack::Find({PackagedDir()}, CurrentCountry()));
}

void LevelAssetLoader::PublishPackaged(const std::optional<LevelPack::Found>& found) {
    std::unique_ptr<LevelConfig> table;
    if (found) {
        table = Read(*found);
    } else {
        Log::Error("DataManager:LoadNativeLevelAsset",
                   "no packaged level pack in " + PackagedDir().string());
    }
    // Reached with a null table both when no pack was found and when Read failed.
    Publish(std::move(table));
}

void LevelAssetLoader::Publish(std::unique_ptr<LevelConfig> table) {
    // Taken before the move below, after which table would be null. The vector holds pointers, so
    // its growth does not move a LevelConfig that LevelAsset or a screen refers to.
    data_.LevelAsset = table.get();
    if (table) {
        tables_.push_back(std::move(table));
    }
    // Sent last, so that handlers already see the new LevelAsset.
    EnumEventSystem::SendEvent(EnumEvent::LevelAsset);
}

}  // namespace manna
