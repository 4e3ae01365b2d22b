/*
 * Checks banks of multiple-choice questions in two layouts that share most of their rules. Both
 * public checks read the questions together with their positions in LevelList, count them, and run
 * CheckQuestions for the texts, answers, pictures, references and IDs. The chapter check then
 * compares each ID with the chapter, level and order beside it and looks for an incomplete last
 * chapter; the challenge check only adds a limit on the difficulty. Positions with a wrong ID are
 * handed on in a set, so that one mistake is not reported a second time under another rule.
 */
#include "tools/content/QuestionBankRules.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "game/core/LevelConfig.h"

namespace manna {

namespace {

using Questions = std::vector<std::pair<size_t, LevelItem>>;

std::string QuestionPath(size_t index) {
    return "LevelList[" + std::to_string(index) + "]";
}

// Pairs each question with its position in LevelList. Reports and position arithmetic must use
// that number, not the index in the returned vector, because the two differ once a record has been
// left out.
Questions Read(ValidationContext& context, const ContentFile& file) {
    return context.ReadEach<LevelItem>(
        file, "LevelList",
        [](std::string_view text, const std::string& source, std::vector<std::string>* errors) {
            return LevelConfig::Parse(text, source, errors);
        },
        [](LevelConfig& config) -> std::vector<LevelItem>& { return config.LevelList; });
}

// Entries of the file's LevelList array; 0 when it has none.
size_t ListSize(const ContentFile& file) {
    if (!file.root.is_object()) {
        return 0;
    }
    auto it = file.root.find("LevelList");
    return it != file.root.end() && it->is_array() ? it->size() : 0;
}

// Tells an empty list from a missing one, since ListSize gives 0 for both; only a list that is
// there but empty is reported as having no questions.
bool HasList(const ContentFile& file) {
    if (!file.root.is_object()) {
        return false;
    }
    auto it = file.root.find("LevelList");
    return it != file.root.end() && it->is_array();
}

// The rules every bank shares. Puts the positions whose ID is out of step into `badIds` and
// returns the ID sequence for the caller's checks.
ValidationContext::IdSequence CheckQuestions(ValidationContext& context, const ContentFile& file,
                                             const Questions& questions, std::set<size_t>& badIds) {
    if (HasList(file) && ListSize(file) == 0) {
        context.Report(file, "", "LevelList", "has no questions");
    }
    std::map<std::string, size_t> asked;  // comparable question text -> first position
    std::vector<std::pair<size_t, int>> ids;
    for (const auto& [index, q] : questions) {
        const std::string path = QuestionPath(index);
        ids.emplace_back(index, q.ID);

        std::string tips = ValidationContext::Comparable(q.Tips);
        // Blank text is not entered in `asked`, so two blank questions are each reported as blank
        // and not as repeats of one another.
        if (tips.empty()) {
            context.Report(file, path, "Tips", "is blank");
        } else if (auto [it, added] = asked.emplace(tips, index); !added) {
            context.Report(file, path, "Tips",
                           "repeats the question of " +
                               ValidationContext::RecordLabel(file.root, QuestionPath(it->second)));
        }

        // Starts empty for each question, so different questions may share an answer. emplace
        // keeps the first position, so a third copy is also traced back to the first.
        std::map<std::string, size_t> answers;
        for (size_t j = 0; j < q.Answer.size(); ++j) {
            std::string field = "Answer[" + std::to_string(j) + "]";
            std::string answer = ValidationContext::Comparable(q.Answer[j]);
            if (answer.empty()) {
                context.Report(file, path, field, "is blank");
            } else if (auto [it, added] = answers.emplace(answer, j); !added) {
                context.Report(
                    file, path, field,
                    "'" + q.Answer[j] + "' repeats Answer[" + std::to_string(it->second) + "]");
            }
        }

        // An empty ImageTips means no picture and is skipped, whereas Ref is checked even when it
        // is empty.
        if (!q.ImageTips.empty()) {
            if (std::string problem = context.CheckPicture(q.ImageTips); !problem.empty()) {
                context.Report(file, path, "ImageTips", problem);
            }
        }
        if (std::string problem = context.CheckRef(file, q.Ref); !problem.empty()) {
            context.Report(file, path, "Ref", problem);
        }
    }

    // `ids` was filled with one entry per question in the same order, so k from the breaks indexes
    // `questions`; `index` is the position in the file and is what goes into badIds.
    ValidationContext::IdSequence sequence = ValidationContext::CheckIds(ids, 0);
    for (const auto& [k, expected] : sequence.breaks) {
        const auto& [index, q] = questions[k];
        badIds.insert(index);
        context.Report(file, QuestionPath(index), "ID",
                       "expected " + std::to_string(expected) + ", not " + std::to_string(q.ID) +
                           " (IDs count up by one from 0 in list order)");
    }
    return sequence;
}

}  // namespace

void QuestionBankRules::CheckChapterBank(ValidationContext& context, const ContentFile& file) {
    Questions questions = Read(context, file);
    context.Count("question", questions.size());
    std::set<size_t> badIds;
    ValidationContext::IdSequence sequence = CheckQuestions(context, file, questions, badIds);

    for (const auto& [index, q] : questions) {
        const std::string path = QuestionPath(index);
        bool placed = !badIds.contains(index);  // a wrong ID is reported once, above
        if (q.Level > kLevelsPerChapter) {
            context.Report(file, path, "Level",
                           "a chapter has levels 1 to " + std::to_string(kLevelsPerChapter) +
                               ", not " + std::to_string(q.Level));
            placed = false;
        }
        if (q.Order > kQuestionsPerLevel) {
            context.Report(file, path, "Order",
                           "a level has questions 1 to " + std::to_string(kQuestionsPerLevel) +
                               ", not " + std::to_string(q.Order));
            placed = false;
        }
        // Chapter 2, level 3, order 2 gives ((2 - 1) * 4 + 2) * 3 + 1 = 19. The cast comes first
        // so that a huge Chapter cannot overflow int.
        long long place =
            ((static_cast<long long>(q.Chapter) - 1) * kLevelsPerChapter + (q.Level - 1)) *
                kQuestionsPerLevel +
            (q.Order - 1);
        // Compared only when the ID, Level and Order have passed their own checks; otherwise the
        // same mistake would show up again as a mismatch here.
        if (placed && place != q.ID) {
            context.Report(file, path, "Chapter/Level/Order",
                           "chapter " + std::to_string(q.Chapter) + " level " +
                               std::to_string(q.Level) + " order " + std::to_string(q.Order) +
                               " is ID " + std::to_string(place) + " in play order, not " +
                               std::to_string(q.ID));
        }
    }

    // A gap inside the bank shows as a jump of the IDs; what is left is a short last chapter.
    const size_t size = ListSize(file);
    // The total is what the bank would hold if the IDs went on from the last one in step to the
    // end of the list. With 26 entries and ID 25 at position 25 it is 25 + 0 + 1 = 26; 26 % 12
    // leaves 2, so chapter 3 is reported with 2 of its 12 questions.
    if (sequence.last && size > 0) {
        const long long total =
            sequence.last->second + static_cast<long long>(size - 1 - sequence.last->first) + 1;
        const long long perChapter = kLevelsPerChapter * kQuestionsPerLevel;
        if (total % perChapter != 0) {
            const long long chapter = total / perChapter + 1;
            context.Report(file, "", "LevelList",
                           "the last chapter, " + std::to_string(chapter) + ", has " +
                               std::to_string(total % perChapter) + " of its " +
                               std::to_string(perChapter) + " questions (" +
                               std::to_string(kLevelsPerChapter) + " levels of " +
                               std::to_string(kQuestionsPerLevel) + ")");
        }
    }
}

// Level is a difficulty here and not a place in a chapter, so Chapter and Order are not compared
// with the ID, and the bank may have any length above zero.
void QuestionBankRules::CheckChallengeBank(ValidationContext& context, const ContentFile& file) {
    Questions questions = Read(context, file);
    context.Count("challenge question", questions.size());
    std::set<size_t> badIds;
    CheckQuestions(context, file, questions, badIds);
    for (const auto& [index, q] : questions) {
        if (q.Level > kDifficulties) {
            context.Report(file, QuestionPath(index), "Level",
                           "is the difficulty, 1 to " + std::to_string(kDifficulties) + ", not " +
                               std::to_string(q.Level));
        }
    }
}

}  // namespace manna
