// The one text size of a question's answers, on a font whose characters are half as wide as
// its size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/AnswerTextSize.h"

namespace manna {
namespace {

float HalfWidthFont(const std::string& text, int size) {
    return static_cast<float>(text.size()) * static_cast<float>(size) * 0.5f;
}

TEST(AnswerTextSizeTest, TheLargestSizeAtWhichEveryAnswerFitsOneLineNeverBelowTheMinimum) {
    struct Case {
        const char* why;
        std::vector<std::string> answers;
        int base, min;
        int want;
    };
    const std::string ten(10, 'x');     // 180 wide at 36
    const std::string twenty(20, 'x');  // 360 wide at 36
    // A box 300 wide: ten characters fit up to size 60, twenty up to 30, forty up to 15.
    for (const Case& c : {
             Case{"all fit at the layout's size", {ten, ten, "Day"}, 36, 26, 36},
             Case{"one long answer shrinks all", {ten, twenty, "Day"}, 36, 26, 30},
             Case{"a fit exactly at the edge counts", {twenty}, 30, 26, 30},
             Case{"too long even at the minimum: the minimum", {ten, twenty + twenty}, 36, 26, 26},
             Case{"a minimum above the layout's size keeps the layout's",
                  {twenty + twenty},
                  20,
                  26,
                  20},
             Case{"no answers", {}, 36, 26, 36},
         }) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(AnswerTextSize::Shared(c.answers, 300, c.base, c.min, HalfWidthFont), c.want);
    }
}

}  // namespace
}  // namespace manna
