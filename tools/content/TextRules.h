#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// texts.json: every table and item (the game's LanguageTextConfig reader), language codes
// known and used once, keys used once per table, and an EN table (the fallback of every
// language) holding every key of the text-id table.
class TextRules {
public:
    static void Check(ValidationContext& context, const ContentFile& file);
};

}  // namespace manna
