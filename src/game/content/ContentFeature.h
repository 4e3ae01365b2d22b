#pragma once

#include <optional>
#include <string>

#include "game/content/LevelAssetLoader.h"
#include "game/core/Feature.h"

namespace manna {

// Content delivery: the level pack loaded through the real load path (downloaded, else
// packaged, decoded), the content update of each start and the question pictures of
// downloaded content. Used only when the packaged template says the content is not native
// (DataManagerTemplate::ResIsNative false).
class ContentFeature : public Feature {
public:
    // Overrides the template's content server address (baseUrl) when set.
    static constexpr const char* kServerEnv = "MANNA_CONTENT_URL";

    // The level pack the game starts with (the language manager starts in English).
    void LoadAhead(const AheadContext& ahead) override;
    void Register(FeatureContext& context) override;
    // content-server DIR: serves DIR as the content server of the games launched after it;
    // content-wait: waits (in real time, at most 20 s) for the running game's update and
    // picture downloads to end.
    void RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) override;

    // The content server address the game uses: a scenario's server, else the environment's,
    // else the template's.
    static std::string ServerAddress(const std::string& templateUrl);
    // Set by the scenario verb; empty = none.
    static std::string scenarioServer;

private:
    std::optional<LevelAssetLoader::Ahead> levels_;  // LoadAhead's, until Register
};

}  // namespace manna
