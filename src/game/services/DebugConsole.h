#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

#include "engine/FrameListener.h"
#include "engine/NodeHandle.h"

namespace manna {

// A development aid: the last lines of the log in an overlay over the current scene, toggled
// by a key (F12 on the desktop). Lines are collected from start-up on, shown or not.
class DebugConsole : public FrameListener {
public:
    static constexpr const char* kLayout = "DebugConsole";
    static constexpr size_t kKeptLines = 200;
    static constexpr size_t kShownLines = 28;

    DebugConsole();
    ~DebugConsole() override;
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    void Toggle();
    bool IsVisible() const { return visible_; }
    // The lines the overlay shows, oldest first.
    std::string ShownText() const;

    void OnFrame(float dt, float unscaledDt) override;

private:
    void Add(const std::string& line);
    void Sync();

    int sink_ = 0;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    std::atomic<bool> changed_{false};  // set by log lines from any thread
    bool visible_ = false;
    NodeHandle overlay_;
};

}  // namespace manna
