/*
 * Implements the scene tree: parents own their children, and world state such as activity, alpha,
 * draw order and transforms is worked out by walking up the parent links on demand, with nothing
 * cached. Destroy takes effect in two steps. It first marks the whole subtree dead and kills its
 * handles, then moves the node to a shared graveyard, where it stays allocated until
 * CollectGarbage runs. Code that is still running inside a destroyed node therefore keeps valid
 * memory until that call.
 */
#include "engine/Node.h"

#include <algorithm>

namespace manna {
namespace {

std::vector<std::unique_ptr<Node>>& Graveyard() {
    static std::vector<std::unique_ptr<Node>> graveyard;
    return graveyard;
}

}  // namespace

NodeHandle::NodeHandle(const Node* node) : ref_(node ? node->Ref() : OwnerRef{}) {}

Node::Node(std::string name) : name_(std::move(name)), ref_(LifetimeRegistry::Acquire(this)) {}

Node::~Node() {
    // Children first, so their handles die before the parent's.
    children_.clear();
    components_.clear();
    // Does nothing after MarkDestroyed, which has already released the reference; it matters for
    // nodes freed without Destroy.
    LifetimeRegistry::Release(ref_);
}

bool Node::IsActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->active_) {
            return false;
        }
    }
    // Checking this node alone is enough, because MarkDestroyed sets the flag on the whole
    // subtree.
    return !destroyed_;
}

bool Node::IsVisible() const {
    return IsActiveInHierarchy() && WorldAlpha() > 0.0f;
}

float Node::WorldAlpha() const {
    float a = 1.0f;
    for (const Node* n = this; n; n = n->parent_) {
        a *= n->alpha;
    }
    return a;
}

// Zero means inherit: a node with 0 under a parent with 5 draws at 5, while its own 7 would win
// over the parent's.
int Node::EffectiveDrawOrder() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n->drawOrder != 0) {
            return n->drawOrder;
        }
    }
    return 0;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) {
        n = n->parent_;
    }
    return n;
}

const Node* Node::Root() const {
    const Node* n = this;
    while (n->parent_) {
        n = n->parent_;
    }
    return n;
}

Node& Node::AddChild(std::unique_ptr<Node> child) {
    if (child->parent_) {
        child = child->DetachFromParent();
    }
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

Node& Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

// Hands ownership to the caller, so dropping the result frees the node at once. A root gives null,
// as its owner is not known here.
std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent_) {
        return nullptr;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& c) { return c.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

int Node::SiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// The index counts positions after the node has been taken out. With A, B, C, moving A to 1 gives
// B, A, C; values outside 0..2 are clamped.
void Node::SetSiblingIndex(int index) {
    if (!parent_) {
        return;
    }
    Node* parent = parent_;
    std::unique_ptr<Node> self = DetachFromParent();
    auto& siblings = parent->children_;
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    self->parent_ = parent;
    siblings.insert(siblings.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() {
    if (parent_) {
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
    }
}

Node* Node::Child(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

// Depth first in sibling order: a child's whole subtree is searched before the next sibling. The
// node itself is not tested.
Node* Node::Find(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
        if (Node* found = c->Find(name)) {
            return found;
        }
    }
    return nullptr;
}

// Each step may match at any depth below the previous one, and the first match is final, with no
// return to try another. Empty steps are skipped, so "A//B" equals "A/B" and an empty path gives
// this node.
Node* Node::FindPath(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) {
            continue;
        }
        current = current->Find(step);
        if (!current) {
            return nullptr;
        }
    }
    return const_cast<Node*>(current);
}

void Node::FindAll(std::string_view name, std::vector<Node*>& out) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            out.push_back(c.get());
        }
        c->FindAll(name, out);
    }
}

std::string Node::PathName() const {
    std::string path = name_;
    for (const Node* n = parent_; n; n = n->parent_) {
        path = n->name_ + "/" + path;
    }
    return path;
}

void Node::MarkDestroyed() {
    destroyed_ = true;
    // Released before OnDestroy, so handles to this node already read as dead inside its
    // components' callbacks.
    LifetimeRegistry::Release(ref_);
    for (auto& component : components_) {
        component->OnDestroy();
    }
    for (auto& c : children_) {
        c->MarkDestroyed();
    }
}

void Node::Destroy() {
    if (destroyed_) {
        return;
    }
    MarkDestroyed();
    // A node without a parent is only marked; whoever owns it still has to free it.
    if (parent_) {
        Graveyard().push_back(DetachFromParent());
    }
}

void Node::CollectGarbage() {
    // Freeing may destroy more nodes (component destructors); loop until settled.
    while (!Graveyard().empty()) {
        // The list is moved out first because destructors run by dead.clear() may push new nodes
        // into the graveyard, which must not change the vector being emptied.
        auto dead = std::move(Graveyard());
        Graveyard().clear();
        dead.clear();
    }
}

Affine Node::LocalTransform() const {
    float r = rotation * kDegToRad;
    float cs = std::cos(r);
    float sn = std::sin(r);
    float sx = scale.x;
    // The flip is a turn seen from the front, so it only scales the height: 60 degrees halves it
    // and 180 mirrors it.
    float sy = scale.y * std::cos(flip * kDegToRad);
    // Translate * Rotate * Scale
    return {cs * sx, sn * sx, -sn * sy, cs * sy, position.x, position.y};
}

Affine Node::CanvasTransform() const {
    Affine t = LocalTransform();
    for (const Node* n = parent_; n; n = n->parent_) {
        // Each ancestor multiplies from the left, so a point passes through the innermost
        // transform first. The root's own transform is included.
        t = n->LocalTransform() * t;
    }
    return t;
}

Vec2 Node::CanvasPosition() const {
    return CanvasTransform().Apply({0, 0});
}

void Node::SetCanvasPosition(Vec2 p) {
    if (!parent_) {
        position = p;
        return;
    }
    Affine inverse;
    // If an ancestor's scale is zero, no local position can reach p, and the old position is kept.
    if (parent_->CanvasTransform().Invert(inverse)) {
        position = inverse.Apply(p);
    }
}

bool Node::ContainsCanvasPoint(Vec2 p) const {
    Affine inverse;
    if (!CanvasTransform().Invert(inverse)) {
        return false;
    }
    Vec2 local = inverse.Apply(p);
    // The rectangle is centred on the origin and its edges count as inside: a width of 100 accepts
    // local x from -50 to 50.
    return std::fabs(local.x) <= size.x * 0.5f && std::fabs(local.y) <= size.y * 0.5f;
}

// Starts from one transformed corner and widens by the other three, so rotation is covered: 100 by
// 40 turned by 90 degrees gives a box 40 wide and 100 high.
Node::Bounds Node::BoundsOf(const Affine& canvas, Vec2 size) {
    Vec2 first = canvas.Apply(size * -0.5f);
    Bounds box{first.x, first.x, first.y, first.y};
    for (Vec2 corner : {Vec2{size.x, -size.y}, Vec2{-size.x, size.y}, size}) {
        Vec2 p = canvas.Apply(corner * 0.5f);
        box = {std::min(box.left, p.x), std::max(box.right, p.x), std::min(box.bottom, p.y),
               std::max(box.top, p.y)};
    }
    return box;
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    // The back pointer is set before the component joins the list, so a listed component has its
    // node.
    component->node_ = this;
    components_.push_back(std::move(component));
}

}  // namespace manna
