/*
 * Swaps scenes in two steps: Load only records a name, and ApplyPending later runs that scene's
 * factory and replaces the root. The new tree is built before the old one is destroyed, so a
 * failed build leaves the running scene untouched. For a moment during a switch both trees exist.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/Node.h"
#include "platform/Log.h"

namespace manna {

SceneManager* SceneManager::instance = nullptr;

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() {
    DestroyCurrent();
}

void SceneManager::Register(std::string name, SceneFactory factory) {
    factories_[std::move(name)] = std::move(factory);
}

std::vector<std::string> SceneManager::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories_) {
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool SceneManager::IsRegistered(const std::string& name) const {
    return factories_.count(name) != 0;
}

void SceneManager::Load(std::string name) {
    if (!IsRegistered(name)) {
        Log::Error("SceneManager:Load", "unknown scene '" + name + "'");
        return;
    }
    pending_ = std::move(name);
    hasPending_ = true;
}

void SceneManager::ApplyPending() {
    if (!hasPending_) {
        return;
    }
    // The factory may request another scene; that one waits for the next frame.
    std::string name = std::move(pending_);
    // A moved-from string has no guaranteed content, so it is cleared to keep PendingName() empty.
    pending_.clear();
    hasPending_ = false;

    std::string error;
    std::unique_ptr<Node> built;
    auto it = factories_.find(name);
    if (it != factories_.end() && it->second) {
        try {
            built = it->second(error);
        } catch (const std::exception& e) {
            built.reset();
            error = std::string("exception: ") + e.what();
        }
    } else {
        error = "no factory";
    }
    // A factory that returns a root but also sets an error counts as failed, and its root is torn
    // down the same way as a live scene.
    if (!built || !error.empty()) {
        if (built) {
            built->Destroy();
            built.reset();
            Node::CollectGarbage();
        }
        Log::Error("SceneManager:Load", name + ": " + (error.empty() ? "no scene built" : error));
        if (!root_) {
            root_ = std::make_unique<Node>();
            currentName_.clear();
        }
        return;
    }
    DestroyCurrent();
    root_ = std::move(built);
    currentName_ = name;
    // Runs after the root and name are in place, so the callback already sees the new scene
    // through Current().
    if (onLoaded) {
        onLoaded(currentName_);
    }
}

void SceneManager::Unload() {
    pending_.clear();
    hasPending_ = false;
    DestroyCurrent();
    currentName_.clear();
}

void SceneManager::DestroyCurrent() {
    if (!root_) {
        return;
    }
    // Handles die first, so nothing scheduled on the old scene runs while it is freed.
    root_->Destroy();
    root_.reset();
    Node::CollectGarbage();
}

}  // namespace manna
