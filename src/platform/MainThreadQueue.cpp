/*
 * Queues tasks under a mutex and runs them in posting order when Drain is called. Neither the
 * tasks nor the wakeup run with the mutex held, so both may call back into the queue.
 */
#include "platform/MainThreadQueue.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/Log.h"

namespace manna {

void MainThreadQueue::Post(Task task) {
    std::function<void()> wakeup;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        // Copied under the lock, since SetWakeup may replace the member while this copy runs.
        wakeup = wakeup_;
    }
    if (wakeup) {
        wakeup();
    }
}

size_t MainThreadQueue::Drain() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the shared queue in one step, so tasks posted from here on land in the
        // next batch.
        batch.swap(tasks_);
    }
    for (Task& task : batch) {
        try {
            if (task) {
                task();
            }
        } catch (const std::exception& e) {
            Log::Error("MainThreadQueue:Drain", std::string("task threw: ") + e.what());
        } catch (...) {
            Log::Error("MainThreadQueue:Drain", "task threw a non-standard exception");
        }
    }
    return batch.size();
}

bool MainThreadQueue::HasPending() const {
    std::lock_guard lock(mutex_);
    return !tasks_.empty();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainThreadQueue::SetWakeup(std::function<void()> wakeup) {
    std::lock_guard lock(mutex_);
    wakeup_ = std::move(wakeup);
}

}  // namespace manna
