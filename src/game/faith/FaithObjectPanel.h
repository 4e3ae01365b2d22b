#pragma once

#include <vector>

#include "engine/Behaviour.h"

namespace manna {

class FaithObject;
class LayoutBinder;
class Node;

// One arrangement of the faith screen's pops around the tree (one per group of tree levels)
// and the points on the tree where collected pops land. Its pops are named Pop0, Pop1, ...
// in slot order and its targets Target0, Target1, ...
class FaithObjectPanel : public Behaviour {
public:
    static constexpr const char* kLayout = "FaithObjectPanel";

    std::vector<FaithObject*> FaithObjectList;
    std::vector<Node*> TargetObjectList;

    void Bind(LayoutBinder& binder);
    void Start() {}

    // Shows the stored pops: slot i's pop with its value (a task pop from popNumFaith on),
    // empty slots hidden; the next flight's target is drawn at random.
    void Show(const std::vector<int>& slots, int popNumFaith);
    // Hides the layout; its pops stop floating.
    void Hide();
    // The pops stop floating (the screen closes); Show starts them again.
    void StopFloats();
    // Where the next collected pop lands: on the small trees of levels 1 and 2 one of their
    // two low points, else the targets in turn.
    Node* GetTarget(int level);

private:
    int m_targetIdx = 0;
};

}  // namespace manna
