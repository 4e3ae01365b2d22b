/*
 * Steps down from the base size one unit at a time until every answer fits the width.
 */
#include "game/play/AnswerTextSize.h"

#include <algorithm>

namespace manna {

int AnswerTextSize::Shared(const std::vector<std::string>& answers, float width, int baseSize,
                           int minSize, const LineWidth& lineWidth) {
    // A base size below the minimum wins: 24 against a minimum of 28 returns 24.
    minSize = std::min(minSize, baseSize);
    for (int size = baseSize; size > minSize; --size) {
        bool fits = std::all_of(answers.begin(), answers.end(), [&](const std::string& answer) {
            return lineWidth(answer, size) <= width;
        });
        if (fits) {
            return size;
        }
    }
    return minSize;
}

}  // namespace manna
