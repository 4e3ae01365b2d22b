#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// Infinite-mode statements (infinite_*.json, InfiniteConfigData):
//   {"LevelDifficultList": [{"Difficult": 1, "LevelList": [{"ID": 0, "Tips": "...",
//     "Answer": "TRUE", "Difficult": 1, "Ref": "Genesis 1:1"}]}, ...]}
// Exactly five tiers, the one at position k being Difficult k; each statement carries its
// tier's Difficult, an Answer of "TRUE" or "FALSE" and an optional valid Ref; IDs within a
// tier are consecutive in list order; tier 1 holds at least 5 statements, tiers 2 to 4 at
// least 6, tier 5 at least 7 (a game draws that many before it refills a tier); no statement
// appears twice in the file.
class InfiniteRules {
public:
    static void Check(ValidationContext& context, const ContentFile& file);

    static constexpr int kTiers = 5;
    // Least statements of tier k at position k - 1.
    static constexpr int kMinimum[kTiers] = {5, 6, 6, 6, 7};
};

}  // namespace manna
