#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Lifetime.h"
#include "engine/NodeHandle.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"

namespace manna {

class Node;

// How much the playing items change what can be seen: nothing, only ambient decoration
// (Sequence::SetAmbient), or a play animation.
enum class Motion { None, Ambient, Full };

// Names one playing tween or sequence; 0 never names anything.
using TweenId = uint64_t;
constexpr TweenId kNoTween = 0;

// Runs tweens and sequences. Every playing item belongs to an owner (a node or an
// ActionScope): once the owner is gone the item never runs or calls back again, checked
// before every callback. A tween whose target node is destroyed stops silently; hiding a node
// changes nothing. Changes made from callbacks during Update (Play, Kill, destroying nodes)
// are safe: a killed item stops calling back at once, new items start with the next Update,
// and finishing kills (Kill(id, true)) run right after the current step.
class TweenSystem {
public:
    // Set by whoever owns the process-wide instance (the engine).
    static TweenSystem* instance;

    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Owned by the tween's target node.
    TweenId Play(Tween tween);
    TweenId Play(Tween tween, OwnerRef owner);
    // Refused (kNoTween, logged) for a dead owner and for a zero-length loop that repeats.
    TweenId Play(Sequence sequence, OwnerRef owner);

    // dt is scaled game time; unscaled sequences use unscaledDt. An item that changes nothing
    // but covered nodes (as `covered` tells, when given) and calls nothing back is not
    // stepped: it catches up with the time it was owed at its first update uncovered.
    void Update(float dt, float unscaledDt, const std::function<bool(const Node&)>& covered = {});

    // complete = true jumps to the end state first and fires the remaining callbacks in
    // order (an endless sequence finishes its current loop), then the completion callback.
    void Kill(TweenId id, bool complete = false);
    // Kills every item with that Sequence id.
    void Kill(std::string_view id);
    void KillOwner(OwnerRef owner);
    // Kills every item that animates the node: its tweens and sequences that contain one.
    void KillTarget(NodeHandle target);
    void KillAll();

    void Pause(TweenId id);
    void Resume(TweenId id);
    // Running and not paused.
    bool IsPlaying(TweenId id) const;
    // Running, paused or not.
    bool IsActive(TweenId id) const;
    // The first running item with that Sequence id, or kNoTween.
    TweenId Find(std::string_view id) const;
    // Multiplies the item's own time scale (0 holds it).
    void SetTimeScale(TweenId id, float scale);

    // Items still running, paused ones included.
    size_t ActiveCount() const;
    // True while anything runs unpaused.
    bool IsAnimating() const;
    // What the unpaused items change on screen. An item whose every animated node is hidden
    // (inactive, or fully transparent) changes nothing that can be seen; one that calls back
    // or sets a custom value may change anything, so it counts as a play animation.
    // An item whose animated nodes are all covered (as `covered` tells, when given: under a
    // freezing layer, which nothing under it redraws) counts as nothing either.
    Motion VisibleMotion(const std::function<bool(const Node&)>& covered = {}) const;

private:
    struct Timeline;
    struct Running;
    struct Step;

    TweenId Start(std::shared_ptr<const Sequence> sequence, OwnerRef owner, NodeHandle soloTarget);
    Running* FindRunning(TweenId id) const;
    bool IsLive(const Running& run) const;
    void Finish(Running& run);
    void AfterStep();

    std::vector<std::unique_ptr<Running>> running_;
    std::vector<TweenId> pendingFinish_;
    TweenId nextId_ = 1;
    int depth_ = 0;  // > 0 while callbacks may run
};

}  // namespace manna
