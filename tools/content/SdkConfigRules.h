#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// sdk_config.json, the outside services' keys and switches: one JSON object whose known keys
// (all optional; others are ignored by the game) have their types, the switches true or false
// and the keys strings; AttributionEvents the JSON text of an object of event names and
// tokens; a non-empty AdSdkKey 86 letters, digits or '_', a non-empty ad unit id 16
// lower-case hexadecimal digits. Values are never echoed: they may be secrets.
class SdkConfigRules {
public:
    static void Check(ValidationContext& context, const ContentFile& file);

    static constexpr size_t kAdSdkKeyLength = 86;
    static constexpr size_t kAdUnitIdLength = 16;
};

}  // namespace manna
