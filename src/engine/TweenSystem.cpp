/*
 * Plays sequences of tweens, nested sequences and callbacks over time. Start wraps a sequence in a
 * Running with its own Timeline, and Update hands each live one its scaled frame time.
 * Timeline::Forward splits that time into loops, Sweep crosses the start, end and call events in
 * order, Process captures or settles items at those events, and SampleActive writes the values in
 * between. Callbacks may start or kill animations, so while depth_ is above zero kills only set a
 * flag and requested completions queue; AfterStep finishes and erases them later.
 */
#include "engine/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Node.h"
#include "platform/Log.h"

namespace manna {

TweenSystem* TweenSystem::instance = nullptr;

namespace {

// Time within this much of a loop's end counts as the end, so float frame times that sum
// to a step's length finish it in that frame.
constexpr double kEndEpsilon = 1e-6;
// An endless sequence skips whole loops beyond this many per update (after a long stall).
constexpr double kMaxLoopsPerUpdate = 64;

enum class EventType : uint8_t { Start, End, Call };

// item indexes both Sequence::Items() and Timeline::items, which have the same size.
struct Event {
    double time;
    uint32_t item;
    EventType type;
};

}  // namespace

// What one update of one running item needs: whether callbacks may still run.
struct TweenSystem::Step {
    Running* run = nullptr;
    bool aborted = false;

    bool CanRun();
};

// Playback state of one Sequence (the top level or a nested one). The playhead moves over
// the events of one loop; loops and yoyo are folded into that movement. Events exactly at
// the playhead count as crossed when it arrived moving forward.
struct TweenSystem::Timeline {
    // active holds between an item's start and end events. started records that Capture was tried,
    // so later loops reuse the first captured values. dead keeps a tween out for good after a
    // failed capture or a lost node.
    struct ItemState {
        bool active = false;
        bool started = false;
        bool dead = false;
        Tween::State tween;
        std::unique_ptr<Timeline> child;
    };

    std::shared_ptr<const Sequence> seq;
    std::vector<Event> events;
    std::vector<ItemState> items;
    double total = 0;  // own time over all loops
    int64_t loop = 0;
    double u = 0;    // own time within the loop
    double pos = 0;  // playhead on the loop's timeline, after the sequence ease
    // Tells on which side of the events at pos the playhead stands. It begins false, so events at
    // time 0 run on the first forward sweep, even one of zero length.
    bool crossedAtPos = false;
    // Keeps a callback placed on a yoyo turn from firing twice: the sweep that arrives fires it
    // and the one that leaves skips it.
    bool callsFiredAtPos = false;
    bool done = false;

    explicit Timeline(std::shared_ptr<const Sequence> sequence);

    double Length() const { return seq->Duration(); }
    double Span() const;
    bool ForwardLoop() const { return seq->GetLoopType() == LoopType::Restart || loop % 2 == 0; }
    double Position(double time) const;

    void MoveTo(double target, Step& step, bool silent);
    // Moves forward by delta; stopAtLoopEnd finishes the current loop and ends there.
    void Forward(double delta, Step& step, bool silent, bool stopAtLoopEnd = false);
    void Backward(double delta, Step& step, bool silent);
    void Sweep(double to, bool forward, Step& step, bool silent);
    void SampleActive(double at, Step& step, bool silent);
    void Process(const Event& event, bool forward, bool skipCall, Step& step, bool silent);
};

struct TweenSystem::Running {
    TweenId id = kNoTween;
    OwnerRef owner;
    NodeHandle soloTarget;  // the target of a single played tween
    bool solo = false;
    bool paused = false;
    bool killed = false;
    float timeScale = 1;
    double owed = 0;  // time held back while covered (ambient decoration only)
    Timeline timeline;

