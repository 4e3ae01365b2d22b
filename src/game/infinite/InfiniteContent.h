#pragma once

#include <filesystem>
#include <optional>

#include "game/infinite/InfiniteLevelConfig.h"

namespace manna {

class KeyValueStore;

// What an Infinite game takes from the process: the current country's statements, read from
// the content directory the first time a game asks for them and kept (the country never
// changes while the game runs), and the store its best score lives in. Process-wide: made by
// InfiniteFeature.
class InfiniteContent {
public:
    static InfiniteContent* instance;

    InfiniteContent(std::filesystem::path contentDir, KeyValueStore& store);
    ~InfiniteContent();
    InfiniteContent(const InfiniteContent&) = delete;
    InfiniteContent& operator=(const InfiniteContent&) = delete;

    // The statements of LanguageManager's current country; no tiers (logged) when the
    // country has no Infinite file.
    const InfiniteLevelConfig& Config();
    KeyValueStore& Store() const { return store_; }

private:
    std::filesystem::path contentDir_;
    KeyValueStore& store_;
    std::optional<InfiniteLevelConfig> config_;
};

}  // namespace manna
