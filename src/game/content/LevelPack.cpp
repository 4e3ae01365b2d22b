/*
 * Turns a country type into the name of its level pack, finds the pack file on disk, and converts
 * between a LevelConfig and the bytes of a pack. The names start from CountryTypeName: PackName
 * appends "Level", and the file is called by the lower-case form. Find hands back the mixed-case
 * name with the file, because Read needs it as the key inside the pack. ToJson and Build produce
 * the text that Read passes to LevelConfig::Parse, so a changed field name has to change on both
 * sides.
 */
#include "game/content/LevelPack.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/ContentPack.h"
#include "platform/Log.h"

namespace manna {

std::string LevelPack::CountryTypeName(CountryType type) {
    switch (type) {
        case CountryType::English:
            return "English";
        case CountryType::German:
            return "German";
        case CountryType::French:
            return "French";
        case CountryType::Spain:
            return "Spain";
        case CountryType::Japanese:
            return "Japanese";
        case CountryType::Portugal:
            return "Portugal";
        case CountryType::Russia:
            return "Russia";
        case CountryType::Romanian:
            return "Romanian";
        case CountryType::Arabic:
            return "Arabic";
        case CountryType::Italy:
            return "Italy";
        // IOS leaves the switch the same way as a value outside the enum, and both get the empty
        // name below. With no default label, a compiler can warn when a new enumerator has no case
        // here.
        case CountryType::IOS:
            break;
    }
    return {};
}

std::string LevelPack::PackName(CountryType type) {
    std::string name = CountryTypeName(type);
    // An empty name stays empty. Otherwise a type without a name would yield the bare "Level", and
    // Find would look for a file of that name.
    return name.empty() ? name : name + "Level";
}

namespace {

std::string Lower(std::string name) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

std::string LevelPack::FileName(CountryType type) {
    return Lower(PackName(type));
}

std::vector<std::string> LevelPack::FormerPackNames(CountryType type) {
    if (type == CountryType::German) {
        return {"GemanLevel"};
    }
    return {};
}

std::optional<LevelPack::Found> LevelPack::Find(const std::vector<std::filesystem::path>& dirs,
                                                CountryType type) {
    // The current name goes in front of the former ones, so German gives {"GermanLevel",
    // "GemanLevel"}. For IOS the list stays empty, the loops find nothing and the search moves on
    // to English.
    std::vector<std::string> names = FormerPackNames(type);
    if (std::string name = PackName(type); !name.empty()) {
        names.insert(names.begin(), name);
    }
    // Directories are the outer loop, so a former name in an earlier directory wins over the
    // current name in a later one: "gemanlevel" in dirs[0] is taken before "germanlevel" in
    // dirs[1].
    for (const std::filesystem::path& dir : dirs) {
        for (const std::string& name : names) {
            // With the error_code overload, a missing or unreadable directory counts as no file
            // here instead of throwing.
            std::error_code ec;
            std::filesystem::path file = dir / Lower(name);
            if (std::filesystem::is_regular_file(file, ec)) {
                return Found{file, name, type};
            }
        }
    }
    // This ends the recursion: the fallback below calls Find with English, which cannot fall back
    // again.
    if (type == CountryType::English) {
        return std::nullopt;
    }
    std::optional<Found> english = Find(dirs, CountryType::English);
    // The fallback result keeps English as its country and "EnglishLevel" as its name, so a caller
    // can see that another country's pack was substituted.
    if (english) {
        std::string country = CountryTypeName(type);
        if (country.empty()) {
            country = "country type " + std::to_string(static_cast<int>(type));
        }
        Log::Info("LevelPack:Find",
                  "no " + country + " level pack; the English one serves " + country);
    }
    return english;
}

std::string LevelPack::ToJson(const LevelConfig& config) {
    nlohmann::json list = nlohmann::json::array();
    for (const LevelItem& item : config.LevelList) {
        // A braced list of pairs that each start with a string becomes a JSON object, so each push
        // adds one object to the array.
        list.push_back({{"ID", item.ID},
                        {"Chapter", item.Chapter},
                        {"Level", item.Level},
                        {"Order", item.Order},
                        {"Tips", item.Tips},
                        {"Answer", item.Answer},
                        {"Diamond", item.Diamond},
                        {"ImageTips", item.ImageTips},
                        {"Ref", item.Ref}});
    }
    return nlohmann::json{{"LevelList", std::move(list)}}.dump();
}

std::string LevelPack::Build(const LevelConfig& config, const std::string& packName) {
    ContentPack pack;
    pack.Add(packName, kObjectType, ToJson(config));
    return pack.Serialize();
}

std::optional<LevelConfig> LevelPack::Read(std::string_view packBytes, const std::string& packName,
                                           std::vector<std::string>* errors) {
    std::string error;
    std::optional<ContentPack> pack = ContentPack::Open(packBytes, error);
    if (!pack) {
        if (errors) {
            errors->push_back(packName + ": " + error);
        }
        return std::nullopt;
    }
    std::optional<std::string_view> data = pack->Get(packName, kObjectType);
    if (!data) {
        std::string problem =
            packName + ": the pack holds no " + std::string(kObjectType) + " of that name";
        Log::Error("LevelPack:Read", problem);
        if (errors) {
            errors->push_back(problem);
        }
        return std::nullopt;
    }
    // data is a view that owns no text, so it is parsed here, while pack and packBytes are both
    // still alive.
    return LevelConfig::Parse(*data, packName, errors);
}

}  // namespace manna
