#pragma once

#include "game/core/Feature.h"

namespace manna {

class FaithManager;

// The faith tree: its manager (faith from right answers, chapters and props of chapter play,
// the daily reset and the online-time counter started at once), the faith screen with its
// panels and their `dialog` openers, and the home screen's faith button.
class FaithFeature : public Feature {
public:
    static constexpr const char* kHomeButton = "BtFaith";
    static constexpr const char* kHomeLabel = "TextFaith";
    static constexpr const char* kHomeBadge = "FaithBadge";

    void Register(FeatureContext& context) override;

    // FaithPanel, FaithTaskPanel (also as FaithSignInPanel), FaithCardPanel and
    // FaithCardGotPanel CARD over the current scene; the pop-up panels open the faith screen
    // first.
    static void RegisterOpeners();
    static void RegisterHomeEntry();
};

}  // namespace manna
