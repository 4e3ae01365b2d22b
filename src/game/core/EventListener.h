#pragma once

#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>
#include <vector>

#include "engine/Lifetime.h"

namespace manna {

// One send's values: ints, bools, floats, strings, vectors, or pointers to records such as a
// ranking entry. Every listener of one send sees the same array.
using EventPayload = std::vector<std::any>;

// A listener bound to an object and one of its methods, called with (key, payload); the
// payload is null when the sender gave none. Two listeners are equal when they are bound to
// the same object and the same method, so a freshly made one unregisters the one registered
// earlier. A listener may also belong to an owner (a controller's ActionScope or a node): once
// the owner is gone the bus drops it instead of calling it.
class EventListener {
public:
    template <class T>
    static EventListener Bind(T* object, void (T::*method)(int key, EventPayload* param)) {
        EventListener l;
        l.object_ = object;
        l.type_ = std::type_index(typeid(T));
        static_assert(sizeof(method) <= sizeof(l.method_));
        std::memcpy(l.method_.data(), &method, sizeof(method));
        l.call_ = [object, method](int key, EventPayload* param) { (object->*method)(key, param); };
        return l;
    }

    EventListener& OwnedBy(OwnerRef owner) {
        owner_ = owner;
        return *this;
    }

    void operator()(int key, EventPayload* param) const { call_(key, param); }
    // False once its owner is gone; a listener without an owner is always alive.
    bool Alive() const { return owner_.IsNull() || owner_.Alive(); }

    bool operator==(const EventListener& other) const {
        return object_ == other.object_ && type_ == other.type_ && method_ == other.method_;
    }

private:
    EventListener() = default;

    const void* object_ = nullptr;
    std::type_index type_ = std::type_index(typeid(void));
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    std::function<void(int, EventPayload*)> call_;
    OwnerRef owner_;
};

// Reads element `index` of a payload as T; fallback when absent or of another type.
template <class T>
T PayloadValue(const EventPayload* param, size_t index, T fallback = T{}) {
    if (!param || index >= param->size()) {
        return fallback;
    }
    if (const T* v = std::any_cast<T>(&(*param)[index])) {
        return *v;
    }
    return fallback;
}

}  // namespace manna
