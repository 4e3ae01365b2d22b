/*
 * A move empties its source, so the source's destructor finds nothing to remove. The destructor
 * and move assignment both go through Reset, which calls the engine only while the owner reference
 * still reads alive.
 */
#include "engine/FrameListenerRegistration.h"

#include <utility>

#include "engine/Engine.h"

namespace manna {

FrameListenerRegistration::FrameListenerRegistration(Engine& engine, OwnerRef engineAlive,
                                                     FrameListener& listener)
    : engine_(&engine), engineAlive_(engineAlive), listener_(&listener) {}

FrameListenerRegistration::~FrameListenerRegistration() {
    Reset();
}

FrameListenerRegistration::FrameListenerRegistration(FrameListenerRegistration&& other) noexcept
    : engine_(std::exchange(other.engine_, nullptr)),
      engineAlive_(std::exchange(other.engineAlive_, OwnerRef{})),
      listener_(std::exchange(other.listener_, nullptr)) {}

FrameListenerRegistration& FrameListenerRegistration::operator=(
    FrameListenerRegistration&& other) noexcept {
    if (this != &other) {
        // Removes the listener held so far; overwriting the fields first would leave it in the
        // engine with nothing here to remove it.
        Reset();
        engine_ = std::exchange(other.engine_, nullptr);
        engineAlive_ = std::exchange(other.engineAlive_, OwnerRef{});
        listener_ = std::exchange(other.listener_, nullptr);
    }
    return *this;
}

void FrameListenerRegistration::Reset() {
    // The liveness test must precede any use of engine_, which dangles once the engine is
    // destroyed.
    if (*this) {
        engine_->RemoveFrameListener(listener_);
    }
    engine_ = nullptr;
    engineAlive_ = {};
    listener_ = nullptr;
}

FrameListenerRegistration::operator bool() const {
    return engine_ && listener_ && engineAlive_.Alive();
}

}  // namespace manna
