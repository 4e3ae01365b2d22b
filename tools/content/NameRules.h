#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// Rival names (names_*.json, NamesData): {"BoyNameList": [...], "GirlNameList": [...]}, both
// lists of non-empty names, holding together at least 30 distinct names (the rankings draw
// 30 rivals).
class NameRules {
public:
    static void Check(ValidationContext& context, const ContentFile& file);

    static constexpr size_t kMinimumNames = 30;
};

}  // namespace manna
