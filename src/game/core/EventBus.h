#pragma once

#include <cstdint>
#include <map>
#include <type_traits>

#include "game/core/EventListener.h"
#include "game/core/ListenerWrap.h"
#include "game/core/Subscription.h"

namespace manna {

// An integer-keyed, process-wide event bus; the game has three (EnumEventSystem, EventManager,
// FaithEventManager), each a subclass naming itself as Derived. Keys may be given as any
// enumeration and travel as their integer value. Register, unregister and send are for the
// main thread only; there is no queue: an event nobody listens to is lost.
template <class Derived>
class EventBus {
public:
    // Created on first use; C++ guards the creation of a function-local static, so two
    // threads cannot make two. Lives until the process ends.
    static Derived& Instance() {
        static Derived instance;
        return instance;
    }

    template <class Key>
    static bool RegisterEvent(Key key, const EventListener& listener) {
        return Instance().Register(KeyOf(key), listener);
    }
    // Registers like RegisterEvent and returns the subscription that unregisters exactly this
    // registration when it goes; an inactive one when an equal listener is registered already.
    template <class Key>
    static Subscription Subscribe(Key key, const EventListener& listener) {
        int k = KeyOf(key);
        uint64_t id = Instance().mAllListenerMap[k].AddWithId(listener);
        if (id == 0) {
            return {};
        }
        return Subscription([k, id] { Instance().UnRegister(k, id); });
    }
    template <class Key>
    static void UnRegisterEvent(Key key, const EventListener& listener) {
        Instance().UnRegister(KeyOf(key), listener);
    }
    template <class Key>
    static bool SendEvent(Key key) {
        return Instance().Send(KeyOf(key), nullptr);
    }
    template <class Key>
    static bool SendEvent(Key key, int value) {
        EventPayload payload{value};
        return Instance().Send(KeyOf(key), &payload);
    }
    template <class Key>
    static bool SendEvent(Key key, EventPayload payload) {
        return Instance().Send(KeyOf(key), &payload);
    }

    // False when an equal listener is already registered for the key.
    bool Register(int key, const EventListener& listener) {
        return mAllListenerMap[key].Add(listener);
    }
    // Removes the first equal listener; an emptied list stays in the map.
    void UnRegister(int key, const EventListener& listener) {
        auto it = mAllListenerMap.find(key);
        if (it != mAllListenerMap.end()) {
            it->second.Remove(listener);
        }
    }
    // Removes the registration with that id (from AddWithId); nothing when it is gone.
    void UnRegister(int key, uint64_t id) {
        auto it = mAllListenerMap.find(key);
        if (it != mAllListenerMap.end()) {
            it->second.RemoveId(id);
        }
    }
    // False when nothing was ever registered for the key; true otherwise, even for an
    // empty list.
    bool Send(int key, EventPayload* payload) {
        auto it = mAllListenerMap.find(key);
        if (it == mAllListenerMap.end()) {
            return false;
        }
        return it->second.Fire(key, payload);
    }

    size_t ListenerCount(int key) const {
        auto it = mAllListenerMap.find(key);
        return it == mAllListenerMap.end() ? 0 : it->second.Count();
    }
    // Forgets every key and listener: the App does this when it goes, so a new game in the
    // same process starts with empty buses.
    void Clear() { mAllListenerMap.clear(); }

    template <class Key>
    static int KeyOf(Key key) {
        if constexpr (std::is_enum_v<Key>) {
            return static_cast<int>(key);
        } else {
            return key;
        }
    }

protected:
    EventBus() = default;
    ~EventBus() = default;

private:
    // std::map never moves its values, so a list being fired stays put while listeners
    // register other keys.
    std::map<int, ListenerWrap> mAllListenerMap;
};

}  // namespace manna
