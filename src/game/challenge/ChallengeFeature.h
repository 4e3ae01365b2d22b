#pragma once

#include "game/core/Feature.h"

namespace manna {

class AchievementManager;
class Node;
class ChallengeDialog;

// The Challenge: its manager (only when the current country enables the Challenge), the
// scene "Challenge", the home screen's Challenge button and the way back into the Challenge
// dialog after a game, and the openers of its dialogs.
class ChallengeFeature : public Feature {
public:
    static constexpr const char* kButton = "BtChallenge";
    static constexpr const char* kButtonLabel = "TextChallenge";

    void Register(FeatureContext& context) override;

    // ChallengeDialog [back], ChallengeInfoDialog, ChallengeResultDialog [SCORE RIGHT WRONG]
    // (the numbers are stored as the last game's before it shows), ChallengeRankDialog
    // [day|week], ChallengeBoxDialog RANK.
    static void RegisterOpeners();
    // The profile refuses a rival's name and renames the player's ranking entries.
    static void ConnectProfile(AchievementManager& profile);
    static void RegisterHomeEntry();
    // Opens the Challenge dialog on the home screen whose root is homeRoot.
    static ChallengeDialog* ShowChallengeDialog(Node& homeRoot, bool isBack);
};

}  // namespace manna