    explicit Running(std::shared_ptr<const Sequence> sequence) : timeline(std::move(sequence)) {}
};

// Asks again each time, since a callback that just ran may have killed the run or ended its owner
// or target. Once aborted, a step stays aborted.
bool TweenSystem::Step::CanRun() {
    if (!aborted && (run->killed || !run->owner.Alive() || (run->solo && !run->soloTarget))) {
        aborted = true;
    }
    return !aborted;
}

TweenSystem::Timeline::Timeline(std::shared_ptr<const Sequence> sequence)
    : seq(std::move(sequence)) {
    const auto& list = seq->Items();
    items.resize(list.size());
    events.reserve(list.size() * 2);
    for (uint32_t i = 0; i < list.size(); ++i) {
        const Sequence::Item& item = list[i];
        double end = double(item.start) + double(item.length);
        switch (item.kind) {
            case Sequence::Item::Kind::Tween:
                // The start event waits for the delay, so Capture reads the node only then: start
                // 1, delay 0.5 and length 2.5 give events at 1.5 and 3.5.
                events.push_back({double(item.start) + item.tween->Delay(), i, EventType::Start});
                events.push_back({end, i, EventType::End});
                break;
            case Sequence::Item::Kind::Sequence:
                events.push_back({item.start, i, EventType::Start});
                events.push_back({end, i, EventType::End});
                items[i].child = std::make_unique<Timeline>(item.sequence);
                break;
            case Sequence::Item::Kind::Callback:
                events.push_back({item.start, i, EventType::Call});
                break;
        }
    }
    // Same time: insertion order, and an item's start before its end.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
}

// Three loops of 2 seconds give 6; a negative loop count gives infinity, which leaves the clamp in
// MoveTo open at the top.
double TweenSystem::Timeline::Span() const {
    return seq->Loops() < 0 ? std::numeric_limits<double>::infinity() : Length() * seq->Loops();
}

// Maps time within the loop to a place among the events. An ease that dips makes the playhead go
// back, which is why callers compare the result with pos to choose the sweep's direction.
double TweenSystem::Timeline::Position(double time) const {
    double length = Length();
    if (length <= 0) {
        return 0;
    }
    double e = time / length;
    if (seq->GetEase() != Ease::Linear) {
        e = std::clamp<double>(Easing::Apply(seq->GetEase(), float(e)), 0.0, 1.0);
    }
    if (ForwardLoop()) {
        return std::clamp(length * e, 0.0, length);
    }
    // A backward yoyo loop retraces the forward curve.
    double back = 1.0 - time / length;
    if (seq->GetEase() != Ease::Linear) {
        back = std::clamp<double>(Easing::Apply(seq->GetEase(), float(back)), 0.0, 1.0);
    }
    // For a linear loop of length 2, time 0.5 gives 1 - 0.25 = 0.75 and a playhead at 1.5.
    return std::clamp(length * back, 0.0, length);
}

// Seeks to an absolute own time. Parents drive nested timelines this way, so a parent's rewind or
// yoyo turn reaches the child as a negative delta.
void TweenSystem::Timeline::MoveTo(double target, Step& step, bool silent) {
    target = std::clamp(target, 0.0, Span());
    double delta = target - total;
    if (delta >= 0) {
        Forward(delta, step, silent);
    } else {
        Backward(delta, step, silent);
    }
    total = target;
}

// Uses up delta loop by loop: each pass stops inside the current loop or runs to its end and
// carries the rest over. With length 2, u 1.5 and delta 1, the first 0.5 ends the loop and the
// next one stops at u 0.5.
void TweenSystem::Timeline::Forward(double delta, Step& step, bool silent, bool stopAtLoopEnd) {
    double length = Length();
    if (length <= 0) {
        // Nothing but instants: one pass over them.
        Sweep(0, true, step, silent);
        done = true;
        return;
    }
    int loops = seq->Loops();
    if (loops < 0 && !stopAtLoopEnd && delta > kMaxLoopsPerUpdate * length) {
        // Skip whole loops (an even number, so a yoyo keeps its direction).
        auto skip = static_cast<int64_t>(delta / length) - 2;
        // Length 0.5 and delta 50.2 give 100 - 2 = 98 skipped loops and leave 1.2 to play
        // normally; the skipped loops fire no callbacks.
        skip -= skip % 2;
        loop += skip;
        delta -= double(skip) * length;
    }
    while (true) {
        double remaining = length - u;
        if (delta < remaining - kEndEpsilon) {
            u += delta;
            double to = Position(u);
            // A playhead that has not moved still sweeps in the loop's own direction, so events at
            // its position get crossed.
            Sweep(to, to > pos || (to == pos && ForwardLoop()), step, silent);
            return;
        }
        // The clamp absorbs a frame that fell short of the end by less than kEndEpsilon and would
        // leave a negative rest.
        delta = std::max(0.0, delta - remaining);
        u = length;
        bool forwardLoop = ForwardLoop();
        Sweep(forwardLoop ? length : 0.0, forwardLoop, step, silent);
        if (step.aborted) {
            return;
        }
        // loop counts from 0, so with 3 loops the end of loop 2 is the last.
        if ((loops >= 0 && loop >= loops - 1) || stopAtLoopEnd) {
            done = true;
            return;
        }
        ++loop;
        u = 0;
        // A Restart loop must undo its events before they can be crossed again; a yoyo just turns
        // round where it is.
        if (seq->GetLoopType() == LoopType::Restart) {
            Sweep(0.0, false, step, true);  // rewind without callbacks
            if (step.aborted) {
                return;
            }
        }
        if (delta <= 0) {
            return;
        }
    }
}

// Mirrors Forward for a negative delta and is reached only through MoveTo. With length 2, loop 1,
// u 0.5 and delta -1.25, the first 0.5 rewinds to the loop's start and the other 0.75 lands at u
// 1.25 in loop 0.
void TweenSystem::Timeline::Backward(double delta, Step& step, bool silent) {
    done = false;
    double length = Length();
    if (length <= 0) {
        Sweep(0, false, step, silent);
        return;
    }
    while (true) {
        if (-delta < u - kEndEpsilon) {
            u += delta;
            double to = Position(u);
            Sweep(to, to > pos || (to == pos && !ForwardLoop()), step, silent);
            return;
        }
        delta = std::min(0.0, delta + u);
        u = 0;
        bool forwardLoop = ForwardLoop();
        Sweep(forwardLoop ? 0.0 : length, !forwardLoop, step, silent);
        if (step.aborted || loop == 0) {
            return;
        }
        --loop;
        u = length;
        // The earlier loop is entered from its end, so its events are crossed silently first to
        // give the way back something to undo.
        if (seq->GetLoopType() == LoopType::Restart) {
            Sweep(length, true, step, true);
            if (step.aborted) {
                return;
            }
        }
        if (delta >= 0) {
            return;
        }
    }
}

void TweenSystem::Timeline::Sweep(double to, bool forward, Step& step, bool silent) {
    double from = pos;
    bool skipCallsAtFrom = callsFiredAtPos;
    if (forward) {
        for (const Event& e : events) {
            // Events before the playhead were handled earlier; one exactly on it counts only if it
            // has not been crossed yet.
            if (e.time < from || (e.time == from && crossedAtPos)) {
                continue;
            }
            if (e.time > to) {
                break;
            }
            // Running items are brought to the event's time first, so a tween starting here
            // captures the value its predecessor has at that instant, not the one from the last
            // frame.
            SampleActive(e.time, step, silent);
            Process(e, true, skipCallsAtFrom && e.time == from, step, silent);
            if (step.aborted) {
                return;
            }
        }
    } else {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            const Event& e = *it;
            if (e.time > from || (e.time == from && !crossedAtPos)) {
                continue;
            }
            if (e.time < to) {
                break;
            }
            SampleActive(e.time, step, silent);
            Process(e, false, skipCallsAtFrom && e.time == from, step, silent);
            if (step.aborted) {
                return;
            }
        }
    }
    SampleActive(to, step, silent);
    pos = to;
    crossedAtPos = forward;
    // A silent sweep fires no calls, so after a rewind the callbacks at time 0 are still due in
    // the next loop.
    callsFiredAtPos = !silent;
}

