#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace manna {

class Node;

// Owns the current scene's root and switches scenes at the end of a frame. A factory builds
// a scene's root (a layout with its controller); on failure it sets the error and returns
// null, and the old scene stays.
class SceneManager {
public:
    static SceneManager* instance;

    using SceneFactory = std::function<std::unique_ptr<Node>(std::string& error)>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(std::string name, SceneFactory factory);
    bool IsRegistered(const std::string& name) const;
    // Registered scene names, sorted.
    std::vector<std::string> Names() const;

    // Requests a switch to the scene, applied by ApplyPending at the end of the frame. A later
    // request in the same frame replaces it; an unknown name is logged and changes nothing.
    void Load(std::string name);
    // Builds the requested scene, then destroys the old one (cancelling every tween and
    // delayed call it owned). When the build fails the old scene stays; with no old scene the
    // current root becomes an empty node and CurrentName() stays empty.
    void ApplyPending();
    bool HasPending() const { return hasPending_; }
    const std::string& PendingName() const { return pending_; }

    Node* Current() const { return root_.get(); }
    const std::string& CurrentName() const { return currentName_; }

    // Destroys the current scene now and drops any pending switch (for shutdown).
    void Unload();

    // Called with the scene's name after each successful switch.
    std::function<void(const std::string&)> onLoaded;

private:
    void DestroyCurrent();

    std::unordered_map<std::string, SceneFactory> factories_;
    std::unique_ptr<Node> root_;
    std::string currentName_;
    std::string pending_;
    bool hasPending_ = false;
};

}  // namespace manna
