/*
 * Keeps a list of listeners that can change while it is being walked. Each link is owned through
 * the shared next pointer before it, or through head_, while prev and tail_ are plain pointers
 * that Unlink must keep in step. Fire holds a shared reference to its current link, so a listener
 * can remove itself without freeing the link under the call.
 */
#include "game/core/ListenerWrap.h"

namespace manna {

ListenerWrap::~ListenerWrap() {
    RemoveAll();
}

void ListenerWrap::DropDead() {
    // A send in progress walks the links itself and drops the dead ones it meets.
    if (firing_ > 0) {
        return;
    }
    for (Link* l = head_.get(); l;) {
        Link* next = l->next.get();
        if (!l->listener.Alive()) {
            Unlink(*l);
        }
        l = next;
    }
}

uint64_t ListenerWrap::AddWithId(const EventListener& listener) {
    created_ = true;
    DropDead();
    for (Link* l = head_.get(); l; l = l->next.get()) {
        // A dead link can still be here during a send, when DropDead does nothing, so equality
        // alone must not block the new listener.
        if (l->listener == listener && l->listener.Alive()) {
            return 0;
        }
    }
    uint64_t id = nextId_++;
    auto link = std::make_shared<Link>(Link{listener, id, nullptr, tail_});
    if (tail_) {
        tail_->next = link;
    } else {
        head_ = link;
    }
    tail_ = link.get();
    ++count_;
    return id;
}

void ListenerWrap::Unlink(Link& link) {
    // Leaves the removed link with neither next nor prev, which Fire relies on to recognize it.
    std::shared_ptr<Link> next = std::move(link.next);
    if (next) {
        next->prev = link.prev;
    } else {
        tail_ = link.prev;
    }
    // Dropping the predecessor's reference may free `link` unless a send holds it.
    if (link.prev) {
        Link* prev = link.prev;
        link.prev = nullptr;
        prev->next = std::move(next);
    } else {
        head_ = std::move(next);
    }
    --count_;
}

void ListenerWrap::Remove(const EventListener& listener) {
    for (Link* l = head_.get(); l; l = l->next.get()) {
        if (l->listener == listener) {
            Unlink(*l);
            return;
        }
    }
}

void ListenerWrap::RemoveId(uint64_t id) {
    for (Link* l = head_.get(); l; l = l->next.get()) {
        if (l->id == id) {
            Unlink(*l);
            return;
        }
    }
}

void ListenerWrap::RemoveAll() {
    // Unlinked one by one so that a send in progress sees every link as removed.
    while (head_) {
        Unlink(*head_);
    }
}

bool ListenerWrap::Fire(int key, EventPayload* param) {
    if (!created_) {
        return false;
    }
    // The destructor also runs when a listener throws; otherwise firing_ would stay above 0 and
    // DropDead would stop cleaning up.
    struct Firing {
        int& depth;
        explicit Firing(int& d) : depth(d) { ++depth; }
        ~Firing() { --depth; }
    } firing(firing_);
    std::shared_ptr<Link> link = head_;
    while (link) {
        // Kept for a listener that removes itself, which clears its link's next. With A, B, C, if
        // A removes itself the walk goes on at the remembered B; if A removes B instead, the
        // reread next is C.
        std::shared_ptr<Link> remembered = link->next;
        if (link->listener.Alive()) {
            link->listener(key, param);
        } else if (link->prev || head_ == link) {
            // Reached only while the link is still in the list; unlinking it twice would lower
            // count_ twice.
            Unlink(*link);
        }
        std::shared_ptr<Link> reread = link->next;
        link = reread ? std::move(reread) : std::move(remembered);
    }
    return true;
}

}  // namespace manna
