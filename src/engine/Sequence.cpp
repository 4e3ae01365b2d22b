/*
 * Builds a timeline through chained calls and stores its playback settings; nothing is played
 * here. Tweens and nested sequences are wrapped into items, and every item passes through Add. Add
 * keeps duration_ at the latest end, where Append continues, and lastStart_ at the start that Join
 * reuses.
 */
#include "engine/Sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Log.h"

namespace manna {
namespace {

float NonNegative(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

}  // namespace

// The length is read once here, and copies of the sequence share the same immutable tween.
Sequence::Item Sequence::Wrap(Tween tween) const {
    Item item;
    item.kind = Item::Kind::Tween;
    item.length = tween.TotalDuration();
    item.tween = std::make_shared<const Tween>(std::move(tween));
    return item;
}

Sequence::Item Sequence::Wrap(Sequence sequence) const {
    // An endless child would make duration_ infinite, and NonNegative would then put anything
    // appended later at 0.
    if (sequence.loops_ < 0) {
        Log::Warn("Sequence:Append", "a nested sequence cannot loop forever; it plays once (id '" +
                                         sequence.id_ + "')");
        sequence.loops_ = 1;
    }
    Item item;
    item.kind = Item::Kind::Sequence;
    item.length = sequence.TotalDuration();
    item.sequence = std::make_shared<const Sequence>(std::move(sequence));
    return item;
}

Sequence& Sequence::Add(Item item, float start) {
    item.start = NonNegative(start);
    // A joined or inserted item may end early: after a 2 s tween, joining one of 0.5 s leaves the
    // duration at 2.
    duration_ = std::max(duration_, item.start + item.length);
    lastStart_ = item.start;
    items_.push_back(std::move(item));
    return *this;
}

Sequence& Sequence::Append(Tween tween) {
    return Add(Wrap(std::move(tween)), duration_);
}

Sequence& Sequence::Append(Sequence sequence) {
    return Add(Wrap(std::move(sequence)), duration_);
}

Sequence& Sequence::Join(Tween tween) {
    return Add(Wrap(std::move(tween)), lastStart_);
}

Sequence& Sequence::Join(Sequence sequence) {
    return Add(Wrap(std::move(sequence)), lastStart_);
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    return Add(Wrap(std::move(tween)), atTime);
}

Sequence& Sequence::Insert(float atTime, Sequence sequence) {
    return Add(Wrap(std::move(sequence)), atTime);
}

Sequence& Sequence::AppendInterval(float seconds) {
    // No item is stored for a gap. With 1 s on the timeline, an interval of 0.5 lets a following
    // Join start at 1 and a following Append at 1.5.
    lastStart_ = duration_;
    duration_ += NonNegative(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    Item item;
    item.kind = Item::Kind::Callback;
    item.callback = std::move(fn);
    // A callback has length 0, so the next appended item starts at the same time.
    return Add(std::move(item), duration_);
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    Item item;
    item.kind = Item::Kind::Callback;
    item.callback = std::move(fn);
    return Add(std::move(item), atTime);
}

Sequence& Sequence::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1, and 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}

Sequence& Sequence::SetTimeScale(float scale) {
    // Also refuses NaN. TotalDuration divides by the scale, so it must stay above zero.
    if (!(scale > 0) || !std::isfinite(scale)) {
        Log::Warn("Sequence:SetTimeScale",
                  "time scale must be positive; keeping " + std::to_string(timeScale_));
        return *this;
    }
    timeScale_ = scale;
    return *this;
}

Sequence& Sequence::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}

Sequence& Sequence::SetAmbient(bool ambient) {
    ambient_ = ambient;
    return *this;
}

Sequence& Sequence::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Sequence& Sequence::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

float Sequence::TotalDuration() const {
    if (loops_ < 0) {
        return std::numeric_limits<float>::infinity();
    }
    // A 2 s timeline with 3 loops at time scale 2 takes 3 s.
    return duration_ * static_cast<float>(loops_) / timeScale_;
}

}  // namespace manna
