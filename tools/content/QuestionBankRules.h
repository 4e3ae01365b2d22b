#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// Question banks, LevelList files read by the game's LevelConfig reader.
//
// Every bank: each question's fields (the reader: 2 to 4 non-empty answers, ...), no blank
// question or answer, distinct answers, no question asked twice in the bank, ImageTips naming
// a picture under the sprites directory's LevelImages/, a valid Bible reference in Ref, and
// IDs counting up by one from 0 in list order.
//
// A chapter bank (levels_*.json, LevelWordData) is in play order: levels 1 to 4, orders 1 to
// 3, ID = ((Chapter - 1) * 4 + Level - 1) * 3 + Order - 1, and every chapter complete with its
// 12 questions. In a Challenge bank (challenge_*.json, ChallengeConfigData) Level is the
// difficulty, 1 to 4.
class QuestionBankRules {
public:
    static void CheckChapterBank(ValidationContext& context, const ContentFile& file);
    static void CheckChallengeBank(ValidationContext& context, const ContentFile& file);

    static constexpr int kLevelsPerChapter = 4;
    static constexpr int kQuestionsPerLevel = 3;
    static constexpr int kDifficulties = 4;
};

}  // namespace manna
