#pragma once

#include "game/core/Feature.h"

namespace manna {

// The picture collection: its rules and gift flags (CollectionManager), the collection dialog
// with its tiles, gifts and question review, and its buttons on the home screen and the play
// screen's prop bar.
class CollectionFeature : public Feature {
public:
    // The button of both screens' layouts.
    static constexpr const char* kButton = "BtCollect";
    static constexpr const char* kLabel = "TextCollect";
    static constexpr const char* kBadge = "CollectBadge";

    void Register(FeatureContext& context) override;

private:
    static void RegisterOpeners();
    static void RegisterEntries();
};

}  // namespace manna
