/*
 * Checks a content directory and its configuration directory and returns the problems in reading
 * order together with record counts. Validate queues pairs of kind and file name in a WorkList,
 * and its walk loads each file, runs the rule function of the kind and lets the rules gather
 * problems and counts in one shared ValidationContext. Walking countries.json appends the files
 * its records name, so the queue grows while it is being worked through. The content queue is
 * finished before configuration files are added. Only then are the problems sorted by file, field
 * and position, and the counts put in a fixed order for Summary.
 */
#include "tools/content/ContentValidator.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <tuple>

#include "platform/SafePath.h"
#include "tools/content/CountryIndex.h"
#include "tools/content/CountryRules.h"
#include "tools/content/FaithConfigRules.h"
#include "tools/content/FontCoverageRules.h"
#include "tools/content/InfiniteRules.h"
#include "tools/content/NameRules.h"
#include "tools/content/PlayerIconRules.h"
#include "tools/content/QuestionBankRules.h"
#include "tools/content/RewardConfigRules.h"
#include "tools/content/SdkConfigRules.h"
#include "tools/content/TaskConfigRules.h"
#include "tools/content/TemplateRules.h"
#include "tools/content/TextRules.h"
#include "tools/content/VerseFile.h"

namespace manna {

namespace {

// "question" -> "questions", "country" -> "countries".
std::string Plural(const std::string& noun, size_t n) {
    // Zero takes the plural, as in "0 files". A noun ending in y always swaps it for "ies", so a
    // new count noun has to fit one of these two patterns.
    if (n == 1) {
        return noun;
    }
    if (noun.ends_with("y")) {
        return noun.substr(0, noun.size() - 1) + "ies";
    }
    return noun + "s";
}

// The files to check: kind index and name, each pair once, in the order added.
class WorkList {
public:
    // Returns false for a pair already queued, for example a levels_ file found by its name and
    // then named by countries.json as well. The same name under two kinds makes two pairs, and the
    // file is then checked by the rules of both.
    bool Add(size_t kind, const std::string& name) {
        if (!seen_.insert({kind, name}).second) {
            return false;
        }
        items_.push_back({kind, name});
        return true;
    }
    // The reference shows later additions, but an Add may move the elements, so a caller that adds
    // while reading must not hold on to a reference to one of them.
    const std::vector<std::pair<size_t, std::string>>& Items() const { return items_; }

private:
    std::set<std::pair<size_t, std::string>> seen_;
    std::vector<std::pair<size_t, std::string>> items_;
};

// The list positions of a record label, "A[2] (ID 7).B[4]" -> {2, 4}.
std::vector<size_t> Positions(const std::string& record) {
    std::vector<size_t> positions;
    for (size_t open = record.find('['); open != std::string::npos;
         open = record.find('[', open + 1)) {
        size_t close = record.find(']', open);
        // Only digits between the brackets count. In "A[x]" the first character that is not a
        // digit is x and not the closing bracket, so the pair is skipped; "[]" is ruled out
        // because std::stoul would throw on an empty string.
        if (close == std::string::npos || close == open + 1 ||
            record.find_first_not_of("0123456789", open + 1) != close) {
            continue;
        }
        positions.push_back(std::stoul(record.substr(open + 1, close - open - 1)));
    }
    return positions;
}

// The top-level field a problem is about: "LevelList" of "LevelList[12] (ID 12)",
// "FaithTask" of "FaithTask.OnlineList[1]", "BoyNameList" of a field "BoyNameList[3]".
std::string TopField(const ContentProblem& p) {
    // The record label is preferred over the field. When the label has none of the three
    // separators, find_first_of gives npos and the whole label is returned; a problem with neither
    // record nor field yields an empty string, which forms a group of its own.
    const std::string& path = p.record.empty() ? p.field : p.record;
    return path.substr(0, path.find_first_of("[. "));
}

// Problems of one file grouped by the top-level field they are about, in the order the
// groups first come up, and within a group in the order of its records, those of the whole
// list after them, so a file reads top to bottom; files keep the order they were checked in.
void SortByRecord(std::vector<ContentProblem>& problems) {
    // The ranks of files and groups are fixed before sorting starts, because they depend on the
    // order of first appearance, which the sort destroys.
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>> groups;  // (file, top-level field)
    for (const ContentProblem& p : problems) {
        if (std::find(files.begin(), files.end(), p.file) == files.end()) {
            files.push_back(p.file);
        }
        std::pair<std::string, std::string> group{p.file, TopField(p)};
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
            groups.push_back(std::move(group));
        }
    }
    auto key = [&](const ContentProblem& p) {
        size_t file = std::find(files.begin(), files.end(), p.file) - files.begin();
        size_t group = std::find(groups.begin(), groups.end(),
                                 std::pair<std::string, std::string>{p.file, TopField(p)}) -
                       groups.begin();
        std::vector<size_t> positions = Positions(p.record);
        // Tuples compare from left to right, and false sorts before true, so problems without a
        // position follow those with one. Reported as LevelList[10], LevelList, LevelList[2], the
        // problems come out as LevelList[2], LevelList[10], LevelList. Positions compare as
        // numbers, hence 2 before 10, and {2} comes before {2, 4}.
        return std::make_tuple(file, group, positions.empty(), positions);
    };
    // Stability matters: several problems of one record have equal keys and stay in the order the
    // rules reported them.
    std::stable_sort(
        problems.begin(), problems.end(),
        [&](const ContentProblem& a, const ContentProblem& b) { return key(a) < key(b); });
}

std::vector<std::string> JsonFiles(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    // With an error code the iterator does not throw on a directory it cannot open; the list is
    // then empty. Subdirectories are not entered.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory order is unspecified, so without sorting the order of the report could differ
    // between machines.
    std::sort(names.begin(), names.end());
    return names;
}

// Adds the files the records of countries.json name to the check, reporting names that leave
// the content directory or do not exist.
void AddLinkedFiles(ValidationContext& context, const ContentFile& file,
                    const std::filesystem::path& dir, WorkList& work) {
    const std::vector<ContentValidator::RecordKind>& kinds = ContentValidator::Kinds();
    std::error_code ec;
    const CountryIndex index(file);
    for (const CountryIndex::Entry& entry : index.Entries()) {
        // Each country is tried against every kind, as one record can name a file for several of
        // them.
        for (size_t linked = 0; linked < kinds.size(); ++linked) {
            const char* field = kinds[linked].countryField;
            std::optional<std::string> target = field ? entry.String(field) : std::nullopt;
            // Kinds without a countryField are passed over, and so is a field that is absent or
            // empty in this record: neither is reported here.
            if (!target || target->empty()) {
                continue;
            }
            // The name is resolved before the disk is asked about it, so one that leaves the
            // directory is reported and never looked up.
            std::optional<std::filesystem::path> path = SafePath::Resolve(dir, *target);
            if (!path) {
                // Same words as the Country reader, which says this for its level files.
                context.Report(file, entry.path, field,
                               "'" + *target + "' is not a file name inside the content directory");
            } else if (!std::filesystem::is_regular_file(*path, ec)) {
                context.Report(file, entry.path, field,
                               "'" + *target + "' is not in the content directory");
            } else {
                // The kind comes from the field and not from the file name, so a file named in
                // LevelWordData is checked as a chapter bank even if its name does not begin with
                // "levels_". Add drops it if the name pattern already found it.
                work.Add(linked, *target);
            }
        }
    }
}

}  // namespace

