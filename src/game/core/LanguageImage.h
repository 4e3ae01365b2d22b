#pragma once

#include "engine/Component.h"

namespace manna {

// Shows a localized picture on its node: the Image's sprite = LanguageManager::GetImageByID(ID)
// at the sprite's native size. Attached from layouts:
// "components": {"LanguageImage": {"ID": 2}}. The node keeps the position its layout gave it;
// only its size follows the picture.
class LanguageImage : public Component {
public:
    static constexpr const char* kComponentName = "LanguageImage";

    int ID = 0;

    // Sets the node's Image (adding one when missing) and, when LayoutLoader::instance knows
    // the sprite's size, the node's size. An index outside the country's pictures clears the
    // sprite (logged).
    void Apply();

    // Registers the layout component: checks that ID is an integer; attaches and applies the
    // component on every node built.
    static void RegisterLayoutComponent();
};

}  // namespace manna
