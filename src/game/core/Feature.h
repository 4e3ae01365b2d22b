#pragma once

namespace manna {

class FeatureContext;
struct FeatureOptions;
class ScenarioCommands;
class ScenarioHost;
class SpriteCache;

// What a feature may use while it loads ahead, on the thread that does.
struct AheadContext {
    const FeatureOptions& options;
    SpriteCache& sprites;  // for SpriteCache::DecodeAhead only
};

// One feature folder's wiring, in one class of that folder (PlayFeature, RewardsFeature,
// ...): everything the feature brings to the game is registered here and nowhere else. The
// App makes one of each feature of its list and calls them in the list's order, first
// AddServices on every feature, then, once the outside services have started, Register on
// every feature. What they make and register lives until the App goes, torn down in reverse.
class Feature {
public:
    virtual ~Feature() = default;

    // Reads and parses files the feature's Register will need, on another thread while the
    // window and the renderer start, keeping the result in the feature for Register, and
    // names the pictures its first screen shows to decode then. It may touch nothing but
    // those files, the log and ahead.sprites' DecodeAhead. Most features have none.
    virtual void LoadAhead(const AheadContext& ahead) { (void)ahead; }

    // The outside services and what their start-up reaches (the ad mediation that the ad SDK
    // start-up initialises), made before the services start. Most features have none.
    virtual void AddServices(FeatureContext& context) { (void)context; }

    // The feature's process-wide managers (FeatureContext::Make, in the order they start),
    // their frame listeners, its scenes, layout components, dialog openers and home-screen
    // entries. The managers of the features before it in the list are found in the context.
    virtual void Register(FeatureContext& context) = 0;

    // The scenario verbs the feature brings (`tap-answer`, `ads` ...), registered once when a
    // scenario runner is made, before any game runs; host is what they drive (a feature may
    // ask it for more through an interface of its own). Most features have none.
    virtual void RegisterScenarioVerbs(ScenarioCommands& commands, ScenarioHost& host) {
        (void)commands;
        (void)host;
    }
};

}  // namespace manna
