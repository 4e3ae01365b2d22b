#pragma once

#include "game/core/Feature.h"

namespace manna {

class Node;
class SpreadDialog;
class SpreadManager;

// Cross-promotion: the promotion list and its banner cache (SpreadManager), the dialog of
// banners, its `dialog SpreadDialog` opener, and the home screen's more-games button, shown
// while banners are ready. Each time the home view shows, its refresh loads the list.
class SpreadFeature : public Feature {
public:
    static constexpr const char* kButton = "BtMoreGames";
    static constexpr const char* kButtonLabel = "TextMoreGames";

    void Register(FeatureContext& context) override;

    static void RegisterHomeEntry(SpreadManager& manager);
    // The dialog of the screen whose root is sceneRoot, found or made there, and shown.
    static SpreadDialog* ShowSpreadDialog(Node& sceneRoot);
    // Whether the home screen shows its more-games button: a banner is ready to show.
    static bool ShowsButton(const SpreadManager& manager);
    // A banner arrived: the home button shows, an open dialog takes it in.
    static void OnBannerAdded(const SpreadManager& manager);
};

}  // namespace manna
