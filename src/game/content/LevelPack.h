#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/CountryType.h"
#include "game/core/LevelConfig.h"

namespace manna {

// A level pack: a content pack (engine/ContentPack.h) holding one country's LevelConfig under
// the pack name, the CountryType name + "Level" ("EnglishLevel"), as the JSON text of its
// LevelList record. The pack file is called by the lower-case name ("englishlevel") and is
// kept scrambled (EDTCommon) under LvAssets/, packaged and downloaded alike. Shared by the
// game's loader and manna-content, so both agree on names and contents.
class LevelPack {
public:
    static constexpr const char* kObjectType = "LevelConfig";
    // Directory of the pack files, packaged and in the update directory.
    static constexpr const char* kDirectory = "LvAssets";

    // "English", "German", ... as the enum spells them; empty for IOS and unknown values.
    static std::string CountryTypeName(CountryType type);
    // "EnglishLevel"; empty when the type has no name.
    static std::string PackName(CountryType type);
    // "englishlevel"; empty when the type has no name.
    static std::string FileName(CountryType type);
    // The names the country's pack had before, newest first: packs downloaded under them stay
    // on players' devices ("GemanLevel", in the file "gemanlevel", for German).
    static std::vector<std::string> FormerPackNames(CountryType type);

    // A pack file to load and the name its LevelConfig is stored under.
    struct Found {
        std::filesystem::path file;
        std::string packName;
        CountryType country = CountryType::English;
    };
    // The pack that serves `type`, looked for in `dirs` in order (the update directory's
    // LvAssets/, then the packaged one): in each, the pack file under the country's name, then
    // under a former one. A country with no pack in any of them is served by the English pack,
    // which is logged. nullopt when there is none either.
    static std::optional<Found> Find(const std::vector<std::filesystem::path>& dirs,
                                     CountryType type);

    // The LevelList record of `config` as JSON text (every field of every question).
    static std::string ToJson(const LevelConfig& config);
    // An unscrambled pack holding `config` under `packName`.
    static std::string Build(const LevelConfig& config, const std::string& packName);
    // The LevelConfig under `packName` of an unscrambled pack. nullopt, with the problem logged
    // and appended to `errors`, when the bytes are not a pack or it has no LevelConfig of that
    // name. Questions the level reader refuses are reported and left out, as for a file.
    static std::optional<LevelConfig> Read(std::string_view packBytes, const std::string& packName,
                                           std::vector<std::string>* errors = nullptr);
};

}  // namespace manna
