#pragma once

#include "game/core/EventBus.h"
#include "game/core/EventKeys.h"

namespace manna {

using OnFaithEvent = EventListener;

// The bus of faith tasks (FaithEventEnum).
class FaithEventManager : public EventBus<FaithEventManager> {
    friend class EventBus<FaithEventManager>;
    FaithEventManager() = default;
};

}  // namespace manna
