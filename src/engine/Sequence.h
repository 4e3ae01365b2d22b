#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Easing.h"
#include "engine/Tween.h"

namespace manna {

enum class LoopType { Restart, Yoyo };

// A plain, copyable timeline of tweens, nested sequences and callbacks, run by
// TweenSystem::Play. Times are in the sequence's own seconds: a time scale of 2 plays it twice
// as fast. Append places an item at the current end of the timeline, Join at the start of
// the item added last, Insert at an absolute time.
class Sequence {
public:
    struct Item {
        enum class Kind { Tween, Sequence, Callback };
        Kind kind = Kind::Callback;
        float start = 0;
        // Length on this timeline: delay + duration for a tween, every loop of a nested
        // sequence divided by its time scale, 0 for a callback.
        float length = 0;
        std::shared_ptr<const manna::Tween> tween;
        std::shared_ptr<const manna::Sequence> sequence;
        std::function<void()> callback;
    };

    Sequence& Append(Tween tween);
    // A nested sequence keeps its loops, ease, time scale and completion callback; its id
    // and unscaled flag belong to top-level play only. It must loop a finite number of
    // times: -1 is played once (logged).
    Sequence& Append(Sequence sequence);
    Sequence& Join(Tween tween);
    Sequence& Join(Sequence sequence);
    Sequence& Insert(float atTime, Tween tween);
    Sequence& Insert(float atTime, Sequence sequence);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

    // loops: 1 plays once, n plays n times, -1 forever. Yoyo plays every other loop backwards.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    Sequence& SetTimeScale(float scale);
    Sequence& SetId(std::string id);
    // Runs on unscaled time, so it keeps going while the game is frozen.
    Sequence& SetUnscaled(bool unscaled);
    // Marks an endless decoration (breathing, turning rays): the main loop may draw it at a
    // reduced frame rate while nothing else moves.
    Sequence& SetAmbient(bool ambient);
    // Eases the time of each loop as a whole.
    Sequence& SetEase(Ease ease);
    Sequence& OnComplete(std::function<void()> fn);

    // Length of one loop in the sequence's own seconds.
    float Duration() const { return duration_; }
    // Every loop, in caller seconds (divided by the time scale); infinity when endless.
    float TotalDuration() const;

    const std::vector<Item>& Items() const { return items_; }
    int Loops() const { return loops_; }
    LoopType GetLoopType() const { return loopType_; }
    float TimeScale() const { return timeScale_; }
    const std::string& Id() const { return id_; }
    bool Unscaled() const { return unscaled_; }
    bool Ambient() const { return ambient_; }
    Ease GetEase() const { return ease_; }
    const std::function<void()>& CompleteCallback() const { return onComplete_; }

private:
    Sequence& Add(Item item, float start);
    Item Wrap(Tween tween) const;
    Item Wrap(Sequence sequence) const;

    std::vector<Item> items_;
    float duration_ = 0;
    float lastStart_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float timeScale_ = 1;
    std::string id_;
    bool unscaled_ = false;
    bool ambient_ = false;
    Ease ease_ = Ease::Linear;
    std::function<void()> onComplete_;
};

}  // namespace manna
