#pragma once

#include "game/core/Feature.h"

namespace manna {

// The player profile: the achievement manager with its avatar table and profile keys.
class ProfileFeature : public Feature {
public:
    void Register(FeatureContext& context) override;
};

}  // namespace manna
