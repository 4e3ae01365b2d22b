#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/CountryType.h"
#include "game/core/LevelConfig.h"

namespace manna {

// One language's content and switches. Read from the content directory's countries.json:
//   {"CountryList": [{"ID": 1, "CountryType": 0, "EnglishName": "English",
//     "LOGOImage": "<sprite>", "LevelWordData": "levels_en.json", "AllImage": ["<sprite>"],
//     "GuideEnabled": true, "ChallengeEnbled": true, "ChallengeConfigData": "challenge_en.json",
//     "NamesData": "names_en.json", "InfiniteEnabled": true,
//     "InfiniteConfigData": "infinite_en.json"}]}
// Sprites are engine sprite names. LevelWordData and ChallengeConfigData name LevelConfig
// files in the same directory, loaded into the record. AllImage and the last three file names
// are optional (empty: the content is absent); the other fields are required.
struct Country {
    int ID = 0;
    manna::CountryType CountryType = manna::CountryType::English;
    std::string EnglishName;
    std::string LOGOImage;
    LevelConfig LevelWordData;
    std::vector<std::string> AllImage;  // localized pictures by index (LanguageImage)
    bool GuideEnabled = false;
    bool ChallengeEnbled = false;
    LevelConfig ChallengeConfigData;
    std::string NamesData;  // rival names file, read by the Challenge rankings
    bool InfiniteEnabled = false;
    std::string InfiniteConfigData;  // Infinite mode question file, read by that mode

    // Reads <contentDir>/<fileName> and the level files it names. A bad record is reported and
    // left out; a linked file that is missing, malformed or names a path outside contentDir is
    // reported and leaves that LevelConfig empty, keeping the record. `errors`, when given,
    // receives every reported line. Never throws.
    static std::vector<Country> LoadAll(const std::filesystem::path& contentDir,
                                        const std::string& fileName = "countries.json",
                                        std::vector<std::string>* errors = nullptr);
};

}  // namespace manna
