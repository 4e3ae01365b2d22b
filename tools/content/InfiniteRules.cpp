/*
 * Validates a bank of true-or-false statements grouped in tiers. The text is parsed by a
 * ContentReader for field problems, while the already parsed root supplies the raw tier count.
 * Each tier is then judged by its position in the file, and its statements are checked one by one
 * for answer, text and reference. The map of statements seen lives across all tiers, whereas the
 * list of IDs starts again with each tier.
 */
#include "tools/content/InfiniteRules.h"

#include <map>
#include <optional>

#include "game/core/ContentReader.h"
#include "tools/content/StatementBank.h"

namespace manna {

namespace {

using Statement = StatementBank::Statement;
using Tier = StatementBank::Tier;

// The index of the last "[n]" of a record path.
size_t LastIndex(const std::string& path) {
    // For "LevelDifficultList[1].LevelList[4]" this gives 4, as stoul stops at the closing
    // bracket. A path without a bracket gives 0.
    size_t open = path.rfind('[');
    return open == std::string::npos ? 0 : std::stoul(path.substr(open + 1));
}

}  // namespace

void InfiniteRules::Check(ValidationContext& context, const ContentFile& file) {
    if (!file.text) {
        context.Report(file, "", ContentReader::kFileField, file.error);
        return;
    }
    ContentReader reader(file.name);
    reader.Parse(*file.text);
    std::vector<Tier> tiers = StatementBank::Read(reader);
    context.ReportReaderLines(file, reader.Errors());

    const nlohmann::json* list = nullptr;
    if (file.root.is_object()) {
        auto it = file.root.find("LevelDifficultList");
        list = it != file.root.end() && it->is_array() ? &*it : nullptr;
    }
    if (!list) {
        return;  // the reader said why
    }
    // Counts the raw list, so the number shown is what the file holds. A wrong count does not stop
    // the checks of the tiers that are there.
    if (list->size() != kTiers) {
        context.Report(file, "", "LevelDifficultList",
                       "has " + std::to_string(list->size()) + " tiers, needs " +
                           std::to_string(kTiers) + " (Difficult 1 to " + std::to_string(kTiers) +
                           ")");
    }

    std::map<std::string, std::string> said;  // comparable statement -> first path
    size_t count = 0;
    for (const Tier& tier : tiers) {
        // Taken from the path so that it stays the place in the file: the tier at position 2 must
        // be Difficult 3.
        const size_t position = LastIndex(tier.path);
        const int expected = static_cast<int>(position) + 1;
        if (tier.Difficult != expected) {
            context.Report(file, tier.path, "Difficult",
                           "the tier at position " + std::to_string(expected) +
                               " must be Difficult " + std::to_string(expected) + ", not " +
                               std::to_string(tier.Difficult));
        }
        // The position test comes first because kMinimum has five entries, and a sixth tier would
        // read past its end. At position 4, six statements are reported, since 7 are needed.
        if (position < kTiers && static_cast<int>(tier.LevelList.size()) < kMinimum[position]) {
            context.Report(file, tier.path, "LevelList",
                           "has " + std::to_string(tier.LevelList.size()) +
                               " statements, needs at least " + std::to_string(kMinimum[position]));
        }
        std::vector<std::pair<size_t, int>> ids;
        for (const Statement& s : tier.LevelList) {
            ++count;
            // One pair is added for each statement, in list order, which lets the k used after the
            // loop index both ids and LevelList.
            ids.emplace_back(LastIndex(s.path), s.ID);
            // Against the tier's place, so a tier with a wrong Difficult is reported once.
            if (s.Difficult != expected) {
                context.Report(file, s.path, "Difficult",
                               std::to_string(s.Difficult) + " in the tier of Difficult " +
                                   std::to_string(expected));
            }
            // The comparison is exact, so "true" in lower case is reported.
            if (s.Answer != "TRUE" && s.Answer != "FALSE") {
                context.Report(file, s.path, "Answer",
                               "must be \"TRUE\" or \"FALSE\", not \"" + s.Answer + "\"");
            }
            std::string tips = ValidationContext::Comparable(s.Tips);
            // Blank text is handled before the map is touched; otherwise a second blank statement
            // would be reported as a repeat of the first.
            if (tips.empty()) {
                context.Report(file, s.path, "Tips", "is blank");
            } else if (auto [it, added] = said.emplace(tips, s.path); !added) {
                context.Report(file, s.path, "Tips",
                               "repeats the statement of " +
                                   ValidationContext::RecordLabel(file.root, it->second));
            }
            if (std::string problem = context.CheckRef(file, s.Ref); !problem.empty()) {
                context.Report(file, s.path, "Ref", problem);
            }
        }
        for (const auto& [k, next] : ValidationContext::CheckIds(ids, std::nullopt).breaks) {
            // k points at the statement whose ID breaks the run: IDs 0, 1, 3 give "expected 2, not
            // 3" at the third.
            const Statement& s = tier.LevelList[k];
            context.Report(file, s.path, "ID",
                           "expected " + std::to_string(next) + ", not " + std::to_string(s.ID) +
                               " (IDs count up by one within a tier)");
        }
    }
    context.Count("statement", count);
}

}  // namespace manna