// Writes the values of the active items at timeline time `at`. silent mutes the callbacks, but
// Apply still runs, so a Value tween's setter is called during a rewind too.
void TweenSystem::Timeline::SampleActive(double at, Step& step, bool silent) {
    const auto& list = seq->Items();
    for (size_t i = 0; i < items.size(); ++i) {
        ItemState& state = items[i];
        if (!state.active) {
            continue;
        }
        if (!step.CanRun()) {
            return;
        }
        const Sequence::Item& item = list[i];
        if (state.child) {
            // Converts to the child's own time: 0.5 seconds after the item's start is 1 second in
            // a child with a time scale of 2.
            state.child->MoveTo((at - item.start) * item.sequence->TimeScale(), step, silent);
            continue;
        }
        const Tween& tween = *item.tween;
        double begin = double(item.start) + tween.Delay();
        // Start 1, delay 0.5, duration 2 and `at` 2.5 give (2.5 - 1.5) / 2 = 0.5. A tween without
        // duration jumps from 0 to 1 at its start instead of dividing by zero.
        double t = tween.Duration() > 0 ? (at - begin) / tween.Duration() : (at >= begin ? 1 : 0);
        t = std::clamp(t, 0.0, 1.0);
        tween.Apply(state.tween, float(t));
        if (!silent && tween.UpdateCallback() && step.CanRun()) {
            tween.UpdateCallback()(float(t));
        }
    }
}

