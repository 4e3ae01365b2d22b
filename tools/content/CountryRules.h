#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// countries.json: every field of every record (the game's Country reader), IDs and country
// types used once, a switched-on mode naming its content file, and sprites that exist. The
// files a record names are checked, and validated by their own kind, by ContentValidator.
class CountryRules {
public:
    static void Check(ValidationContext& context, const ContentFile& file);
};

}  // namespace manna
