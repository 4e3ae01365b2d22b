#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace manna {

// A named clip: a length, a loop flag and optional frames. Frames are sprites shown in turn
// on the node's Image, each for duration / frames.size() seconds.
struct AnimationClip {
    std::string name;
    float duration = 1.0f;
    bool loop = false;
    std::vector<std::string> frames;
};

// Plays named clips on game time (stands in for skeletal animation). Time advances by
// dt * speed while the node is active; a looping clip wraps, a non-looping clip stops at its
// end and reports it through onComplete (a negative speed plays backwards and ends at the
// start). A clip of no length ends at the first update.
class AnimationPlayer : public Component {
public:
    std::vector<AnimationClip> clips;
    float speed = 1.0f;
    // Fired when a non-looping clip reaches its end; never once the node is destroyed.
    std::function<void(const std::string& clip)> onComplete;

    // Starts the clip from its beginning. Unknown names log a warning and return false.
    bool Play(const std::string& name, bool loop);
    bool Play(const std::string& name);
    // Stops where it is; the current clip and its pose stay.
    void Stop();
    // Shows the clip's first frame and stays there without playing.
    void FreezeFirstFrame(const std::string& name);

    bool IsPlaying() const { return playing_; }
    // Name of the clip last played or frozen (empty before any).
    const std::string& Current() const { return current_; }
    // Seconds into the current clip.
    float Time() const { return time_; }
    // Index of the frame shown, or -1 when the clip has no frames.
    int Frame() const;
    const AnimationClip* FindClip(const std::string& name) const;

    bool WantsUpdate() const override { return true; }
    void Update(float dt, float unscaledDt) override;
    bool IsAnimating() const override;
    bool IsAmbient() const override { return loop_; }

private:
    const AnimationClip* CurrentClip() const;
    void ShowFrame();

    std::string current_;
    float time_ = 0.0f;
    bool playing_ = false;
    bool loop_ = false;
    int shownFrame_ = -1;
};

}  // namespace manna
