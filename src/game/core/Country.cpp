/*
 * Reads the country list in two passes: ReadCountry fills one CountryEntry per record, keeping
 * linked file names as text, then LoadAll has LinkedLevels turn the level file names into
 * LevelConfig objects. Each name is resolved by SafePath against the content directory before its
 * file is loaded. Problems are collected along the way: the list's own lines and bad link names
 * gather in the reader, the linked files' lines in a separate vector, and both are joined at the
 * end.
 */
#include "game/core/Country.h"

#include <map>
#include <optional>

#include "game/core/ContentReader.h"
#include "platform/SafePath.h"

namespace manna {

namespace {

// The accepted range covers 0 to 9; CountryType::IOS (100) falls outside it and is reported as
// unknown.
constexpr int kFirstCountryType = static_cast<int>(CountryType::English);
constexpr int kLastCountryType = static_cast<int>(CountryType::Italy);

// What a record names, resolved after the list is read.
struct CountryEntry {
    Country country;
    std::string path;  // "CountryList[2]", for messages about its linked files
    std::string levelFile;
    std::string challengeFile;
};

void ReadCountry(ContentReader::Record& r, CountryEntry& entry) {
    Country& c = entry.country;
    entry.path = r.Path();
    int type = 0;
    r.Int("ID", c.ID);
    if (r.Int("CountryType", type)) {
        if (type < kFirstCountryType || type > kLastCountryType) {
            r.Fail("CountryType", "unknown country type " + std::to_string(type));
        }
        c.CountryType = static_cast<CountryType>(type);
    }
    r.String("EnglishName", c.EnglishName, false);
    r.String("LOGOImage", c.LOGOImage);
    r.String("LevelWordData", entry.levelFile, false);
    r.OptionalStringList("AllImage", c.AllImage);
    r.Bool("GuideEnabled", c.GuideEnabled);
    r.Bool("ChallengeEnbled", c.ChallengeEnbled);
    r.OptionalString("ChallengeConfigData", entry.challengeFile);
    r.OptionalString("NamesData", c.NamesData);
    r.Bool("InfiniteEnabled", c.InfiniteEnabled);
    r.OptionalString("InfiniteConfigData", c.InfiniteConfigData);
}

// Loads the LevelConfig files the records name, each file once.
class LinkedLevels {
public:
    LinkedLevels(const std::filesystem::path& dir, ContentReader& reader,
                 std::vector<std::string>* errors)
        : dir_(dir), reader_(reader), errors_(errors) {}

    // Hands out a copy, so countries sharing a file each own their LevelConfig. A repeated name
    // comes from loaded_, which also keeps a failed load's lines from being reported twice.
    LevelConfig Get(const std::string& field, const std::string& name) {
        if (auto it = loaded_.find(name); it != loaded_.end()) {
            return it->second;
        }
        std::optional<std::filesystem::path> path = SafePath::Resolve(dir_, name);
        if (!path) {
            // Not cached, so each field that uses the bad name gets its own line.
            reader_.Fail(field, "'" + name + "' is not a file name inside the content directory");
            return {};
        }
        LevelConfig config = LevelConfig::Load(*path, errors_);
        loaded_.emplace(name, config);
        return config;
    }

private:
    std::filesystem::path dir_;
    ContentReader& reader_;
    std::vector<std::string>* errors_;
    std::map<std::string, LevelConfig> loaded_;
};

}  // namespace

std::vector<Country> Country::LoadAll(const std::filesystem::path& contentDir,
                                      const std::string& fileName,
                                      std::vector<std::string>* errors) {
    ContentReader reader(fileName);
    std::vector<CountryEntry> entries;
    if (std::optional<std::filesystem::path> path = SafePath::Resolve(contentDir, fileName)) {
        reader.LoadFile(*path);
        entries = reader.ReadList<CountryEntry>("CountryList", ReadCountry);
    } else {
        // entries stays empty here, so the result is an empty list plus this line.
        reader.Fail(ContentReader::kFileField, "not a file name inside the content directory");
    }

    // Linked files report in their own name; keep this file's lines first in `errors`.
    std::vector<std::string> linkedErrors;
    LinkedLevels levels(contentDir, reader, errors ? &linkedErrors : nullptr);
    std::vector<Country> countries;
    countries.reserve(entries.size());
    for (CountryEntry& entry : entries) {
        Country& c = entry.country;
        c.LevelWordData = levels.Get(entry.path + ".LevelWordData", entry.levelFile);
        // The challenge file is optional, so an empty name skips Get and leaves the config empty
        // without an error.
        if (!entry.challengeFile.empty()) {
            c.ChallengeConfigData =
                levels.Get(entry.path + ".ChallengeConfigData", entry.challengeFile);
        }
        countries.push_back(std::move(c));
    }
    // Must follow the loop, because Get adds unresolved names to the reader while the linked files
    // are loaded.
    reader.AppendErrorsTo(errors);
    if (errors) {
        errors->insert(errors->end(), linkedErrors.begin(), linkedErrors.end());
    }
    return countries;
}

}  // namespace manna
