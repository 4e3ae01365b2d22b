#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace manna {

// Hands work from any thread to the main thread. Post() may be called from any thread;
// Drain() runs, on the calling thread, everything queued before it started. Work posted while
// draining waits for the next Drain(), so a task that re-posts itself cannot starve the frame.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    void Post(Task task);
    // Returns the number of tasks run. A task that throws is logged and skipped.
    size_t Drain();
    bool HasPending() const;
    size_t Pending() const;
    // Called (on the posting thread, outside the lock) after every Post.
    void SetWakeup(std::function<void()> wakeup);

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
    std::function<void()> wakeup_;
};

}  // namespace manna
