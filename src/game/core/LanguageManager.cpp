/*
 * Loads the countries and text tables, selects one of each in Start and answers lookups from them.
 * The selections are pointers into CountryList and TextConfig, so changing those containers can
 * leave them dangling. Verses and names are read on demand and cached together with the language
 * or country they belong to, which decides when they are read again. Before Start no text table is
 * selected, so text lookups give their defaults.
 */
#include "game/core/LanguageManager.h"

#include "game/core/LanguageImage.h"
#include "game/core/LanguageText.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SafePath.h"

namespace manna {

LanguageManager* LanguageManager::instance = nullptr;

namespace {

// Indexed by the CountryType value, so the order has to match the enum: value 4 gives "JP".
constexpr std::array<const char*, 10> kLanguageCodes = {"EN", "DE", "FR", "ES", "JP",
                                                        "PT", "RU", "RO", "AB", "IT"};
// Serves twice: for a type outside the code table and for a language that has no text table.
constexpr const char* kFallbackCode = "EN";

}  // namespace

LanguageManager::Content LanguageManager::LoadContent(const std::filesystem::path& contentDir) {
    return {Country::LoadAll(contentDir, kCountriesFile),
            LanguageTextConfig::Load(contentDir / kTextsFile)};
}

LanguageManager::LanguageManager(KeyValueStore& store, const std::filesystem::path& contentDir)
    : LanguageManager(store, contentDir, LoadContent(contentDir)) {}

LanguageManager::LanguageManager(KeyValueStore& store, const std::filesystem::path& contentDir,
                                 Content content)
    : CountryList(std::move(content.countries)),
      TextConfig(std::move(content.texts)),
      store_(store),
      contentDir_(contentDir) {
    instance = this;
}

LanguageManager::~LanguageManager() {
    // Only the manager currently registered clears the pointer; if a newer one has taken its
    // place, destroying the older one leaves it alone.
    if (instance == this) {
        instance = nullptr;
    }
}

void LanguageManager::Start(const std::function<void()>& initGameInfo) {
    instance = this;
    ChoosenCountry = CountryType::English;
    CountryType type = GetCurrentCountryType();
    CountryData = FindCountry(type);
    if (!CountryData) {
        Log::Error("Language:Start", "no country of type " +
                                         std::to_string(static_cast<int>(type)) +
                                         " in the content; running without country content");
    }
    // Runs with the country already selected but before the text table is loaded, so on the first
    // start text lookups made inside it still give their defaults.
    if (initGameInfo) {
        initGameInfo();
    }
    LoadLanguageTextConfig(type);
}

std::string LanguageManager::GetTextByKey(const std::string& key,
                                          const std::string& defaultTxt) const {
    if (CountryTextData) {
        for (const CountryTextItem& item : CountryTextData->CountryTextItemList) {
            if (item.Key == key) {
                return item.Text;
            }
        }
    }
    return defaultTxt;
}

std::string LanguageManager::GetTextById(int nId) const {
    if (nId < 0 || nId >= kTextIdCount) {
        return kMissingText;
    }
    // Id 14, for example, becomes "level_1", which is then looked up in the current table.
    const char* key = textKeyArr[static_cast<size_t>(nId)];
    // An empty slot counts as a missing text and is not looked up as an empty key.
    if (key[0] == '\0') {
        return kMissingText;
    }
    return GetTextByKey(key, kMissingText);
}

std::string LanguageManager::GetImageByID(int nId) {
    const Country* country = GetCountryData();
    // The list's size is itself out of range: with three pictures only 0..2 are valid.
    if (!country || nId < 0 || static_cast<size_t>(nId) >= country->AllImage.size()) {
        return {};
    }
    return country->AllImage[static_cast<size_t>(nId)];
}

const Country* LanguageManager::GetCountryData() {
    // Only a null pointer starts a search. A country already found is kept even if ChoosenCountry
    // changes later, while a failed search is repeated on the next call.
    if (!CountryData) {
        CountryData = FindCountry(GetCurrentCountryType());
    }
    return CountryData;
}

const Country* LanguageManager::FindCountry(CountryType type) const {
    for (const Country& country : CountryList) {
        if (country.CountryType == type) {
            return &country;
        }
    }
    return nullptr;
}

void LanguageManager::SetCurrentCountry(CountryType type) {
    int value = static_cast<int>(type);
    store_.SetInt(kCurrentCountryKey, value);
    // The local value is stored and flushed before the mirror callback runs.
    store_.Flush();
    if (mirror) {
        mirror(kCurrentCountryKey, value);
    }
}

void LanguageManager::SetCountryType() {
    ChoosenCountry = CountryType::English;
}

const char* LanguageManager::LanguageCode(CountryType type) {
    int value = static_cast<int>(type);
    if (value < 0 || value >= static_cast<int>(kLanguageCodes.size())) {
        return kFallbackCode;
    }
    return kLanguageCodes[static_cast<size_t>(value)];
}

void LanguageManager::LoadLanguageTextConfig(CountryType countryType) {
    const char* code = LanguageCode(countryType);
    // Type 1 looks for the "DE" table and takes "EN" only if that whole table is absent. The
    // fallback does not work per key: a key missing from "DE" gives the caller's default, not the
    // English text.
    CountryTextData = TextConfig.Find(code);
    if (!CountryTextData) {
        CountryTextData = TextConfig.Find(kFallbackCode);
    }
    if (!CountryTextData) {
        Log::Error("Language:LoadText", std::string("no text table for '") + code + "' nor for '" +
                                            kFallbackCode + "'; every text shows its default");
    }
}

bool LanguageManager::IsGuideEnabled() {
    const Country* country = GetCountryData();
    return country && country->GuideEnabled;
}

bool LanguageManager::IsChallengeEnbled() {
    const Country* country = GetCountryData();
    return country && country->ChallengeEnbled;
}

bool LanguageManager::IsInfiniteEnabled() {
    const Country* country = GetCountryData();
    return country && country->InfiniteEnabled;
}

void LanguageManager::RegisterLayoutComponents() {
    LanguageText::RegisterLayoutComponent();
    LanguageImage::RegisterLayoutComponent();
}

std::string LanguageManager::BankFile(const std::string& kind) const {
    // Follows ChoosenCountry and not the country record, so it gives a file name even when the
    // content has no such country.
    return VerseText::LanguageFile(kind, LanguageCode(ChoosenCountry));
}

const VerseText& LanguageManager::GetVerses() {
    // Reads the file on first use and again after the language changes. That overwrites the held
    // verses, so references into them must not be kept across a change.
    if (!verses_ || versesCountry_ != ChoosenCountry) {
        versesCountry_ = ChoosenCountry;
        verses_ = VerseText::Load(contentDir_ / VerseText::FileName(LanguageCode(ChoosenCountry)));
    }
    return *verses_;
}

const NameConfig& LanguageManager::GetNames() {
    const Country* country = GetCountryData();
    // The cache is tied to the country pointer, null included: without a country the empty lists
    // are kept and nothing is read until one is found.
    if (!names_ || namesCountry_ != country) {
        namesCountry_ = country;
        // Starts from empty lists, so names_ holds a value on every path and the dereference at
        // the end is valid.
        names_.emplace();
        if (country && !country->NamesData.empty()) {
            // A name that does not resolve inside the content directory is logged and leaves the
            // lists empty. As namesCountry_ is already set, the next call for the same country
            // neither retries nor logs again.
            if (auto path = SafePath::Resolve(contentDir_, country->NamesData)) {
                names_ = NameConfig::Load(*path);
            } else {
                Log::Error("Content:Load", "NamesData '" + country->NamesData +
                                               "' is not a file name inside the content directory");
            }
        }
    }
    return *names_;
}

}  // namespace manna
