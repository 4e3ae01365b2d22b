#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// Every character of every text of a content file (texts, banks, names) is drawn by the
// game's fonts: for each family texts use, regular and bold, the face stack of the game's
// FontCache draws it (its own face, a fallback face or a compatibility form) rather than a
// missing-glyph box. Each such character is reported once per text, with its code point.
// Control characters (line breaks) are not drawn and not checked.
class FontCoverageRules {
public:
    static void Check(ValidationContext& context, const ContentFile& file);
};

}  // namespace manna
