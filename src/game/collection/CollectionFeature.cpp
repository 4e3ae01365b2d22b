#include "game/collection/CollectionFeature.h"

#include "game/collection/CollectionManager.h"
#include "game/core/FeatureContext.h"

namespace manna {

void CollectionFeature::Register(FeatureContext& context) {
    context.Make<CollectionManager>(context.store);
}

}  // namespace manna
