/*
 * Checks the language tables, then the English one for completeness. The context parses the
 * entries of CountryTextList through LanguageTextConfig and returns tables paired with their index
 * in the file. The raw JSON is used beside them, because messages must name positions in the file.
 * The first loop covers language codes, repeated tables and repeated item keys, and picks out the
 * EN table that the final loop compares with the game's text ids.
 */
#include "tools/content/TextRules.h"

#include <map>
#include <set>

#include "game/core/LanguageManager.h"
#include "game/core/LanguageTextConfig.h"

namespace manna {

namespace {

std::string TablePath(size_t index) {
    return "CountryTextList[" + std::to_string(index) + "]";
}

std::set<std::string> LanguageCodes() {
    std::set<std::string> codes;
    // Walks the enum by number, so it relies on English being the lowest and Italy the highest
    // value, with no gaps. A language added after Italy needs a new end here.
    for (int type = static_cast<int>(CountryType::English);
         type <= static_cast<int>(CountryType::Italy); ++type) {
        codes.insert(LanguageManager::LanguageCode(static_cast<CountryType>(type)));
    }
    return codes;
}

std::string Join(const std::set<std::string>& values) {
    std::string out;
    for (const std::string& v : values) {
        out += (out.empty() ? "" : ", ") + v;
    }
    return out;
}

// Position of the n-th (0-based) item of a raw table whose Key is `key`, for naming it.
std::string ItemPath(const nlohmann::json& list, size_t table, const std::string& key, int nth) {
    const nlohmann::json& entry = list[table];
    auto items = entry.find("CountryTextItemList");
    if (items != entry.end() && items->is_array()) {
        for (size_t i = 0; i < items->size(); ++i) {
            const nlohmann::json& item = (*items)[i];
            if (!item.is_object()) {
                continue;
            }
            auto it = item.find("Key");
            // The decrement comes last, so it runs only on a matching key. For keys A, B, A and
            // nth 1, entry 0 lowers nth to 0 and entry 2 is returned.
            if (it != item.end() && it->is_string() && *it == key && nth-- == 0) {
                return TablePath(table) + ".CountryTextItemList[" + std::to_string(i) + "]";
            }
        }
    }
    return TablePath(table);
}

}  // namespace

void TextRules::Check(ValidationContext& context, const ContentFile& file) {
    auto tables = context.ReadEach<CountryText>(
        file, "CountryTextList",
        [](std::string_view text, const std::string& source, std::vector<std::string>* errors) {
            return LanguageTextConfig::Parse(text, source, errors);
        },
        [](LanguageTextConfig& config) -> std::vector<CountryText>& {
            return config.CountryTextList;
        });
    context.Count("text table", tables.size());
    const nlohmann::json* list = nullptr;
    if (file.root.is_object()) {
        auto it = file.root.find("CountryTextList");
        list = it != file.root.end() && it->is_array() ? &*it : nullptr;
    }
    if (!list) {
        return;  // the reader said why
    }

    const std::set<std::string> codes = LanguageCodes();
    std::map<std::string, size_t> firstTable;
    const CountryText* english = nullptr;
    size_t englishIndex = 0;
    for (const auto& [index, table] : tables) {
        if (!codes.contains(table.AbKey)) {
            context.Report(file, TablePath(index), "AbKey",
                           "'" + table.AbKey + "' is not a language code (" + Join(codes) + ")");
        }
        // emplace keeps the first index for a code, so later tables are reported against that one.
        // A second EN table therefore does not replace the one checked below.
        auto [it, added] = firstTable.emplace(table.AbKey, index);
        if (!added) {
            context.Report(file, TablePath(index), "AbKey",
                           "repeats the table " +
                               ValidationContext::RecordLabel(file.root, TablePath(it->second)));
        } else if (table.AbKey == "EN") {
            english = &table;
            englishIndex = index;
        }

        std::map<std::string, int> seen;
        for (const CountryTextItem& item : table.CountryTextItemList) {
            int n = seen[item.Key]++;
            // True just at the second occurrence, so a key written four times gives one message,
            // naming its first two places.
            if (n == 1) {
                context.Report(file, ItemPath(*list, index, item.Key, 1), "Key",
                               "repeats " + ValidationContext::RecordLabel(
                                                file.root, ItemPath(*list, index, item.Key, 0)));
            }
        }
    }
    if (!english) {
        context.Report(file, "", "CountryTextList",
                       "has no EN table (the table of every language without its own)");
        return;
    }
    std::set<std::string> keys;
    for (const CountryTextItem& item : english->CountryTextItemList) {
        keys.insert(item.Key);
    }
    for (int id = 0; id < LanguageManager::kTextIdCount; ++id) {
        const std::string key = LanguageManager::textKeyArr[id];
        // An empty key marks a text id without a text, which no table has to supply.
        if (!key.empty() && !keys.contains(key)) {
            context.Report(file, TablePath(englishIndex), "CountryTextItemList",
                           "has no text '" + key + "' (text id " + std::to_string(id) + ")");
            keys.insert(key);  // ids 49 and 86 share a key
        }
    }
}

}  // namespace manna
