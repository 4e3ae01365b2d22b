#pragma once

#include <string>

namespace manna {

// The faith tasks; 3 is not used, and SignIn never appears in a task list.
enum class FaithTaskType {
    DailyOnline = 0,
    DailyChapter = 1,
    DailyProp = 2,
    BindSocial = 4,
    SignIn = 999,
};

// One row of the faith task panel. Status 1: the reward can be claimed. Name and Desc stay
// empty: the row takes its texts from the localization table.
struct FaithTaskData {
    FaithTaskType Type = FaithTaskType::DailyOnline;
    int Condition = 0;
    int Reward = 0;
    int Status = 0;
    std::string Name;
    std::string Desc;
};

}  // namespace manna
