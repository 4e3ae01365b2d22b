#pragma once

#include <cstddef>
#include <cstdint>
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

    // False when an equal live listener is already in the list (none is added). Listeners
    // whose owner is gone are dropped first: a new object at a dead one's address is welcome.
    bool Add(const EventListener& listener) { return AddWithId(listener) != 0; }
    // The same, returning the new registration's id (never 0), or 0 when none was added.
    uint64_t AddWithId(const EventListener& listener);
    // Removes the first equal listener; nothing when there is none.
    void Remove(const EventListener& listener);
    // Removes the registration with that id; nothing when it is gone.
    void RemoveId(uint64_t id);
    void RemoveAll();
    // Calls every listener with (key, param); false only when no list was ever created.
    // A listener that throws stops the send and the exception reaches the sender.
    bool Fire(int key, EventPayload* param);

    size_t Count() const { return count_; }

private:
    struct Link {
        EventListener listener;
        uint64_t id = 0;
        std::shared_ptr<Link> next;
        Link* prev = nullptr;
    };

    void Unlink(Link& link);
    void DropDead();

    bool created_ = false;
    std::shared_ptr<Link> head_;
    Link* tail_ = nullptr;
    size_t count_ = 0;
    uint64_t nextId_ = 1;
    int firing_ = 0;  // sends in progress on this list
};

}  // namespace manna
