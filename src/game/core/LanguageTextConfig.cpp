/*
 * Turns JSON language tables into a LanguageTextConfig and finds one by its code. Load and Parse
 * differ only in how they fill the ContentReader; both end in Read, which applies ReadTable to the
 * tables and, through it, ReadItem to their items.
 */
#include "game/core/LanguageTextConfig.h"

#include "game/core/ContentReader.h"

namespace manna {

namespace {

void ReadItem(ContentReader::Record& r, CountryTextItem& item) {
    r.String("Key", item.Key, false);
    // An empty Text is accepted, whereas the false passed for Key refuses an empty one.
    r.String("Text", item.Text);
}

void ReadTable(ContentReader::Record& r, CountryText& table) {
    r.String("AbKey", table.AbKey, false);
    r.List("CountryTextItemList", table.CountryTextItemList, ReadItem);
}

LanguageTextConfig Read(ContentReader& reader, std::vector<std::string>* errors) {
    LanguageTextConfig config;
    config.CountryTextList = reader.ReadList<CountryText>("CountryTextList", ReadTable);
    // Comes after ReadList so that errors from the tables are handed over along with those from
    // loading.
    reader.AppendErrorsTo(errors);
    return config;
}

}  // namespace

LanguageTextConfig LanguageTextConfig::Load(const std::filesystem::path& file,
                                            std::vector<std::string>* errors) {
    ContentReader reader(file.filename().string());
    reader.LoadFile(file);
    return Read(reader, errors);
}

LanguageTextConfig LanguageTextConfig::Parse(std::string_view text, const std::string& source,
                                             std::vector<std::string>* errors) {
    ContentReader reader(source);
    reader.Parse(text);
    return Read(reader, errors);
}

// The match is exact, so "en" does not find "EN". The pointer leads into CountryTextList and is
// invalid once that vector reallocates or the config is gone.
const CountryText* LanguageTextConfig::Find(std::string_view abKey) const {
    for (const CountryText& table : CountryTextList) {
        if (table.AbKey == abKey) {
            return &table;
        }
    }
    return nullptr;
}

}  // namespace manna
