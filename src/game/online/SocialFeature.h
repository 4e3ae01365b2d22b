#pragma once

#include "game/core/Feature.h"

namespace manna {

// Social login and sharing: the simulated social network's session and on-screen sign-in,
// the one-time login gift (the home screen's and the settings' social buttons, the gift
// dialog), the share screen with its picture puzzle that chapter play opens after a completed
// picture, saving pictures to the album, and the link share (on the desktop: the link to the
// clipboard). Scenario verbs: `social ok ID|cancel`, and `drag @FROM @TO` (a
// pointer drag from one node to another, for the picture puzzle).
class SocialFeature : public Feature {
public:
    static constexpr const char* kSessionFile = "social_session.json";

    void AddServices(FeatureContext& context) override;
    void Register(FeatureContext& context) override;
    void RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) override;

    // Scenario openers: LinkoraDialog [first] and ShareDialog.
    static void RegisterOpeners();
};

}  // namespace manna
