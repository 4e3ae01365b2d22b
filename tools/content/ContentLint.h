#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/content/QuestionBanks.h"

namespace manna {

// `manna-content lint DIR`: the editor's report on the question banks of a content directory,
// beyond what `validate` requires. Each line says what it measured; a line past one of the
// limits below is marked broken. The build prints broken lines as warnings; `--strict` fails
// on them.
//
// - Answer-length cue, per multiple-choice bank: the score of always picking the longest
//   option (a tie shares the point) against guessing, in percentage points; within
//   kMaxCuePoints either way.
// - Facts repeated across banks of one language: two items whose facts (question and right
//   answer, or statement) share at least kSameFact of their words (Jaccard, after case,
//   punctuation, common words and a plural 's' are dropped) are one pair; at most
//   kMaxRepeatShare of a bank's items repeat a fact of another bank.
// - Books covered, per language: at least kMinBooks of the 66 cited, and at least
//   kMinDeepShare of the items from poetry (Job to Song of Solomon), the prophets (Isaiah to
//   Malachi), the epistles (Romans to Jude) and Revelation.
// - Options per item: no multiple-choice item with two options.
// - True/false balance, per tier of a statement bank (reported, no limit).
class ContentLint {
public:
    static constexpr double kMaxCuePoints = 3.0;
    static constexpr double kSameFact = 0.6;
    static constexpr double kMaxRepeatShare = 0.1;
    static constexpr int kMinBooks = 60;
    static constexpr double kMinDeepShare = 0.2;

    struct Line {
        std::string text;
        bool broken = false;  // past a limit
    };

    struct Report {
        std::vector<Line> lines;
        size_t Broken() const;
        bool Ok() const { return Broken() == 0; }
        // "lint: 2 limits broken" or "lint: every limit holds"
        std::string Summary() const;
    };

    static Report Run(const QuestionBanks& banks);
    // How much of their words the facts of two items share, 0 to 1.
    static double Similarity(const QuestionBanks::Item& a, const QuestionBanks::Item& b);
};

}  // namespace manna
