#include "game/core/ListenerWrap.h"

namespace manna {

ListenerWrap::~ListenerWrap() {
    RemoveAll();
}

bool ListenerWrap::Add(const EventListener& listener) {
    created_ = true;
    for (Link* l = head_.get(); l; l = l->next.get()) {
        if (l->listener == listener) {
            return false;
        }
    }
    auto link = std::make_shared<Link>(Link{listener, nullptr, tail_});
    if (tail_) {
        tail_->next = link;
    } else {
        head_ = link;
    }
    tail_ = link.get();
    ++count_;
    return true;
}

void ListenerWrap::Unlink(Link& link) {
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
    std::shared_ptr<Link> link = head_;
    while (link) {
        std::shared_ptr<Link> remembered = link->next;
        if (link->listener.Alive()) {
            link->listener(key, param);
        } else if (link->prev || head_ == link) {
            Unlink(*link);
        }
        std::shared_ptr<Link> reread = link->next;
        link = reread ? std::move(reread) : std::move(remembered);
    }
    return true;
}

}  // namespace manna
