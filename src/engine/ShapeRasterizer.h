#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace manna {

// Named procedural pictures (rounded panels, buttons, circles, rings, icons, gradients)
// defined in shapes.json and rasterised into anti-aliased RGBA surfaces.
//
// shapes.json is an object of name -> entry ("_"-prefixed keys are comments). Every entry
// has "kind" and a size "w", "h" in picture pixels; coordinates inside the picture run from
// the top-left corner, y down. Kinds:
//   roundrect  "radius"; a "thickness" makes it a frame
//   circle     a circle of diameter min(w, h); "thickness" makes a ring
//   ellipse    fills the box; "thickness" makes a ring
//   polygon    "points": [[x, y], ...] in the w×h box, even-odd fill
//   line       "points" joined by a stroke of "width" with round ends; "closed": true
//   gradient   a rectangle; takes "colors" and "direction" directly
//   stack      "layers": [entry, ...] drawn in order; a layer may set "x", "y" (its
//              top-left) and its own "w", "h" (default: the whole picture)
// Common keys: "fill": "#RRGGBB[AA]" | ["#top", "#bottom", ...] |
//   {"colors": [...], "direction": "vertical" | "horizontal", "stops": [0, ..., 1]};
//   "border": {"width": px, "color": "#..."}; "shadow": {"offset": [dx, dy], "blur": px,
//   "color": "#RRGGBBAA"} (the body shrinks to leave room for the shadow inside w×h).
class ShapeRasterizer {
public:
    enum class Kind { RoundRect, Circle, Ellipse, Polygon, Line, Gradient, Stack };

    struct Paint {
        std::vector<Color> colors = std::vector<Color>(1);  // one colour = solid
        std::vector<float> stops;                           // empty = evenly spaced
        bool horizontal = false;  // gradients run top to bottom unless set
    };

    struct Shadow {
        bool enabled = false;
        Vec2 offset{0, 4};
        float blur = 8;
        Color color{0, 0, 0, 90};
    };

    struct Shape {
        Kind kind = Kind::RoundRect;
        float x = 0, y = 0;  // top-left inside a stack's picture
        float w = 0, h = 0;
        float radius = 0;
        float thickness = 0;  // > 0: ring / frame of that width
        Paint fill;
        float borderWidth = 0;
        Color borderColor{0, 0, 0, 255};
        Shadow shadow;
        std::vector<Vec2> points;
        float lineWidth = 4;
        bool closed = false;
        std::vector<Shape> layers;
    };

    static constexpr int kMaxSide = 4096;

    // Adds the entries of a shapes.json file. Returns false (one log line) when the file
    // cannot be read or is not a JSON object; a bad entry is logged and skipped.
    bool LoadFile(const std::filesystem::path& file);
    // Same from text; `source` names the file in log lines.
    bool LoadJson(std::string_view json, std::string_view source);

    const Shape* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t Count() const { return shapes_.size(); }

    // A new RGBA32 surface the caller frees, or null when the name is unknown.
    SDL_Surface* Rasterize(std::string_view name) const;
    static SDL_Surface* Rasterize(const Shape& shape);

private:
    std::map<std::string, Shape, std::less<>> shapes_;
};

}  // namespace manna
