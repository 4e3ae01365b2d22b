#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace manna {

// `manna-content pack DIR OUT_DIR`: for every countries.json record whose chapter bank
// (LevelWordData) exists, the bank read by the game's LevelConfig reader goes into a level
// pack (game/content/LevelPack.h) under the country's pack name, scrambled with the shared
// key, at OUT_DIR/LvAssets/<lower-case pack name>. A bank the reader reports problems in is not
// packed, and a bank is packed once: a later record naming it again is skipped. The same bank
// gives the same bytes (the seed comes from the pack's contents).
class LevelPacker {
public:
    struct Result {
        std::vector<std::string> written;   // "LvAssets/englishlevel: EnglishLevel, 24 questions"
        std::vector<std::string> skipped;   // records without a bank, and why
        std::vector<std::string> problems;  // what kept a pack from being written
        bool Ok() const { return problems.empty(); }
    };

    static Result Pack(const std::filesystem::path& contentDir,
                       const std::filesystem::path& outDir);
};

}  // namespace manna
