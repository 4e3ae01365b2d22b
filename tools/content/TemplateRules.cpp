/*
 * Checks the two manager templates. CheckDataManager reads the whole file first, so that the
 * reader's errors go out together, and keeps the sprite lists it could read in one vector. The
 * size and theme rules then refer to those lists by index, and the closing loops look up the
 * sprites themselves. CheckAudio has the same shape, but after reading it needs to check just that
 * the playlists are not empty.
 */
#include "tools/content/TemplateRules.h"

#include <optional>
#include <string>
#include <vector>

#include "game/core/AudioEffect.h"
#include "game/core/ContentReader.h"
#include "tools/content/ConfigFields.h"

namespace manna {

namespace {

// Equal minCount and maxCount ask for an exact size, while kAny as maxCount sets no upper limit.
// The text in `why` is added in brackets to the message, to tell the author of the file what
// depends on the size.
struct Table {
    const char* key;
    size_t minCount;
    size_t maxCount;
    const char* why;
};

// The sprite tables and what indexes them.
const Table kTables[] = {
    {"ItemSpriteArray", 3, 3, "0 diamonds, 1 extra time, 2 hint"},
    {"ShareBgArray", 1, ConfigFields::kAny, "the share pictures"},
    {"AvatorSpriteArray", 12, ConfigFields::kAny, "avatar n is entry n-1"},
    {"AchievementSpriteArray", 9, 9, "achievement n is entry n-1"},
    {"AchievementGraySpriteArray", 9, 9, "achievement n is entry n-1"},
};

// The theme kinds: every list of a kind holds one sprite per theme id.
struct ThemeKind {
    const char* name;
    // The order counts: the first list that can be read sets the length the others are compared
    // with.
    std::vector<const char*> keys;
};

const ThemeKind kThemes[] = {
    {"background", {"BackSpr", "BackFrameSpr", "QuesSpr", "RightSpr", "WrongSpr"}},
    {"button", {"NormalSprites", "BetweenSprites", "LightSprites", "RightSprites", "WrongSprites"}},
};

// The theme dialog's lists show at most six options.
constexpr size_t kMaxThemes = 6;
// Font theme 1 is the default.
constexpr size_t kMinFontThemes = 2;

struct SpriteList {
    std::string key;
    std::vector<std::string> names;
};

}  // namespace

void TemplateRules::CheckDataManager(ValidationContext& context, const ContentFile& file) {
    ContentReader reader(file.name);
    if (!ConfigFields::Open(context, file, reader)) {
        return;
    }
    ContentReader::Record root(reader, reader.Root(), "");
    int price = 0;
    // Require makes the key compulsory, which OptionalInt alone would not; the second call checks
    // the type and the minimum of 1. The price itself is not used afterwards.
    for (const char* key : {"PropHintCost", "PropTimeCost", "PropDeleteCost"}) {
        if (ConfigFields::Require(root, key)) {
            root.OptionalInt(key, price, 1);
        }
    }
    float deadline = 0;
    // Stays false for a missing or mistyped value, so the range check further down does not add a
    // second message about it.
    const bool hasDeadline =
        ConfigFields::Require(root, "Deadline") && root.OptionalNumber("Deadline", deadline);
    bool flag = false;
    root.Bool("IsZDK", flag);
    root.Bool("ResIsNative", flag);

    // Every sprite list read, in the order of the file's description.
    std::vector<SpriteList> lists;
    // Appends to `lists` only on success, so right after a true result lists.size() - 1 is the
    // index of the new list. No size limits are given to the reader here, because the checks below
    // can add the reason for a limit.
    auto read = [&](const char* key) {
        SpriteList list{key, {}};
        if (!root.StringList(key, list.names, 0, ConfigFields::kAny, true)) {
            return false;
        }
        lists.push_back(std::move(list));
        return true;
    };
    // Indexes are stored, not pointers into `lists`, since that vector still grows and may move
    // its elements.
    std::vector<std::pair<const Table*, size_t>> tables;  // table, entry of `lists`
    for (const Table& table : kTables) {
        if (read(table.key)) {
            tables.emplace_back(&table, lists.size() - 1);
        }
    }
    std::vector<std::vector<size_t>> themes;  // per kind, the entries of `lists`
    for (const ThemeKind& kind : kThemes) {
        // A group is added even if none of its lists can be read, so that themes[k] keeps matching
        // kThemes[k].
        themes.emplace_back();
        for (const char* key : kind.keys) {
            if (read(key)) {
                themes.back().push_back(lists.size() - 1);
            }
        }
    }
    std::vector<Color> text;
    std::vector<Color> outline;
    const bool hasText = ConfigFields::Require(root, "ThemeFontTextColor") &&
                         root.OptionalColorList("ThemeFontTextColor", text);
    const bool hasOutline = ConfigFields::Require(root, "ThemeFontOutLineColor") &&
                            root.OptionalColorList("ThemeFontOutLineColor", outline);
    std::string name;
    root.String("FaithPanelTemplate", name, false);
    std::string faithSprite;
    const bool hasFaithSprite = root.String("FaithObjectSprite", faithSprite, false);
    for (const char* key :
         {"SupportEmail", "baseUrl", "StoreUrl", "AppVersion", "PackageName", "MoreGamesUrl"}) {
        root.OptionalString(key, name);
    }
    context.ReportReaderLines(file, reader.Errors());

    if (hasDeadline && !(deadline > 0)) {
        context.ReportPath(
            file, "Deadline",
            "must be above 0 (the seconds of a question), not " + nlohmann::json(deadline).dump());
    }
    for (const auto& [table, entry] : tables) {
        const size_t size = lists[entry].names.size();
        if (std::string problem =
                ConfigFields::CountProblem(size, table->minCount, table->maxCount);
            !problem.empty()) {
            context.ReportPath(file, table->key, problem + " (" + table->why + ")");
        }
    }
    for (size_t k = 0; k < themes.size(); ++k) {
        // Calling front() on an empty group would be undefined; the reader's errors already cover
        // the unread lists.
        if (themes[k].empty()) {
            continue;
        }
        const SpriteList& reference = lists[themes[k].front()];
        const std::string why = std::string("one per ") + kThemes[k].name + " theme";
        // The range of 1 to 6 is tested on the reference list alone, and the loop below ties the
        // rest to it. If BackSpr and BackFrameSpr have 4 entries and QuesSpr has 3, one message
        // names QuesSpr.
        if (std::string problem = ConfigFields::CountProblem(reference.names.size(), 1, kMaxThemes);
            !problem.empty()) {
            context.ReportPath(file, reference.key, problem + " (" + why + ")");
        }
        for (size_t i = 1; i < themes[k].size(); ++i) {
            const SpriteList& list = lists[themes[k][i]];
            if (list.names.size() != reference.names.size()) {
                context.ReportPath(file, list.key,
                                   "has " + ConfigFields::Count(list.names.size(), "entry") + ", " +
                                       reference.key + " has " +
                                       std::to_string(reference.names.size()) + " (" + why + ")");
            }
        }
    }
    if (hasText && text.size() < kMinFontThemes) {
        context.ReportPath(
            file, "ThemeFontTextColor",
            ConfigFields::CountProblem(text.size(), kMinFontThemes, ConfigFields::kAny) +
                " (font theme 1 is the default)");
    }
    // Both lists must have been read: a failed one has no meaningful size to compare.
    if (hasText && hasOutline && outline.size() != text.size()) {
        context.ReportPath(file, "ThemeFontOutLineColor",
                           "has " + ConfigFields::Count(outline.size(), "entry") +
                               ", ThemeFontTextColor has " + std::to_string(text.size()) +
                               " (one per font theme)");
    }

    // Sprites are looked up even in lists of the wrong size, since a bad name is a separate
    // problem with its own index in the message.
    for (const SpriteList& list : lists) {
        for (size_t i = 0; i < list.names.size(); ++i) {
            if (std::string problem = context.CheckSprite(list.names[i]); !problem.empty()) {
                context.ReportPath(file, list.key + "[" + std::to_string(i) + "]", problem);
            }
        }
    }
    if (hasFaithSprite) {
        if (std::string problem = context.CheckSprite(faithSprite); !problem.empty()) {
            context.ReportPath(file, "FaithObjectSprite", problem);
        }
    }
}

void TemplateRules::CheckAudio(ValidationContext& context, const ContentFile& file) {
    ContentReader reader(file.name);
    if (!ConfigFields::Open(context, file, reader)) {
        return;
    }
    ContentReader::Record root(reader, reader.Root(), "");
    std::vector<std::string> playlists[2];
    const char* keys[2] = {"BgClip", "CeBgClip"};
    bool listed[2] = {false, false};
    // The three arrays run in parallel, index 0 for BgClip and 1 for CeBgClip. An unread playlist
    // is empty as well, so `listed` is what tells it from one that is really empty.
    for (int i = 0; i < 2; ++i) {
        listed[i] = root.StringList(keys[i], playlists[i], 0, ConfigFields::kAny, true);
    }
    std::string clip;
    // Just the reader's check of the field is wanted, so the same string serves for all clips.
    for (const char* field : kAudioEffectClipFields) {
        root.String(field, clip);
    }
    context.ReportReaderLines(file, reader.Errors());
    for (int i = 0; i < 2; ++i) {
        if (listed[i] && playlists[i].empty()) {
            context.ReportPath(file, keys[i], "must not be empty (a playlist of music clips)");
        }
    }
}

}  // namespace manna
