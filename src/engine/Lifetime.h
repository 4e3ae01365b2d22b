#pragma once

#include <cstdint>

namespace manna {

class Node;

// A weak reference to something that owns scheduled work: a node or an action scope.
// It reads as dead once its owner is gone; slots are reused with a new generation.
struct OwnerRef {
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool Alive() const;
    bool IsNull() const { return generation == 0; }
    bool operator==(const OwnerRef&) const = default;
};

// Slot table behind OwnerRef and NodeHandle. Generation 0 never names a live owner.
class LifetimeRegistry {
public:
    static OwnerRef Acquire(Node* node);
    static void Release(OwnerRef ref);
    static bool Alive(OwnerRef ref);
    static Node* NodeOf(OwnerRef ref);
    static void SetNode(OwnerRef ref, Node* node);
};

// Owner of work that belongs to a controller rather than to a node: tweens, delayed calls
// and bus listeners registered with it are cancelled when it is destroyed or Reset.
class ActionScope {
public:
    ActionScope();
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

    OwnerRef Ref() const { return ref_; }
    operator OwnerRef() const { return ref_; }

    // Cancels everything registered so far; the scope stays usable for new work.
    void Reset();
    // Cancels everything registered so far for good: work registered later never runs.
    // Used when the owner is destroyed but not yet freed.
    void Close();
    bool Closed() const { return !ref_.Alive(); }

private:
    OwnerRef ref_;
};

}  // namespace manna
