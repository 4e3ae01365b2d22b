/*
 * Runs delayed and repeating calls against two clocks, scaled and unscaled, which only Update
 * advances. Delay and Repeat both go through Add, which stores an absolute due time on one of the
 * clocks. Update then picks the earliest due call again and again until none is left. Cancelling
 * only marks an entry, and marked entries are erased at the end of Update.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"

namespace manna {

Scheduler* Scheduler::instance = nullptr;

namespace {

// A repeat with a tiny interval stops catching up after this many calls in one update.
constexpr int kMaxCatchUp = 1000;

// Negative, NaN and infinite delays become 0, which makes the call due at the next Update.
float Clean(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

}  // namespace

Scheduler::~Scheduler() {
    if (instance == this) {
        instance = nullptr;
    }
}

CallId Scheduler::Delay(OwnerRef owner, float seconds, std::function<void()> fn, bool unscaled) {
    return Add(owner, Clean(seconds), 0, 1, unscaled, std::move(fn));
}

CallId Scheduler::Repeat(OwnerRef owner, float interval, std::function<void()> fn, int count,
                         bool unscaled) {
    // Written as a negated comparison so that NaN is refused too. A zero interval would never move
    // the due time forward.
    if (!(interval > 0) || !std::isfinite(interval)) {
        Log::Error("Scheduler:Repeat",
                   "refused: interval must be positive, got " + std::to_string(interval));
        return kNoCall;
    }
    if (count == 0 || count < -1) {
        Log::Warn("Scheduler:Repeat",
                  "refused: count must be positive or -1, got " + std::to_string(count));
        return kNoCall;
    }
    return Add(owner, interval, interval, count, unscaled, std::move(fn));
}

CallId Scheduler::Add(OwnerRef owner, float delay, float interval, int count, bool unscaled,
                      std::function<void()> fn) {
    if (!owner.Alive()) {
        Log::Warn("Scheduler:Delay", "refused: the call's owner is gone");
        return kNoCall;
    }
    if (!fn) {
        Log::Warn("Scheduler:Delay", "refused: empty function");
        return kNoCall;
    }
    Call call;
    call.id = nextId_++;
    call.owner = owner;
    // With the scaled clock at 10, a delay of 0.5 is due at 10.5. Inside Update the clocks already
    // stand at the end of the frame, so a delay added there counts from that point.
    call.due = (unscaled ? unscaledNow_ : scaledNow_) + delay;
    call.interval = interval;
    call.remaining = count;
    call.unscaled = unscaled;
    call.fn = std::move(fn);
    calls_.push_back(std::move(call));
    return calls_.back().id;
}

bool Scheduler::IsPending(const Call& call) const {
    return !call.done && call.owner.Alive();
}

// The entry stays in the deque, so a call may cancel itself while its own function is still
// running.
void Scheduler::Cancel(CallId id) {
    for (Call& call : calls_) {
        if (call.id == id) {
            call.done = true;
        }
    }
}

void Scheduler::CancelOwner(OwnerRef owner) {
    for (Call& call : calls_) {
        if (call.owner == owner) {
            call.done = true;
        }
    }
}

void Scheduler::CancelAll() {
    for (Call& call : calls_) {
        call.done = true;
    }
}

void Scheduler::Update(float dt, float unscaledDt) {
    // A nested run would erase entries that the outer loop still reaches by index.
    if (updating_) {
        Log::Warn("Scheduler:Update", "called from inside a scheduled call; ignored");
        return;
    }
    updating_ = true;
    // Bad or negative steps count as 0, so neither clock runs backwards.
    dt = std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
    unscaledDt = std::isfinite(unscaledDt) ? std::max(unscaledDt, 0.0f) : 0.0f;
    const double scaledStart = scaledNow_;
    const double unscaledStart = unscaledNow_;
    scaledNow_ += dt;
    unscaledNow_ += unscaledDt;

    // Where in this frame (0 = its start, 1 = its end) a call fell due, so scaled and
    // unscaled calls interleave by real time.
    auto moment = [&](const Call& call) {
        // A frame from 10.0 to 10.1 gives a call due at 10.025 the moment 0.25. Calls overdue from
        // an earlier frame clamp to 0.
        double start = call.unscaled ? unscaledStart : scaledStart;
        double span = call.unscaled ? double(unscaledDt) : double(dt);
        return span > 0 ? std::clamp((call.due - start) / span, 0.0, 1.0) : 0.0;
    };

    // Calls added from inside a call sit past `count` and wait for the next update.
    const size_t count = calls_.size();
    int fired = 0;
    while (true) {
        size_t best = count;
        double bestMoment = 0;
        // Scans afresh after each fired call, because that call may have cancelled others or
        // destroyed their owners.
        for (size_t i = 0; i < count; ++i) {
            const Call& call = calls_[i];
            if (!IsPending(call) || call.due > (call.unscaled ? unscaledNow_ : scaledNow_)) {
                continue;
            }
            double m = moment(call);
            // Due times are compared only within one clock, since the two clocks drift apart. On a
            // full tie the lower index stays.
            if (best == count || m < bestMoment ||
                (m == bestMoment && call.unscaled == calls_[best].unscaled &&
                 call.due < calls_[best].due)) {
                best = i;
                bestMoment = m;
            }
        }
        if (best == count) {
            break;
        }
        // The cap grows with the number of entries: 3 entries allow 3000 calls. Those left over
        // keep their due times for the next Update.
        if (++fired > kMaxCatchUp * static_cast<int>(count)) {
            Log::Warn("Scheduler:Update", "too many calls due in one update; the rest wait");
            break;
        }
        Call& call = calls_[best];
        if (call.remaining > 0) {
            --call.remaining;
        }
        // Steps from the old due time, not from now, so a repeat keeps its rhythm: an interval of
        // 0.1 in a 0.35 frame fires for 0.1, 0.2 and 0.3, and is next due at 0.4.
        call.due += call.interval;
        bool last = call.remaining == 0;
        if (last) {
            call.done = true;
        }
        call.fn();
    }

    // Also drops entries whose owner has gone.
    std::erase_if(calls_, [this](const Call& call) { return !IsPending(call); });
    updating_ = false;
}

std::optional<float> Scheduler::NextDueIn() const {
    std::optional<float> next;
    for (const Call& call : calls_) {
        if (!IsPending(call)) {
            continue;
        }
        double in = call.due - (call.unscaled ? unscaledNow_ : scaledNow_);
        float seconds = static_cast<float>(std::max(in, 0.0));
        if (!next || seconds < *next) {
            next = seconds;
        }
    }
    return next;
}

size_t Scheduler::PendingCount() const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(),
                                             [this](const Call& c) { return IsPending(c); }));
}

}  // namespace manna
