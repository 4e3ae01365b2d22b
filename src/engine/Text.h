#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace manna {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A label drawn with SDL2_ttf inside the node's rectangle. The raw text may carry the
// rich-text tags <color=#RRGGBB>, <size=N> and <b> (each closed by </color>, </size>, </b>).
// Lines wrap at the node's width when wrap is set; "\n" always breaks. With richText off the
// raw text is shown as it is.
class Text : public Component {
public:
    std::string text;
    std::string font = "sans";  // "sans", "serif" or "mono": the DejaVu families
    int fontSize = 32;
    bool bold = false;
    Color color{255, 255, 255, 255};
    int outlineWidth = 0;  // pixels, 0 = none
    Color outlineColor{0, 0, 0, 255};
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;
    // Shrinks the font until the text fits the rectangle (down to half the size).
    bool bestFit = false;
    float lineSpacing = 1.0f;
    // False: the text is shown exactly as written, tags included (text a player typed).
    bool richText = true;
};

}  // namespace manna
