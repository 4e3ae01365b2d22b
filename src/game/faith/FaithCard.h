#pragma once

#include "engine/Behaviour.h"

namespace manna {

class Image;
class LayoutBinder;
class Node;
class Text;

// One card of the collection: its face and name once unlocked, the card back before.
// Layout "FaithCard".
class FaithCard : public Behaviour {
public:
    static constexpr const char* kLayout = "FaithCard";

    Image* CardImage = nullptr;
    Node* LockedImage = nullptr;
    Text* Name = nullptr;

    void Bind(LayoutBinder& binder);
    void Start() {}

    // face: the card's face sprite; name: its title.
    void Init(int cardId, bool unLocked, const std::string& face, const std::string& name);
    int GetID() const { return _faithCardID; }

private:
    int _faithCardID = 0;
};

}  // namespace manna