const std::vector<ContentValidator::RecordKind>& ContentValidator::Kinds() {
    // countries.json comes first: the files it names are added to the check.
    constexpr Dir content = Dir::Content;
    constexpr Dir config = Dir::Config;
    // The position of an entry is the kind index stored in WorkList, and fixed files are queued in
    // this order. An entry has either a fixed name or a prefix; `required` has an effect only with
    // a fixed name, so a directory without any file of a prefix kind raises no problem through
    // this table.
    static const std::vector<RecordKind> kinds = {
        {"countries", content, CountryIndex::kFileName, nullptr, nullptr, true,
         CountryRules::Check},
        {"texts", content, "texts.json", nullptr, nullptr, true, TextRules::Check},
        {"chapter bank", content, nullptr, "levels_", "LevelWordData", false,
         QuestionBankRules::CheckChapterBank},
        {"challenge bank", content, nullptr, "challenge_", "ChallengeConfigData", false,
         QuestionBankRules::CheckChallengeBank},
        {"infinite statements", content, nullptr, "infinite_", "InfiniteConfigData", false,
         InfiniteRules::Check},
        {"verse texts", content, nullptr, VerseFile::kPrefix, nullptr, false, VerseFile::Check},
        {"rival names", content, nullptr, "names_", "NamesData", false, NameRules::Check},
        {"player store template", config, TemplateRules::kDataManagerFile, nullptr, nullptr, true,
         TemplateRules::CheckDataManager},
        {"audio template", config, TemplateRules::kAudioFile, nullptr, nullptr, true,
         TemplateRules::CheckAudio},
        {"faith tree", config, "FaithDataConfig.json", nullptr, nullptr, true,
         FaithConfigRules::Check},
        {"daily tasks", config, "TaskConfig.json", nullptr, nullptr, true,
         TaskConfigRules::CheckTasks},
        {"task gifts", config, "TaskGiftConfig.json", nullptr, nullptr, true,
         TaskConfigRules::CheckGifts},
        {"online rewards", config, "OnlineConfig.json", nullptr, nullptr, true,
         RewardConfigRules::CheckOnline},
        {"avatars", config, "PlayerIconConfig.json", nullptr, nullptr, true,
         PlayerIconRules::Check},
        {"lucky wheel", config, "LuckyWheelConfig.json", nullptr, nullptr, true,
         RewardConfigRules::CheckWheel},
        {"daily reward", config, "DialyRewardConfig.json", nullptr, nullptr, true,
         RewardConfigRules::CheckDailyReward},
        // Without it the game runs offline, so it may be left out.
        {"outside services", config, "sdk_config.json", nullptr, nullptr, false,
         SdkConfigRules::Check},
    };
    return kinds;
}

