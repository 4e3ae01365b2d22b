#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/LayoutBinder.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"

namespace manna {

// A controller that a layout attaches to one of its nodes ("components": {"TimeCount": {}}),
// so a screen assembles its parts from templates and every part binds its own fields.
// T has kLayout (its layout and component name), Bind(LayoutBinder&) and Start().
template <class T>
T* AttachLayoutComponent(Node& node, std::string& error) {
    T& component = node.GetOrAdd<T>();
    LayoutBinder binder(node, T::kLayout);
    component.Bind(binder);
    if (!binder.Ok()) {
        error = binder.ErrorText();
        return nullptr;
    }
    component.Start();
    return &component;
}

// Registers T under T::kLayout as a layout component without arguments.
template <class T>
void RegisterLayoutComponent() {
    LayoutLoader::RegisterComponent(
        T::kLayout, [](Node* node, const nlohmann::json& args, std::string& error) {
            if (!args.is_object() || !args.empty()) {
                error = std::string(T::kLayout) + " takes no arguments";
                return false;
            }
            return !node || AttachLayoutComponent<T>(*node, error) != nullptr;
        });
}

}  // namespace manna
