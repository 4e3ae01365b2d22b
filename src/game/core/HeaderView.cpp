/*
 * Goes from the current scene to its screen context to find the header; a missing scene or context
 * gives null too.
 */
#include "game/core/HeaderView.h"

#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/ScreenContext.h"

namespace manna {

HeaderView* HeaderView::OfCurrentScene() {
    Node* scene = SceneManager::instance->Current();
    ScreenContext* screen = scene ? ScreenContext::Of(*scene) : nullptr;
    return screen ? screen->Get<HeaderView>() : nullptr;
}

}  // namespace manna
