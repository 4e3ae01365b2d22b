#pragma once

#include "game/core/EventBus.h"
#include "game/core/EventKeys.h"

namespace manna {

using OnEvent = EventListener;

// The bus of game and task events (EnumEvent, TaskEvent).
class EnumEventSystem : public EventBus<EnumEventSystem> {
    friend class EventBus<EnumEventSystem>;
    EnumEventSystem() = default;
};

}  // namespace manna
