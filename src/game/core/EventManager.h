#pragma once

#include "game/core/EventBus.h"
#include "game/core/EventKeys.h"

namespace manna {

using OnEventCallback = EventListener;

// The bus of ads starting and closing (EventEnum).
class EventManager : public EventBus<EventManager> {
    friend class EventBus<EventManager>;
    EventManager() = default;
};

}  // namespace manna
