#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class LayoutBinder;
class Node;
class Particles;
class Text;

// One prop button of the play screen (extra time 1001, hint 1002 or delete 1004) with its
// badges: the owned count, the price in diamonds, and the daily video allowance ("AD-3")
// when the prop can be neither used from stock nor bought. The button node holds Button,
// and the badges ImgCount/TextCount, ImgCost/TextCost, AdTipsPart/DropAdText and Particle.
class BtProp : public Behaviour {
public:
    int m_type = 0;

    Button* BtSelf = nullptr;  // the button node's own Button
    Text* TextCount = nullptr;
    Node* ImgCount = nullptr;
    Text* TextCost = nullptr;
    Node* ImgCost = nullptr;
    Node* AdTipsPart = nullptr;
    Text* DropAdText = nullptr;
    Particles* Particle = nullptr;

    // Binds the badges inside the button node; a miss fails the screen's layout under the
    // name "Button/Badge".
    void Bind(LayoutBinder& screen);
    // Wires the click and refreshes on Prop (200) from now on.
    void Start();

    void InitUI();
    void OnClickBtProp();

    void OnProp(int key, EventPayload* param);

private:
    Subscription m_propSub;
};

}  // namespace manna