ContentValidator::Result ContentValidator::Validate(const Options& options) {
    const std::filesystem::path dir = options.contentDir;
    const std::filesystem::path sprites =
        options.spritesDir.empty() ? dir / ".." / "sprites" : options.spritesDir;
    // Removes the ".." from the path by text alone, so for "assets/content" messages show
    // "assets/config" and not "assets/content/../config".
    const std::filesystem::path config =
        (options.configDir.empty() ? dir / ".." / "config" : options.configDir).lexically_normal();
    ValidationContext context(dir, sprites.lexically_normal(), config);
    Result result;
    std::error_code ec;
    // Without the content directory there is nothing to go on with, so this is the only problem
    // returned. A missing configuration directory is reported too, but the content is still
    // checked.
    if (!std::filesystem::is_directory(dir, ec)) {
        result.problems.push_back({dir.string(), "", "", "is not a directory"});
        return result;
    }
    const bool hasConfig = std::filesystem::is_directory(config, ec);
    if (!hasConfig) {
        // Problems are reported against a ContentFile, so an empty one carries the directory path
        // as its name.
        ContentFile missing;
        missing.name = config.string();
        context.Report(missing, "", "", "is not a directory (the configuration records)");
    }

    const std::vector<RecordKind>& kinds = Kinds();
    auto dirOf = [&](const RecordKind& kind) { return kind.dir == Dir::Config ? config : dir; };
    WorkList work;
    // The fixed files of one directory: those it must have and those it has.
    auto addFixed = [&](Dir where) {
        // A required file is queued whether or not it exists, and so counts among the files of the
        // result; an optional one such as sdk_config.json is queued only when it is there.
        for (size_t k = 0; k < kinds.size(); ++k) {
            const RecordKind& kind = kinds[k];
            if (kind.dir == where && kind.fileName &&
                (kind.required || std::filesystem::exists(dirOf(kind) / kind.fileName, ec))) {
                work.Add(k, kind.fileName);
            }
        }
    };
    addFixed(Dir::Content);
    // Finds files by name pattern, so a bank that no country names is checked as well.
    for (const std::string& name : JsonFiles(dir)) {
        for (size_t k = 0; k < kinds.size(); ++k) {
            if (kinds[k].dir == Dir::Content && kinds[k].prefix &&
                name.starts_with(kinds[k].prefix)) {
                work.Add(k, name);
            }
        }
    }

    // Keyed by directory and name: a file checked under two kinds counts once, while equal names
    // in the two directories count as two.
    std::set<std::pair<Dir, std::string>> files;
    // Lives outside the lambda so that the second walk goes on where the first one stopped and
    // does not check the content again.
    size_t next = 0;
    // The list grows while it is walked (files named by countries.json).
    auto walk = [&] {
        // Uses an index and asks for the size in each round, since additions during the walk may
        // move the vector and would invalidate an iterator.
        for (; next < work.Items().size(); ++next) {
            // Copies the pair, so that `name` stays valid when AddLinkedFiles makes the vector
            // grow.
            const auto [k, name] = work.Items()[next];
            ContentFile file =
                ContentFile::Load(dirOf(kinds[k]), name,
                                  kinds[k].dir == Dir::Config ? BoundedRead::Kind::Config
                                                              : BoundedRead::Kind::Content);
            kinds[k].check(context, file);
            // Content is shown to the player: each of its texts must be drawable.
            if (kinds[k].dir == Dir::Content) {
                FontCoverageRules::Check(context, file);
            }
            files.insert({kinds[k].dir, name});
            if (kinds[k].dir == Dir::Config) {
                context.Count("config record", 1);
            }
            // The linked files go to the end of the queue, where this same loop reaches them
            // later.
            if (kinds[k].dir == Dir::Content && name == CountryIndex::kFileName) {
                AddLinkedFiles(context, file, dir, work);
            }
        }
    };
    walk();
    // The configuration records after the content, so a run reads content first.
    if (hasConfig) {
        addFixed(Dir::Config);
        walk();
    }

    result.problems = context.Problems();
    SortByRecord(result.problems);
    result.files = files.size();
    // These strings must match the nouns passed to Count. A noun not listed here is left out of
    // the summary, and a listed one that was never counted is skipped and not shown as 0.
    static const std::vector<std::string> order = {
        "country",   "text table", "question", "challenge question",
        "statement", "verse text", "name",     "config record"};
    for (const std::string& noun : order) {
        auto it = context.Counts().find(noun);
        if (it != context.Counts().end()) {
            result.counts.emplace_back(noun, it->second);
        }
    }
    return result;
}

std::string ContentValidator::Result::Summary(const std::filesystem::path& dir) const {
    std::string text = dir.string() + ": " + std::to_string(files) + " " + Plural("file", files);
    // With problems the counts are left out, as in "assets/content: 14 files, 1 problem".
    if (!Ok()) {
        return text + ", " + std::to_string(problems.size()) + " " +
               Plural("problem", problems.size());
    }
    text += " valid";
    for (size_t i = 0; i < counts.size(); ++i) {
        // The first count follows a colon and later ones a comma; with no counts at all the line
        // ends after "valid".
        text += (i == 0 ? ": " : ", ") + std::to_string(counts[i].second) + " " +
                Plural(counts[i].first, counts[i].second);
    }
    return text;
}

}  // namespace manna
