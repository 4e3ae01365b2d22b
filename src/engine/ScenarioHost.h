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

// What the scenario runner drives: the game, its store, its fake clock and the simulated
// outside services. The app implements it; tests may implement it with a small world.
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

    // Simulated services that come with later features. Each returns "" when done, or the
    // reason it could not act.
    virtual std::string Ads(const std::string& outcome, int count) {
        (void)outcome;
        (void)count;
        return "ads are not available yet";
    }
    virtual std::string AdsLength(float seconds) {
        (void)seconds;
        return "ads are not available yet";
    }
    virtual std::string Social(bool ok, const std::string& id) {
        (void)ok;
        (void)id;
        return "social login is not available yet";
    }
    virtual std::string ContentServer(const std::filesystem::path& dir) {
        (void)dir;
        return "the content server is not available yet";
    }
    // Opens a dialog by name over the current scene with words of arguments ("" when shown).
    virtual std::string ShowDialog(const std::string& name, const std::vector<std::string>& args) {
        (void)name;
        (void)args;
        return "dialogs are not available yet";
    }
    // The first active answer button with a right (or wrong) answer, for tap-answer.
    virtual std::string FindAnswer(bool right, Node*& out) {
        (void)right;
        out = nullptr;
        return "answer buttons are not available yet";
    }
};

}  // namespace manna
