#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/NodeHandle.h"

namespace manna {

// One element of the scene tree. Position is relative to the parent's centre in design
// pixels with y up; size is the node's rectangle around that point. A parent owns its
// children; code outside the tree keeps a NodeHandle.
class Node {
public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- state, public like the design's plain classes -------------------------------
    Vec2 position;        // local, design pixels from the parent's centre, y up
    Vec2 size{100, 100};  // width and height in design pixels
    Vec2 scale{1, 1};     // local scale
    float rotation = 0;   // degrees about the view axis, counter-clockwise
    float flip = 0;       // degrees about the horizontal axis: drawn squashed by cos
    float alpha = 1;      // transparency group: multiplies down the tree
    int drawOrder = 0;    // > 0 lifts this subtree above everything of a lower order
    // A modal layer (a dialog over a dimmed screen): while it is shown, what draws under it
    // is kept as it was when it opened and changes there are not drawn.
    bool freezesBelow = false;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool IsActiveSelf() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    bool IsActiveInHierarchy() const;
    // Active in the hierarchy and not fully transparent.
    bool IsVisible() const;
    // Alpha multiplied down from the root.
    float WorldAlpha() const;
    // Nearest non-zero drawOrder of this node or an ancestor.
    int EffectiveDrawOrder() const;

    // --- tree ------------------------------------------------------------------------
    Node* Parent() const { return parent_; }
    Node* Root();
    const Node* Root() const;
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    Node& AddChild(std::unique_ptr<Node> child);
    Node& CreateChild(std::string name);
    // Removes this node from its parent and hands it over.
    std::unique_ptr<Node> DetachFromParent();
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

    // Direct child by name.
    Node* Child(std::string_view name) const;
    // Descendant by name at any depth, depth first; this node is not a candidate.
    Node* Find(std::string_view name) const;
    // "A/B/C": each step a descendant at any depth of the previous one.
    Node* FindPath(std::string_view path) const;
    // Every descendant with that name, in depth-first order.
    void FindAll(std::string_view name, std::vector<Node*>& out) const;
    // "Root/Child/Leaf" for messages.
    std::string PathName() const;

    // Detaches at once, cancels every tween and delayed call owned by the subtree, and frees
    // it at the end of the frame. Destroying twice is a no-op. A root node without a parent
    // is freed by whoever owns it.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    NodeHandle Handle() const { return NodeHandle(this); }
    OwnerRef Ref() const { return ref_; }

    // --- transform -------------------------------------------------------------------
    Affine LocalTransform() const;
    // Canvas transform: design pixels with the origin at the canvas centre, y up.
    Affine CanvasTransform() const;
    Vec2 CanvasPosition() const;
    void SetCanvasPosition(Vec2 p);
    // World units are canvas pixels / 100.
    Vec2 WorldPosition() const { return CanvasPosition() * (1.0f / kPixelsPerWorldUnit); }
    void SetWorldPosition(Vec2 w) { SetCanvasPosition(w * kPixelsPerWorldUnit); }
    // True when the canvas point lies inside this node's rectangle.
    bool ContainsCanvasPoint(Vec2 p) const;
    // The canvas-aligned box around a rectangle of that size centred on the transform's
    // origin, and the one around this node's rectangle.
    struct Bounds {
        float left, right, bottom, top;
    };
    static Bounds BoundsOf(const Affine& canvas, Vec2 size);
    Bounds CanvasBounds() const { return BoundsOf(CanvasTransform(), size); }

    // --- components ------------------------------------------------------------------
    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    T& GetOrAdd() {
        if (T* existing = Get<T>()) {
            return *existing;
        }
        return Add<T>();
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Called by the engine at the end of a frame: frees destroyed subtrees.
    static void CollectGarbage();

private:
    void AttachComponent(std::unique_ptr<Component> component);
    void MarkDestroyed();

    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    OwnerRef ref_;
};

}  // namespace manna
