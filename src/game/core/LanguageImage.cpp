/*
 * Puts the current country's picture with a given ID on a node. The function registered with the
 * layout loader reads the ID, stores it in the component and runs Apply, which sets the sprite and
 * then the node's size. Apply uses the language manager and layout loader instances, so both must
 * exist by then.
 */
#include "game/core/LanguageImage.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "game/core/LanguageManager.h"
#include "game/core/LanguageText.h"
#include "platform/Log.h"

namespace manna {

void LanguageImage::Apply() {
    Node* node = GetNode();
    if (!node) {
        return;
    }
    std::string sprite = LanguageManager::instance->GetImageByID(ID);
    if (sprite.empty()) {
        Log::Error("LanguageImage:Apply", "no picture " + std::to_string(ID) +
                                              " in the current country for " + node->PathName());
    }
    // Set even when empty, so a picture from an earlier ID does not stay on the node.
    node->GetOrAdd<Image>().sprite = sprite;
    const LayoutLoader& loader = *LayoutLoader::instance;
    if (!sprite.empty() && loader.nativeSize) {
        Vec2 native = loader.nativeSize(sprite);
        // A size with a zero or negative side is not taken over; the node keeps the size it had.
        if (native.x > 0 && native.y > 0) {
            node->size = native;
        }
    }
}

void LanguageImage::RegisterLayoutComponent() {
    LayoutLoader::RegisterComponent(kComponentName,
                                    [](Node* node, const nlohmann::json& args, std::string& error) {
                                        int id = 0;
                                        // The arguments are read before the node is looked at, so
                                        // a call with a null node only checks them.
                                        if (!LanguageText::ReadArgs(args, id, nullptr, error)) {
                                            return false;
                                        }
                                        if (node) {
                                            auto& component = node->GetOrAdd<LanguageImage>();
                                            // Has to be set before Apply, which picks the sprite
                                            // by it.
                                            component.ID = id;
                                            component.Apply();
                                        }
                                        return true;
                                    });
}

}  // namespace manna
