/*
 * Keeps a process-wide table of numbered slots that tells whether the owner behind a small
 * copyable reference still exists. Acquire pairs a slot with its current generation; Release bumps
 * that generation, so older copies stop matching, and frees the slot for reuse. Nodes and action
 * scopes share the table, which takes no lock.
 */
#include "engine/Lifetime.h"

#include <vector>

namespace manna {
namespace {

struct Slot {
    uint32_t generation = 1;
    bool used = false;
    Node* node = nullptr;
};

std::vector<Slot>& Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

}  // namespace

bool OwnerRef::Alive() const {
    return LifetimeRegistry::Alive(*this);
}

OwnerRef LifetimeRegistry::Acquire(Node* node) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    // Taken only after the table has grown, since emplace_back may move the slots.
    Slot& slot = slots[index];
    slot.used = true;
    slot.node = node;
    return {index, slot.generation};
}

void LifetimeRegistry::Release(OwnerRef ref) {
    if (!Alive(ref)) {
        return;
    }
    Slot& slot = Slots()[ref.slot];
    slot.used = false;
    slot.node = nullptr;
    // Zero is kept for null references, so a wrap from 4294967295 restarts at 1.
    if (++slot.generation == 0) {
        slot.generation = 1;
    }
    FreeSlots().push_back(ref.slot);
}

bool LifetimeRegistry::Alive(OwnerRef ref) {
    const auto& slots = Slots();
    return ref.generation != 0 && ref.slot < slots.size() && slots[ref.slot].used &&
           slots[ref.slot].generation == ref.generation;
}

Node* LifetimeRegistry::NodeOf(OwnerRef ref) {
    return Alive(ref) ? Slots()[ref.slot].node : nullptr;
}

void LifetimeRegistry::SetNode(OwnerRef ref, Node* node) {
    if (Alive(ref)) {
        Slots()[ref.slot].node = node;
    }
}

ActionScope::ActionScope() : ref_(LifetimeRegistry::Acquire(nullptr)) {}

ActionScope::~ActionScope() {
    LifetimeRegistry::Release(ref_);
}

void ActionScope::Reset() {
    LifetimeRegistry::Release(ref_);
    ref_ = LifetimeRegistry::Acquire(nullptr);
}

// ref_ keeps its old value, so Ref() goes on handing out a reference that is already dead.
void ActionScope::Close() {
    LifetimeRegistry::Release(ref_);
}

}  // namespace manna