void TweenSystem::Timeline::Process(const Event& event, bool forward, bool skipCall, Step& step,
                                    bool silent) {
    const Sequence::Item& item = seq->Items()[event.item];
    ItemState& state = items[event.item];
    if (!step.CanRun()) {
        return;
    }
    if (event.type == EventType::Call) {
        if (!silent && !skipCall && item.callback) {
            item.callback();
        }
        return;
    }
    // Entering the item: its start moving forward, its end moving backward.
    bool entering = (event.type == EventType::Start) == forward;
    if (entering) {
        if (state.dead) {
            return;
        }
        // Capture runs once per play, at the first entry, so each loop replays from the same start
        // value although the node has moved since.
        if (!state.child && !state.started) {
            state.started = true;
            if (!item.tween->Capture(state.tween)) {
                state.dead = true;
                return;
            }
        }
        state.active = true;
        return;
    }
    if (!state.active) {
        return;
    }
    // Leaving: settle on the exact edge value.
    if (state.child) {
        // Plays whatever part of the child is left in this direction, callbacks included unless
        // silent.
        state.child->MoveTo(forward ? state.child->Span() : 0.0, step, silent);
    } else {
        item.tween->Apply(state.tween, forward ? 1.0f : 0.0f);
        NodeHandle target = item.tween->Target();
        if (!target.Ref().IsNull() && !target) {
            // Its node was destroyed: it ends without calling back.
            state.dead = true;
        }
    }
    state.active = false;
    // Completion belongs to the forward edge, so neither a yoyo's way back nor the rewind between
    // loops reports it.
    if (!forward || silent || state.dead || !step.CanRun()) {
        return;
    }
    const auto& complete =
        state.child ? item.sequence->CompleteCallback() : item.tween->CompleteCallback();
    if (complete) {
        complete();
    }
}

// --- TweenSystem -----------------------------------------------------------------------------

TweenSystem::TweenSystem() = default;

// Clears the pointer only if it still names this object, so that another registered system stays
// registered.
TweenSystem::~TweenSystem() {
    if (instance == this) {
        instance = nullptr;
    }
}

// A tween played this way is owned by its target, so the target must not be null.
TweenId TweenSystem::Play(Tween tween) {
    NodeHandle target = tween.Target();
    if (target.Ref().IsNull()) {
        Log::Error("TweenSystem:Play", "a tween without a target node needs an explicit owner");
        return kNoTween;
    }
    return Play(std::move(tween), target.Ref());
}

TweenId TweenSystem::Play(Tween tween, OwnerRef owner) {
    // The handle is copied out before the tween is moved into the sequence.
    NodeHandle target = tween.Target();
    auto sequence = std::make_shared<Sequence>();
    sequence->Append(std::move(tween));
    return Start(std::move(sequence), owner, target);
}

TweenId TweenSystem::Play(Sequence sequence, OwnerRef owner) {
    // Forward makes a single pass over a timeline without length, so no other loop count could be
    // carried out.
    if (sequence.Duration() <= 0 && sequence.Loops() != 1) {
        Log::Error("TweenSystem:Play",
                   "refused sequence '" + sequence.Id() + "': it loops but one loop takes no time");
        return kNoTween;
    }
    return Start(std::make_shared<const Sequence>(std::move(sequence)), owner, NodeHandle{});
}

// Registers the run and returns its id without touching any node; a later Update captures and
// writes the first values.
TweenId TweenSystem::Start(std::shared_ptr<const Sequence> sequence, OwnerRef owner,
                           NodeHandle soloTarget) {
    if (!owner.Alive()) {
        Log::Warn("TweenSystem:Play", "refused '" + sequence->Id() + "': its owner is gone");
        return kNoTween;
    }
    auto run = std::make_unique<Running>(std::move(sequence));
    run->id = nextId_++;
    run->owner = owner;
    run->soloTarget = soloTarget;
    run->solo = !soloTarget.Ref().IsNull();
    TweenId id = run->id;
    running_.push_back(std::move(run));
    return id;
}

