#pragma once

#include "game/core/Feature.h"

namespace manna {

// The picture collection: its rules and gift flags (CollectionManager).
class CollectionFeature : public Feature {
public:
    void Register(FeatureContext& context) override;
};

}  // namespace manna
