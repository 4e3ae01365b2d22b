#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// FaithDataConfig.json, the faith tree: every field of the record and of its FaithBox,
// LuckyCardList and FaithTask tables with its type; 8 tree levels, entry k being Level k+1
// and costing positive Faith; 1 <= PopNumFaith <= PopNumMax; positive pop capacity and faith
// per answer; a gift box with diamond amounts and props (1001, 1002 or 1004) to draw from;
// at least 12 lucky cards, the first twelve being 5001 to 5012 once each, with their card
// faces cards/card_<id>.svg; 7 sign-in days; faith task steps with positive conditions and
// rewards, the chapter steps' conditions rising.
class FaithConfigRules {
public:
    static void Check(ValidationContext& context, const ContentFile& file);

    static constexpr size_t kTreeLevels = 8;
    static constexpr size_t kCards = 12;
    static constexpr int kFirstCard = 5001;
    static constexpr size_t kSignInDays = 7;
};

}  // namespace manna
