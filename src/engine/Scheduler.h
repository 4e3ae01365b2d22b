#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "engine/Lifetime.h"

namespace manna {

// Names one delayed or repeating call; 0 never names anything.
using CallId = uint64_t;
constexpr CallId kNoCall = 0;

// Delayed and repeating calls on game time (or unscaled time). Each call belongs to an owner
// (a node or an ActionScope) and never fires once the owner is gone, checked before every
// call. Calls added during Update wait for the next Update; calls that fall due within one
// Update fire in the order of their due times (ties in the order they were added), a repeat
// catching up on every interval it passed.
class Scheduler {
public:
    // Set by whoever owns the process-wide instance (the engine).
    static Scheduler* instance;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Refused (kNoCall, logged) for a dead owner.
    CallId Delay(OwnerRef owner, float seconds, std::function<void()> fn, bool unscaled = false);
    // First call after one interval; count = -1 repeats until cancelled. Refused for an
    // interval that is not positive.
    CallId Repeat(OwnerRef owner, float interval, std::function<void()> fn, int count = -1,
                  bool unscaled = false);
    void Cancel(CallId id);
    void CancelOwner(OwnerRef owner);
    void CancelAll();

    void Update(float dt, float unscaledDt);

    // Seconds until the earliest pending call could fire (scaled calls count their remaining
    // game time as seconds), for the main loop's idle sleep; nullopt when nothing is pending.
    std::optional<float> NextDueIn() const;
    size_t PendingCount() const;

private:
    struct Call {
        CallId id = kNoCall;
        OwnerRef owner;
        double due = 0;
        double interval = 0;
        int remaining = 1;  // -1 = forever
        bool unscaled = false;
        bool done = false;
        std::function<void()> fn;
    };

    CallId Add(OwnerRef owner, float delay, float interval, int count, bool unscaled,
               std::function<void()> fn);
    bool IsPending(const Call& call) const;

    // A deque keeps references valid while calls add calls.
    std::deque<Call> calls_;
    double scaledNow_ = 0;
    double unscaledNow_ = 0;
    CallId nextId_ = 1;
    bool updating_ = false;
};

}  // namespace manna
