#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// PlayerIconConfig.json, how each avatar is unlocked: {"PlayerIcons": [{"Id": 0, "Chapter": 0,
// "Diamond": 0}, ...]}. One entry per avatar picture (AvatorSpriteArray of the DataManager.json
// beside it; at least 12 when that cannot be read), Ids 0 to n-1 once each, Chapter and
// Diamond at least 0.
class PlayerIconRules {
public:
    static void Check(ValidationContext& context, const ContentFile& file);

    static constexpr size_t kMinimumAvatars = 12;
};

}  // namespace manna
