/*
 * Advances one clip at a time and writes its current frame into the node's Image. Play and
 * FreezeFirstFrame choose the clip and reset the time; Update then moves the time, shows the frame
 * and finally reports an end. The clip is remembered by name and looked up on each use, so
 * changing the clips list leaves no stale pointer behind.
 */
#include "engine/AnimationPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Image.h"
#include "engine/Node.h"
#include "platform/Log.h"

namespace manna {

const AnimationClip* AnimationPlayer::FindClip(const std::string& name) const {
    // With duplicate names the first clip wins.
    for (const AnimationClip& clip : clips) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

const AnimationClip* AnimationPlayer::CurrentClip() const {
    return current_.empty() ? nullptr : FindClip(current_);
}

bool AnimationPlayer::Play(const std::string& name, bool loop) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) {
        std::string where = GetNode() ? " on '" + GetNode()->PathName() + "'" : "";
        Log::Warn("AnimationPlayer:Play", "unknown clip '" + name + "'" + where);
        return false;
    }
    current_ = clip->name;
    // Backwards play starts at the far end, or it would be over at the first update.
    time_ = speed < 0 ? std::max(clip->duration, 0.0f) : 0.0f;
    loop_ = loop;
    playing_ = true;
    // No frame has index -1, so ShowFrame writes the sprite even when the new clip starts on the
    // index last shown.
    shownFrame_ = -1;
    ShowFrame();
    return true;
}

bool AnimationPlayer::Play(const std::string& name) {
    const AnimationClip* clip = FindClip(name);
    // An unknown name passes false here, and the other overload logs the warning.
    return Play(name, clip && clip->loop);
}

void AnimationPlayer::Stop() {
    playing_ = false;
}

void AnimationPlayer::FreezeFirstFrame(const std::string& name) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) {
        std::string where = GetNode() ? " on '" + GetNode()->PathName() + "'" : "";
        Log::Warn("AnimationPlayer:FreezeFirstFrame", "unknown clip '" + name + "'" + where);
        return;
    }
    current_ = clip->name;
    time_ = 0;
    playing_ = false;
    shownFrame_ = -1;
    ShowFrame();
}

int AnimationPlayer::Frame() const {
    const AnimationClip* clip = CurrentClip();
    if (!clip || clip->frames.empty()) {
        return -1;
    }
    int count = static_cast<int>(clip->frames.size());
    if (clip->duration <= 0) {
        return 0;
    }
    // With 4 frames over 1 second, 0.6 s gives 2.4 and so frame 2. At exactly 1 s the result is 4,
    // which the clamp brings back to the last frame, 3.
    int index = static_cast<int>(std::floor(time_ / clip->duration * float(count)));
    return std::clamp(index, 0, count - 1);
}

void AnimationPlayer::ShowFrame() {
    int index = Frame();
    if (index < 0 || index == shownFrame_ || !GetNode()) {
        return;
    }
    // shownFrame_ changes only once a sprite is written, so an Image attached later still gets its
    // frame.
    if (auto* image = GetNode()->Get<Image>()) {
        image->sprite = CurrentClip()->frames[static_cast<size_t>(index)];
        shownFrame_ = index;
    }
}

void AnimationPlayer::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    // Written as !(dt > 0) so that NaN is turned away as well as zero and negative steps.
    if (!playing_ || !(dt > 0) || !std::isfinite(dt)) {
        return;
    }
    Node* node = GetNode();
    if (node && node->IsDestroyed()) {
        playing_ = false;
        return;
    }
    const AnimationClip* clip = CurrentClip();
    if (!clip) {
        Log::Warn("AnimationPlayer:Update", "clip '" + current_ + "' was removed; stopping");
        playing_ = false;
        return;
    }
    float length = clip->duration;
    time_ += dt * speed;
    bool ended = false;
    if (length <= 0) {
        // Nothing to play through: a clip without length ends at once.
        time_ = 0;
        ended = true;
    } else if (loop_) {
        // fmod keeps the sign of the time: for a length of 1, -0.25 stays -0.25 and the added
        // length makes it 0.75.
        time_ = std::fmod(time_, length);
        if (time_ < 0) {
            time_ += length;
        }
    } else if ((speed > 0 && time_ >= length) || (speed < 0 && time_ <= 0)) {
        // Played forwards a clip ends at its length, played backwards at its start.
        time_ = std::clamp(time_, 0.0f, length);
        ended = true;
    }
    ShowFrame();
    if (!ended) {
        return;
    }
    // Cleared before the callback, so that a Play made inside it stays in force.
    playing_ = false;
    if (onComplete && !(node && node->IsDestroyed())) {
        std::string name = current_;  // the callback may start another clip
        onComplete(name);
    }
}

bool AnimationPlayer::IsAnimating() const {
    const Node* node = GetNode();
    if (node && !node->IsActiveInHierarchy()) {
        return false;
    }
    return playing_;
}

}  // namespace manna