namespace {

// Whether playing the sequence may change what is on screen now; `covered` hides nodes too.
bool ChangesVisible(const Sequence& sequence, const std::function<bool(const Node&)>& covered) {
    for (const auto& item : sequence.Items()) {
        if (item.callback || (item.sequence && ChangesVisible(*item.sequence, covered))) {
            return true;
        }
        if (item.tween) {
            const Node* target = item.tween->Target().Get();
            // Setters and callbacks can reach other nodes, so hiding the target does not make such
            // a tween invisible.
            if (item.tween->GetProperty() == Tween::Property::Value ||
                item.tween->CompleteCallback() || item.tween->UpdateCallback() ||
                (target && target->IsVisible() && !(covered && covered(*target)))) {
                return true;
            }
        }
    }
    return static_cast<bool>(sequence.CompleteCallback());
}

}  // namespace

void TweenSystem::Update(float dt, float unscaledDt,
                         const std::function<bool(const Node&)>& covered) {
    static const std::function<bool(const Node&)> kNothingCovered;
    if (depth_ > 0) {
        Log::Warn("TweenSystem:Update", "called from inside a tween callback; ignored");
        return;
    }
    ++depth_;
    // A NaN, infinite or negative frame time becomes 0. A zero step still crosses events due at
    // the current position.
    dt = std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f;
    unscaledDt = std::isfinite(unscaledDt) ? std::max(unscaledDt, 0.0f) : 0.0f;
    // Items started by callbacks sit past `count` and wait for the next update.
    size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        // Each Running sits behind a unique_ptr, so this reference survives running_ growing when
        // a callback starts something.
        Running& run = *running_[i];
        if (!IsLive(run)) {
            run.killed = true;
            continue;
        }
        if (run.paused) {
            continue;
        }
        const Sequence& seq = *run.timeline.seq;
        double delta = double(seq.Unscaled() ? unscaledDt : dt) * seq.TimeScale() * run.timeScale;
        // Tweens that show only under a freezing layer wait, owed their time, until they show
        // again: nothing of them is drawn meanwhile, and they call nothing back.
        if (covered && !ChangesVisible(seq, covered) && ChangesVisible(seq, kNothingCovered)) {
            run.owed += delta;
            continue;
        }
        // After three held frames of 0.02, this frame advances by 0.08, so the animation resumes
        // where it would have been.
        delta += run.owed;
        run.owed = 0;
        Step step{&run};
        run.timeline.Forward(delta, step, false);
        // Forward updates loop and u but not total, which Finish later subtracts from the span.
        run.timeline.total = std::min(run.timeline.total + delta, run.timeline.Span());
        if (step.aborted || !run.timeline.done) {
            continue;
        }
        // CanRun looks at killed, so it is asked before the flag is set. The flag is set before
        // the callback, which then finds the run already over.
        bool fire = step.CanRun();
        run.killed = true;
        if (fire && seq.CompleteCallback()) {
            seq.CompleteCallback()();
        }
    }
    --depth_;
    AfterStep();
}

bool TweenSystem::IsLive(const Running& run) const {
    if (run.killed || !run.owner.Alive()) {
        return false;
    }
    // A single tween stops silently with its target.
    return !run.solo || run.soloTarget.Get() != nullptr;
}

// Plays the rest in one step, firing the callbacks on the way: span 6 and total 1.25 leave 4.75.
// The raised depth_ keeps kills made by those callbacks from erasing the run while it is in use.
void TweenSystem::Finish(Running& run) {
    if (!IsLive(run)) {
        run.killed = true;
        return;
    }
    ++depth_;
    Timeline& timeline = run.timeline;
    Step step{&run};
    // An endless sequence has no end to reach, so it completes the loop it is in.
    if (timeline.seq->Loops() < 0) {
        timeline.Forward(timeline.Length() - timeline.u, step, false, true);
    } else {
        double rest = timeline.Span() - timeline.total;
        timeline.Forward(std::max(rest, 0.0), step, false);
        timeline.total = timeline.Span();
    }
    bool fire = !step.aborted && step.CanRun();
    run.killed = true;
    if (fire && timeline.seq->CompleteCallback()) {
        timeline.seq->CompleteCallback()();
    }
    --depth_;
}

// Each id leaves the queue before its run is finished, since callbacks may queue more, and is
// looked up again because the run may have been killed meanwhile. Erasing comes last, when no run
// is being stepped.
void TweenSystem::AfterStep() {
    if (depth_ > 0) {
        return;
    }
    while (!pendingFinish_.empty()) {
        TweenId id = pendingFinish_.front();
        pendingFinish_.erase(pendingFinish_.begin());
        if (Running* run = FindRunning(id)) {
            Finish(*run);
        }
    }
    std::erase_if(running_, [](const std::unique_ptr<Running>& run) { return run->killed; });
}

