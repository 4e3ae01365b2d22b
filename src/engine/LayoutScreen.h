#pragma once

#include <memory>
#include <string>

#include "engine/LayoutBinder.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ScreenContext.h"

namespace manna {

// Builds a screen or dialog from its layout: loads the layout, attaches the controller T to
// the root, hands every behaviour of the tree the screen context, lets the controller bind
// its fields by node name (T::Bind(LayoutBinder&)) and then starts it (T::Start()). A screen
// (screen null) gets a new context on its root; a dialog joins the screen it is made for.
// On a load or binding error returns null and the reason, naming the layout.
template <class T>
std::unique_ptr<Node> BuildFromLayout(const std::string& layout, std::string& error,
                                      T** created = nullptr, ScreenContext* screen = nullptr) {
    LayoutLoader::Result loaded = LayoutLoader::instance->Load(layout);
    if (!loaded) {
        error = loaded.error;
        return nullptr;
    }
    if (!screen) {
        screen = &loaded.root->template Add<ScreenContext>();
    }
    T& controller = loaded.root->template Add<T>();
    screen->Adopt(*loaded.root);
    LayoutBinder binder(*loaded.root, layout);
    controller.Bind(binder);
    if (!binder.Ok()) {
        error = binder.ErrorText();
        return nullptr;
    }
    controller.Start();
    if (created) {
        *created = &controller;
    }
    return std::move(loaded.root);
}

}  // namespace manna
