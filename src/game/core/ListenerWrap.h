#pragma once

#include <cstddef>
#include <memory>

#include "game/core/EventListener.h"

namespace manna {

// The listeners of one key, in registration order, as a doubly linked list. Fire follows the
// links so that a listener may unregister itself (or others) while it is being called, and
// listeners appended during a send are reached in that same send.
class ListenerWrap {
public:
    ListenerWrap() = default;
    ~ListenerWrap();
    ListenerWrap(const ListenerWrap&) = delete;
    ListenerWrap& operator=(const ListenerWrap&) = delete;

    // False when an equal listener is already in the list (none is added).
    bool Add(const EventListener& listener);
    // Removes the first equal listener; nothing when there is none.
    void Remove(const EventListener& listener);
    void RemoveAll();
    // Calls every listener with (key, param); false only when no list was ever created.
    // A listener that throws stops the send and the exception reaches the sender.
    bool Fire(int key, EventPayload* param);

    size_t Count() const { return count_; }

private:
    struct Link {
        EventListener listener;
        std::shared_ptr<Link> next;
        Link* prev = nullptr;
    };

    void Unlink(Link& link);

    bool created_ = false;
    std::shared_ptr<Link> head_;
    Link* tail_ = nullptr;
    size_t count_ = 0;
};

}  // namespace manna
