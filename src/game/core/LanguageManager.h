#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Country.h"
#include "game/core/CountryType.h"
#include "game/core/LanguageTextConfig.h"
#include "game/core/NameConfig.h"
#include "game/core/VerseText.h"

namespace manna {

class KeyValueStore;

// All user-visible texts and per-language content. Texts are looked up by key in the current
// language's table or by a small id through textKeyArr. The game always runs with the English
// country: Start() selects it and nothing changes it afterwards; the other countries' records
// are carried as content.
class LanguageManager {
public:
    static LanguageManager* instance;

    // Persistent key: the CountryType last stored by SetCurrentCountry (int).
    static constexpr const char* kCurrentCountryKey = "CurrentCountry";
    // Content files inside the content directory.
    static constexpr const char* kCountriesFile = "countries.json";
    static constexpr const char* kTextsFile = "texts.json";
    // What a missing text shows.
    static constexpr const char* kMissingText = "????";

    static constexpr int kTextIdCount = 87;
    // Text id -> key. Ids 49 and 86 both name "rewardvideo_4".
    static constexpr std::array<const char*, kTextIdCount> textKeyArr = {
        "main_1",        "main_3",        "set_1",         "set_2",         "set_3",
        "set_4",         "set_5",         "set_6",         "set_7",         "set_8",
        "set_9",         "pause_1",       "pause_2",       "pause_3",       "level_1",
        "level_2",       "level_3",       "level_5",       "rewardvideo_1", "rewardvideo_2",
        "rewardvideo_3", "day7_1",        "day7_2",        "day7_3",        "day7_4",
        "shop_1",        "shop_2",        "shop_3",        "complete_1",    "complete_2",
        "complete_4",    "complete_6",    "complete_7",    "review_1",      "review_2",
        "review_3",      "review_4",      "day7_5",        "complete_8",    "complete_9",
        "promotion_1",   "set_10",        "linkora_1",     "linkora_2",     "linkora_3",
        "linkora_4",     "set_11",        "linkora_5",     "level_4",       "rewardvideo_4",
        "task_1",        "task_2",        "task_3",        "task_4",        "task_8",
        "task_5",        "task_6",        "task_7",        "task_9",        "task_10",
        "task_11",       "task_12",       "task_13",       "task_14",       "task_15",
        "task_16",       "task_17",       "down_1",        "down_2",        "down_4",
        "collect_1",     "collect_2",     "collect_3",     "collect_4",     "achivement_1",
        "achivement_2",  "achivement_4",  "achivement_5",  "achivement_6",  "achivement_7",
        "achivement_8",  "achivement_9",  "achivement_10", "achivement_11", "theme_1",
        "theme_2",       "rewardvideo_4",
    };

    // countries.json (with the level files it names) and texts.json of a content directory.
    struct Content {
        std::vector<Country> countries;
        LanguageTextConfig texts;
    };
    // Reads them: missing or malformed content is logged and reads as empty. Touches nothing
    // else, so it may run on another thread.
    static Content LoadContent(const std::filesystem::path& contentDir);

    // Loads the content of contentDir (LoadContent); nothing is selected until Start(). Sets
    // instance.
    LanguageManager(KeyValueStore& store, const std::filesystem::path& contentDir);
    // With the content of contentDir loaded already.
    LanguageManager(KeyValueStore& store, const std::filesystem::path& contentDir, Content content);
    ~LanguageManager();
    LanguageManager(const LanguageManager&) = delete;
    LanguageManager& operator=(const LanguageManager&) = delete;

    // Start-up, once: instance = this; ChoosenCountry = English; CountryData = the first
    // country of that type; initGameInfo() (the player store's InitGameInfo; may be empty);
    // then LoadLanguageTextConfig of that type.
    void Start(const std::function<void()>& initGameInfo);

    // The Text of the first item with that key in the current table; defaultTxt when there is
    // none (or no table). A present key with an empty text gives the empty text.
    std::string GetTextByKey(const std::string& key, const std::string& defaultTxt) const;
    // GetTextByKey(textKeyArr[nId], "????"); "????" outside 0..86.
    std::string GetTextById(int nId) const;
    // Entry nId of the current country's AllImage; empty outside the list or without a country.
    std::string GetImageByID(int nId);

    // The current country, found by GetCurrentCountryType() on first use and cached. Null when
    // the content has no country of that type: callers must cope (the switches below read
    // false then).
    const Country* GetCountryData();
    CountryType GetCurrentCountryType() const { return ChoosenCountry; }
    // Stores type under "CurrentCountry", flushes, and mirrors key and value to the cloud
    // record through `mirror` (skipped while empty). Does not change ChoosenCountry.
    void SetCurrentCountry(CountryType type);
    // ChoosenCountry = English.
    void SetCountryType();
    // CountryTextData = the first table whose AbKey is the type's language code, else the
    // first "EN" table; null (logged) when there is neither.
    void LoadLanguageTextConfig(CountryType countryType);

    // The verse texts of the current language (VerseText::FileName of its code), read on
    // first use and kept; an absent file reads as empty.
    const VerseText& GetVerses();
    // The current country's player names (its NamesData file), read on first use and kept;
    // empty lists without a country or a names file.
    const NameConfig& GetNames();
    // The current language's question file of a kind: "levels_en.json" for "levels".
    std::string BankFile(const std::string& kind) const;
    static constexpr const char* kChapterBank = "levels";

    bool IsGuideEnabled();
    bool IsChallengeEnbled();
    bool IsInfiniteEnabled();

    // "EN", "DE", "FR", "ES", "JP", "PT", "RU", "RO", "AB", "IT" for types 0..9; "EN" otherwise.
    static const char* LanguageCode(CountryType type);

    // Lets layouts attach LanguageText and LanguageImage.
    static void RegisterLayoutComponents();

    std::vector<Country> CountryList;
    LanguageTextConfig TextConfig;
    const Country* CountryData = nullptr;          // points into CountryList
    const CountryText* CountryTextData = nullptr;  // points into TextConfig
    CountryType ChoosenCountry = CountryType::English;
    // Sends a changed key to the cloud player record; wired by CoreFeature.
    std::function<void(const std::string& key, int value)> mirror;

private:
    const Country* FindCountry(CountryType type) const;

    KeyValueStore& store_;
    std::filesystem::path contentDir_;
    std::optional<VerseText> verses_;
    CountryType versesCountry_ = CountryType::English;
    std::optional<NameConfig> names_;
    const Country* namesCountry_ = nullptr;
};

}  // namespace manna
