#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/content/ContentFile.h"
#include "tools/content/ContentProblem.h"
#include "tools/content/VerseFile.h"

namespace manna {

class FontCache;
class ShapeRasterizer;

// What the rule functions of `manna-content validate` share: the directories, the problems
// found so far, counts for the summary and the checks several record kinds need.
//
// Records are named by their path in the file, "LevelList[12]",
// "LevelDifficultList[2].LevelList[4]" or "FaithTask.OnlineList[1]" (a nested object); each
// list entry is labelled from the document with the field that identifies it:
// "LevelList[12] (ID 12)", "LevelDifficultList[2] (Difficult 3)", "PlayerIcons[4] (Id 4)",
// "taskGiftList[0] (Level 1)", "CountryTextList[0] (AbKey EN)", "CountryTextItemList[5] (Key
// main_1)".
class ValidationContext {
public:
    ValidationContext(std::filesystem::path contentDir, std::filesystem::path spritesDir,
                      std::filesystem::path configDir);
    ~ValidationContext();
    ValidationContext(const ValidationContext&) = delete;
    ValidationContext& operator=(const ValidationContext&) = delete;

    const std::filesystem::path& ContentDir() const { return contentDir_; }
    const std::filesystem::path& SpritesDir() const { return spritesDir_; }
    const std::filesystem::path& ConfigDir() const { return configDir_; }

    // `record` is a record path ("LevelList[12]"), empty for the whole file; `field` is empty
    // for the whole record. An identical problem is kept once.
    void Report(const ContentFile& file, const std::string& record, const std::string& field,
                const std::string& problem);
    // Reports a problem at a field path of the file ("FaithTask.OnlineList[1].Reward"), split
    // into record and field as the lines of a game reader are.
    void ReportPath(const ContentFile& file, const std::string& path, const std::string& problem);
    // Takes the lines of a game reader, "<file>: <field path>: <problem>", as problems of
    // `file`, splitting the path into record and field. A path that starts with `fromPrefix`
    // has it replaced by `toPrefix` first (for records read on their own).
    void ReportReaderLines(const ContentFile& file, const std::vector<std::string>& lines,
                           std::string_view fromPrefix = {}, std::string_view toPrefix = {});
    const std::vector<ContentProblem>& Problems() const { return problems_; }

    // Counts for the summary line ("24 questions").
    void Count(const std::string& what, size_t n) { counts_[what] += n; }
    const std::map<std::string, size_t>& Counts() const { return counts_; }

    // "LevelList[12] (ID 12)" for the record path "LevelList[12]".
    static std::string RecordLabel(const nlohmann::json& root, std::string_view recordPath);
    // The form in which two texts count as the same: ASCII lower case, white space runs as one
    // space, no white space or . ! ? at the ends.
    static std::string Comparable(std::string_view text);

    // IDs that should count up by one in list order. `ids` holds (position in the list, ID)
    // of the records read, in order; a record the reader refused keeps its position. `first`
    // is the ID expected at position 0 (none: any start). An ID out of step is a typo when the
    // next record goes on from the expected ID, and a jump (which the IDs after it follow)
    // otherwise, so one fault is reported once.
    struct IdSequence {
        std::vector<std::pair<size_t, int>> breaks;  // (entry of `ids`, expected ID)
        std::optional<std::pair<size_t, int>> last;  // position and ID the sequence ended on
    };
    static IdSequence CheckIds(const std::vector<std::pair<size_t, int>>& ids,
                               std::optional<int> first);

    // Empty when `name` is a question picture LevelImages/<name>(.svg|.png|.jpg) under the
    // sprites directory; otherwise the problem.
    std::string CheckPicture(const std::string& name);
    // Empty when `sprite` is an engine sprite: "shape:<name>" of the sprites directory's
    // shapes.json, or a file under the sprites directory; otherwise the problem.
    std::string CheckSprite(const std::string& sprite);
    // The game's fonts (FontCache's directory, MANNA_FONT_DIR included), opened on first use.
    FontCache& Fonts();

    // Empty when `ref` is empty or a reference of the canon whose text is in the verse file of
    // the bank's language (VerseFile::NameFor); otherwise the problem. A verse file that is
    // missing is reported once, as a problem of its own; one that is not an object of texts is
    // left to its own rule.
    std::string CheckRef(const ContentFile& bank, const std::string& ref);

    // Reads every entry of the top-level list `key` of `file` on its own through `parse`, a
    // game reader's Parse(text, source, errors), so each record the reader keeps is known by
    // its position; what the reader reports becomes problems of the entry. A file the reader
    // cannot take at all (unreadable, not JSON, no such list) is reported by the reader as a
    // whole. `list` takes the reader's result to its vector of records.
    template <class T, class ParseFn, class ListFn>
    std::vector<std::pair<size_t, T>> ReadEach(const ContentFile& file, const char* key,
                                               ParseFn parse, ListFn list);

private:
    std::filesystem::path contentDir_;
    std::filesystem::path spritesDir_;
    std::filesystem::path configDir_;
    std::vector<ContentProblem> problems_;
    std::set<std::string> seen_;
    std::map<std::string, size_t> counts_;
    std::unique_ptr<ShapeRasterizer> shapes_;
    bool shapesLoaded_ = false;
    std::map<std::string, std::optional<VerseFile>> verses_;  // by file name; nullopt: missing
    std::unique_ptr<FontCache> fonts_;
};

template <class T, class ParseFn, class ListFn>
std::vector<std::pair<size_t, T>> ValidationContext::ReadEach(const ContentFile& file,
                                                              const char* key, ParseFn parse,
                                                              ListFn list) {
    std::vector<std::pair<size_t, T>> kept;
    if (!file.text) {
        Report(file, "", "(file)", file.error);
        return kept;
    }
    const nlohmann::json* entries = nullptr;
    if (file.json && file.root.is_object()) {
        auto it = file.root.find(key);
        if (it != file.root.end() && it->is_array()) {
            entries = &*it;
        }
    }
    std::vector<std::string> lines;
    if (!entries) {
        parse(*file.text, file.name, &lines);
        ReportReaderLines(file, lines);
        return kept;
    }
    const std::string first = std::string(key) + "[0]";
    for (size_t i = 0; i < entries->size(); ++i) {
        lines.clear();
        nlohmann::json one = {{key, nlohmann::json::array({(*entries)[i]})}};
        auto config = parse(one.dump(), file.name, &lines);
        ReportReaderLines(file, lines, first, std::string(key) + "[" + std::to_string(i) + "]");
        auto& records = list(config);
        if (!records.empty()) {
            kept.emplace_back(i, std::move(records.front()));
        }
    }
    return kept;
}

}  // namespace manna
