#pragma once

#include <string>
#include <vector>

namespace manna {

// One multiple-choice question of the chapter game or the Challenge. Answer[0] is the right
// answer, the others are wrong. In Challenge content `Level` is the difficulty (1 to 4).
struct LevelItem {
    // The answer board has four buttons.
    static constexpr int kMinAnswers = 2;
    static constexpr int kMaxAnswers = 4;

    int ID = 0;  // global index in play order, three per level
    int Chapter = 1;
    int Level = 1;
    int Order = 1;
    std::string Tips;  // the question text
    std::vector<std::string> Answer;
    int Diamond = 0;        // carried in the content, unused by the chapter game
    std::string ImageTips;  // picture name, empty when the question has none
    std::string Ref;        // Bible reference the question is checked against ("Genesis 1:1")
};

}  // namespace manna