TweenSystem::Running* TweenSystem::FindRunning(TweenId id) const {
    if (id == kNoTween) {
        return nullptr;
    }
    for (const auto& run : running_) {
        if (run->id == id && !run->killed) {
            return run.get();
        }
    }
    return nullptr;
}

// Without complete the run just stops, leaving nodes at their last values. Completing from inside
// a callback is queued, because the timeline may be in the middle of a sweep.
void TweenSystem::Kill(TweenId id, bool complete) {
    Running* run = FindRunning(id);
    if (!run) {
        return;
    }
    if (!complete) {
        run->killed = true;
    } else if (depth_ > 0) {
        pendingFinish_.push_back(id);
    } else {
        Finish(*run);
    }
    AfterStep();
}

void TweenSystem::Kill(std::string_view id) {
    for (auto& run : running_) {
        if (run->timeline.seq->Id() == id) {
            run->killed = true;
        }
    }
    AfterStep();
}

void TweenSystem::KillOwner(OwnerRef owner) {
    for (auto& run : running_) {
        if (run->owner == owner) {
            run->killed = true;
        }
    }
    AfterStep();
}

namespace {

bool Animates(const Sequence& sequence, const NodeHandle& target) {
    for (const auto& item : sequence.Items()) {
        if (item.tween && item.tween->Target() == target) {
            return true;
        }
        if (item.sequence && Animates(*item.sequence, target)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Ends whole sequences: one matching item at any nesting depth stops the other items too.
void TweenSystem::KillTarget(NodeHandle target) {
    if (target.Ref().IsNull()) {
        return;
    }
    for (auto& run : running_) {
        if (run->soloTarget == target || Animates(*run->timeline.seq, target)) {
            run->killed = true;
        }
    }
    AfterStep();
}

void TweenSystem::KillAll() {
    for (auto& run : running_) {
        run->killed = true;
    }
    pendingFinish_.clear();
    AfterStep();
}

// Update skips a paused run without adding to owed, so paused time is not caught up later.
void TweenSystem::Pause(TweenId id) {
    if (Running* run = FindRunning(id)) {
        run->paused = true;
    }
}

void TweenSystem::Resume(TweenId id) {
    if (Running* run = FindRunning(id)) {
        run->paused = false;
    }
}

bool TweenSystem::IsPlaying(TweenId id) const {
    Running* run = FindRunning(id);
    return run && IsLive(*run) && !run->paused;
}

bool TweenSystem::IsActive(TweenId id) const {
    Running* run = FindRunning(id);
    return run && IsLive(*run);
}

TweenId TweenSystem::Find(std::string_view id) const {
    for (const auto& run : running_) {
        if (IsLive(*run) && run->timeline.seq->Id() == id) {
            return run->id;
        }
    }
    return kNoTween;
}

void TweenSystem::SetTimeScale(TweenId id, float scale) {
    // The negated test also rejects NaN. Zero is accepted and freezes the run, which still counts
    // as playing.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::Warn("TweenSystem:SetTimeScale", "time scale must be zero or positive");
        return;
    }
    if (Running* run = FindRunning(id)) {
        run->timeScale = scale;
    }
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(running_.begin(), running_.end(),
                      [this](const std::unique_ptr<Running>& run) { return IsLive(*run); }));
}

// One visible run that is not ambient decides the result at once; otherwise a visible ambient one
// is enough for Ambient.
Motion TweenSystem::VisibleMotion(const std::function<bool(const Node&)>& covered) const {
    Motion motion = Motion::None;
    for (const auto& run : running_) {
        if (!IsLive(*run) || run->paused) {
            continue;
        }
        const Sequence& seq = *run->timeline.seq;
        if (!ChangesVisible(seq, covered)) {
            continue;
        }
        if (!seq.Ambient()) {
            return Motion::Full;
        }
        motion = Motion::Ambient;
    }
    return motion;
}

// Unlike VisibleMotion, this also counts runs whose changes cannot be seen.
bool TweenSystem::IsAnimating() const {
    return std::any_of(
        running_.begin(), running_.end(),
        [this](const std::unique_ptr<Running>& run) { return IsLive(*run) && !run->paused; });
}

}  // namespace manna
