/*
 * Validates the country records in two passes over the same file. The game's own reader goes first
 * and its complaints about this file are passed on; then a CountryIndex over the raw JSON serves
 * the checks that compare records or look at other files. Those checks skip values that are absent
 * or of the wrong type.
 */
#include "tools/content/CountryRules.h"

#include <map>

#include "game/content/LevelPack.h"
#include "game/core/Country.h"
#include "tools/content/CountryIndex.h"

namespace manna {

namespace {

std::string TypeName(int type) {
    std::string name = LevelPack::CountryTypeName(static_cast<CountryType>(type));
    // A type without a name is shown as the bare number, such as "9"; a named one gets the number
    // in brackets after its name.
    return name.empty() ? std::to_string(type) : name + " (" + std::to_string(type) + ")";
}

// Reports the second and later records that repeat a value of `key`.
void Unique(ValidationContext& context, const ContentFile& file, const CountryIndex& index,
            const char* key, const char* what) {
    std::map<int, std::string> first;
    for (const CountryIndex::Entry& entry : index.Entries()) {
        std::optional<int> value = entry.Int(key);
        if (!value) {
            continue;
        }
        // emplace keeps the earlier entry when the value is already there, so with one ID at
        // positions 0, 2 and 5, both 2 and 5 are reported against 0.
        auto [it, added] = first.emplace(*value, entry.path);
        if (!added) {
            std::string shown =
                std::string(key) == "CountryType" ? TypeName(*value) : std::to_string(*value);
            context.Report(file, entry.path, key,
                           std::string(what) + " " + shown + " is also " +
                               ValidationContext::RecordLabel(file.root, it->second));
        }
    }
}

// A mode that is switched on needs its content file named.
void Needs(ValidationContext& context, const ContentFile& file, const CountryIndex::Entry& entry,
           const char* flag, const char* field, const std::string& problem) {
    std::optional<std::string> name = entry.String(field);
    // Flag is false for a missing or non-boolean field, so the file name is demanded just when the
    // mode is plainly true.
    if (entry.Flag(flag) && (!name || name->empty())) {
        context.Report(file, entry.path, field, problem);
    }
}

}  // namespace

void CountryRules::Check(ValidationContext& context, const ContentFile& file) {
    // The reader also loads the level files a record names; those report under their own
    // names and are validated as files of their own.
    std::vector<std::string> lines;
    std::vector<Country> countries = Country::LoadAll(context.ContentDir(), file.name, &lines);
    std::vector<std::string> own;
    for (const std::string& line : lines) {
        // Lines about other files begin with another name; passing them on here would report them
        // under the wrong file.
        if (line.starts_with(file.name + ": ")) {
            own.push_back(line);
        }
    }
    context.ReportReaderLines(file, own);
    context.Count("country", countries.size());
    // An empty list gives no reader line of its own to pass on, so it is reported here; when there
    // are own lines, they already explain why nothing loaded.
    if (countries.empty() && own.empty()) {
        context.Report(file, "", "CountryList", "has no country");
    }

    CountryIndex index(file);
    Unique(context, file, index, "ID", "ID");
    Unique(context, file, index, "CountryType", "country type");
    for (const CountryIndex::Entry& entry : index.Entries()) {
        Needs(context, file, entry, "ChallengeEnbled", "ChallengeConfigData",
              "the Challenge is on (ChallengeEnbled) but no question file is named");
        Needs(context, file, entry, "ChallengeEnbled", "NamesData",
              "the Challenge is on (ChallengeEnbled) but no rival names file is named");
        Needs(context, file, entry, "InfiniteEnabled", "InfiniteConfigData",
              "Infinite mode is on (InfiniteEnabled) but no statement file is named");

        if (std::optional<std::string> logo = entry.String("LOGOImage"); logo && !logo->empty()) {
            if (std::string problem = context.CheckSprite(*logo); !problem.empty()) {
                context.Report(file, entry.path, "LOGOImage", problem);
            }
        }
        std::vector<std::string> images = entry.Strings("AllImage");
        for (size_t i = 0; i < images.size(); ++i) {
            // Empty also stands for an element that is not a string. Skipping it without
            // compacting the list keeps i equal to the JSON position used in "AllImage[i]".
            if (images[i].empty()) {
                continue;
            }
            if (std::string problem = context.CheckSprite(images[i]); !problem.empty()) {
                context.Report(file, entry.path, "AllImage[" + std::to_string(i) + "]", problem);
            }
        }
    }
}

}  // namespace manna
