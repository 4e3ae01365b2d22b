#pragma once

#include "engine/Lifetime.h"

namespace manna {

class Node;

// Weak handle to a node: reads as null once the node was destroyed.
class NodeHandle {
public:
    NodeHandle() = default;
    explicit NodeHandle(const Node* node);

    Node* Get() const { return LifetimeRegistry::NodeOf(ref_); }
    Node* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    OwnerRef Ref() const { return ref_; }
    bool operator==(const NodeHandle&) const = default;

private:
    OwnerRef ref_;
};

}  // namespace manna
