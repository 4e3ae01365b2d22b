#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace manna {

enum class FillMethod { Horizontal, Vertical, Radial };

// Draws a sprite (a PNG/SVG file under assets/sprites or a named shape of shapes.json)
// stretched over the node's rectangle, tinted by colour. Fill cuts the picture: 1 shows all
// of it, 0 nothing; horizontal fills from the left (or right when fillFromEnd), vertical from
// the bottom (or top), radial clockwise from twelve o'clock (counter-clockwise when fillFromEnd).
class Image : public Component {
public:
    std::string sprite;
    Color color{255, 255, 255, 255};
    float fill = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillFromEnd = false;
    bool preserveAspect = false;
    // Sliced sprites keep their corners: border in source pixels (0 = plain stretch).
    int sliceBorder = 0;
};

}  // namespace manna
