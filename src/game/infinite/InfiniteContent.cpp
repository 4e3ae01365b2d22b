/*
 * Loads the current country's Infinite statements on the first call to Config and hands out the
 * kept result from then on, next to the store passed in at construction.
 */
#include "game/infinite/InfiniteContent.h"

#include <utility>

#include "game/core/LanguageManager.h"
#include "platform/Log.h"

namespace manna {

InfiniteContent* InfiniteContent::instance = nullptr;

InfiniteContent::InfiniteContent(std::filesystem::path contentDir, KeyValueStore& store)
    : contentDir_(std::move(contentDir)), store_(store) {
    instance = this;
}

InfiniteContent::~InfiniteContent() {
    // Clears the pointer only while it still names this object, so a newer instance stays
    // reachable.
    if (instance == this) {
        instance = nullptr;
    }
}

const InfiniteLevelConfig& InfiniteContent::Config() {
    if (config_) {
        return *config_;
    }
    const Country* country =
        LanguageManager::instance ? LanguageManager::instance->GetCountryData() : nullptr;
    if (!country || country->InfiniteConfigData.empty()) {
        Log::Error("InfiniteContent:Config", "the current country has no Infinite statements");
        // The empty config is kept too, so the error is logged once.
        config_.emplace();
    } else {
        config_ = InfiniteLevelConfig::Load(contentDir_ / country->InfiniteConfigData);
    }
    return *config_;
}

}  // namespace manna
