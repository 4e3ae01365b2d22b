#pragma once

namespace manna {

class Node;

// Something attached to a node: a visual (Image, Text), an input element (Button) or
// behaviour. Components that need a per-frame step override Update and return true from
// WantsUpdate; the engine calls them while their node is active in the hierarchy.
class Component {
public:
    virtual ~Component() = default;

    Node* GetNode() const { return node_; }

    virtual bool WantsUpdate() const { return false; }
    // dt is scaled game time; unscaledDt runs on even when the game is frozen.
    virtual void Update(float dt, float unscaledDt) {
        (void)dt;
        (void)unscaledDt;
    }
    // True while the component is changing the picture on its own (an emitter, a clip),
    // so the main loop keeps drawing frames instead of sleeping on events.
    virtual bool IsAnimating() const { return false; }
    // True when that change is endless decoration (a looping clip, an emitter that never
    // stops): the loop may draw it at a reduced frame rate while nothing else moves.
    virtual bool IsAmbient() const { return false; }
    // Called once when the node (or an ancestor) is destroyed, before it is freed at the end
    // of the frame: the component stops its own work here.
    virtual void OnDestroy() {}

private:
    friend class Node;
    Node* node_ = nullptr;
};

}  // namespace manna
