#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/EventJournal.h"
#include "platform/KeyValueStore.h"

namespace manna {

class Node;
class ScenarioCommands;

// What the scenario runner drives: the game, its store and its fake clock; the game's
// features reach the rest (simulated services, dialogs) through the verbs they register.
// The app implements it; tests may implement it with a small world.
class ScenarioHost {
public:
    virtual ~ScenarioHost() = default;

    // Starts the game at scene (empty = the game's first scene). False with a reason.
    virtual bool Launch(const std::string& scene, std::string& error) = 0;
    // Drops the running game as if the process was killed: unflushed data is lost.
    virtual void Kill() = 0;
    virtual bool IsRunning() const = 0;
    // One frame of dt seconds: the fake clock advances with it, then the game steps.
    virtual void Frame(float dt) = 0;
    virtual Node* SceneRoot() = 0;
    virtual std::string SceneName() const = 0;

    virtual void SetClock(const DateTime& now) = 0;
    virtual void Seed(uint32_t seed) = 0;
    // Writes and flushes a persistent key, whether or not the game runs.
    virtual bool SetKv(const std::string& key, const KeyValueStore::StoredValue& value,
                       std::string& error) = 0;
    virtual std::optional<KeyValueStore::StoredValue> GetKv(const std::string& key) = 0;
    // Analytics events logged since the last ClearEvents.
    virtual const std::vector<EventJournal::Entry>& Events() = 0;
    virtual void ClearEvents() = 0;
    virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
    virtual void SetNetwork(bool available) = 0;
    // True once the process has been asked to quit (a signal): the runner stops before the
    // next command, and `wait` before the next frame, so the game shuts down in order.
    virtual bool StopRequested() const { return false; }

    // The game's own verbs (dialogs, answers, ads, ...), registered by the features that own
    // them; the engine's verbs are in the table already.
    virtual void RegisterCommands(ScenarioCommands& commands) { (void)commands; }
};

}  // namespace manna
