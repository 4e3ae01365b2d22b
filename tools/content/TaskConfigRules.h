#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// The daily tasks: TaskConfig.json and TaskGiftConfig.json, every field with its type.
//
// TaskConfig: one TaskInfo per task kind 101 to 105 (the day's chain) and 201 to 204 (the
// extra task), each once and no other; a chain task has exactly 3 stages with rising Cost, an
// extra task at least one (it uses the first); every stage pays a diamond (2001) and a star
// (4001) item, fixed, of goods 1001, 1002, 2001 or 4001 and a positive Count.
//
// TaskGiftConfig: one gift per level 1 to 5, each once, with a positive Star; its items are
// 1001, 1002 or 2001 with a positive Count, and a random one (Fixed false) has MaxCount above
// Count.
class TaskConfigRules {
public:
    static void CheckTasks(ValidationContext& context, const ContentFile& file);
    static void CheckGifts(ValidationContext& context, const ContentFile& file);

    static constexpr size_t kChainStages = 3;
    static constexpr int kGiftLevels = 5;
};

}  // namespace manna
