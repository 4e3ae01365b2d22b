#pragma once

#include <string>

namespace manna {

// One statement of the Infinite mode: true exactly when Answer is "TRUE".
struct InfiniteLevelItem {
    static constexpr const char* kTrue = "TRUE";

    int ID = 0;
    std::string Tips;    // the statement shown
    std::string Answer;  // "TRUE" or "FALSE"
    int Difficult = 0;   // its tier, 1..5

    bool IsTrue() const { return Answer == kTrue; }
};

}  // namespace manna
