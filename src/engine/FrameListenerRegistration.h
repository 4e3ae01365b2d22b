#pragma once

#include "engine/Lifetime.h"

namespace manna {

class Engine;
class FrameListener;

// A frame listener's place in the engine's frame loop, held by whoever owns the listener
// (usually the listener itself or the object that made it). Destroying or resetting it
// removes the listener, so a listener never outlives its registration; once the engine is
// gone it does nothing. Move-only; an empty one (default, moved from, refused) removes nothing.
class FrameListenerRegistration {
public:
    FrameListenerRegistration() = default;
    ~FrameListenerRegistration();
    FrameListenerRegistration(FrameListenerRegistration&& other) noexcept;
    FrameListenerRegistration& operator=(FrameListenerRegistration&& other) noexcept;
    FrameListenerRegistration(const FrameListenerRegistration&) = delete;
    FrameListenerRegistration& operator=(const FrameListenerRegistration&) = delete;

    // Removes the listener now; the registration is empty afterwards.
    void Reset();
    // True while it holds a listener in a live engine.
    explicit operator bool() const;

private:
    friend class Engine;
    FrameListenerRegistration(Engine& engine, OwnerRef engineAlive, FrameListener& listener);

    Engine* engine_ = nullptr;
    OwnerRef engineAlive_;
    FrameListener* listener_ = nullptr;
};

}  // namespace manna
