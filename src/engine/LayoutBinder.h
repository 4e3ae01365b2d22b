#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Node.h"

namespace manna {

class AnimationPlayer;
class Button;
class Image;
class InputField;
class Particles;
class ScrollView;
class Text;

// Name of a component type in binding errors; specialise it for other bound types.
template <class T>
inline constexpr std::string_view kBindTypeName = "component";
template <>
inline constexpr std::string_view kBindTypeName<Image> = "Image";
template <>
inline constexpr std::string_view kBindTypeName<Text> = "Text";
template <>
inline constexpr std::string_view kBindTypeName<Button> = "Button";
template <>
inline constexpr std::string_view kBindTypeName<ScrollView> = "ScrollView";
template <>
inline constexpr std::string_view kBindTypeName<InputField> = "InputField";
template <>
inline constexpr std::string_view kBindTypeName<Particles> = "Particles";
template <>
inline constexpr std::string_view kBindTypeName<AnimationPlayer> = "AnimationPlayer";

// Binds a controller's fields to the nodes of its layout by name: a Node* field takes the
// node, a component field the node's component of that type. The root itself matches its
// own name. Every miss is recorded, so one pass reports all of them.
class LayoutBinder {
public:
    LayoutBinder(Node& root, std::string layoutName)
        : root_(root), layout_(std::move(layoutName)) {}

    template <class T>
    void Bind(T*& field, std::string_view name) {
        BindNode(field, FindNode(name), name);
    }

    // Like Bind, but a layout without the node is fine: the field stays null and no miss is
    // recorded. A node that is there without the component is still an error.
    template <class T>
    void BindOptional(T*& field, std::string_view name) {
        BindNode(field, root_.Name() == name ? &root_ : root_.Find(name), name);
    }

    bool Ok() const { return errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }
    // Every error on one line, separated by "; ".
    std::string ErrorText() const;
    Node& Root() const { return root_; }
    const std::string& LayoutName() const { return layout_; }

private:
    template <class T>
    void BindNode(T*& field, Node* node, std::string_view name) {
        field = nullptr;
        if (!node) {
            return;
        }
        if constexpr (std::is_same_v<T, Node>) {
            field = node;
        } else {
            field = node->Get<T>();
            if (!field) {
                MissingComponent(name, kBindTypeName<T>);
            }
        }
    }

    // The node of that name (the root included); records a miss when there is none.
    Node* FindNode(std::string_view name);
    void MissingComponent(std::string_view name, std::string_view type);

    Node& root_;
    std::string layout_;
    std::vector<std::string> errors_;
};

}  // namespace manna

// Binds a field to the node named like the field: MANNA_BIND(binder, BtNext).
#define MANNA_BIND(binder, Field) (binder).Bind(Field, #Field)
// The same for a node the layout may leave out: MANNA_BIND_OPTIONAL(binder, PanelImage).
#define MANNA_BIND_OPTIONAL(binder, Field) (binder).BindOptional(Field, #Field)
