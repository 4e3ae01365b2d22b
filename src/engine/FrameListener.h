#pragma once

namespace manna {

// Something outside the scene tree that needs a step every frame: the process-wide managers
// (music rotation, cool-down timers). Registered with the engine, which calls it before the
// behaviours of the current scene.
class FrameListener {
public:
    virtual ~FrameListener() = default;
    // dt is scaled game time; unscaledDt runs on even when the game is frozen.
    virtual void OnFrame(float dt, float unscaledDt) = 0;
};

}  // namespace manna
