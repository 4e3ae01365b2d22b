/*
 * Turns JSON descriptions of shapes into RGBA surfaces. LoadJson parses each entry into a Shape,
 * recursively for stacks, and stores it by name. Rasterize draws a shape with Draw, which asks
 * Body for the signed distance of each pixel centre and turns it into soft-edged coverage. Pixels
 * are blended as premultiplied floats on a Canvas and converted to plain 8-bit colour only at the
 * end. Parsing errors travel as exceptions and are caught per entry, so one bad shape does not
 * stop the others.
 */
#include "engine/ShapeRasterizer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/ColorHex.h"
#include "platform/BoundedRead.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"

namespace manna {
namespace {

using json = nlohmann::json;
using Shape = ShapeRasterizer::Shape;
using Kind = ShapeRasterizer::Kind;

constexpr const char* kTag = "ShapeRasterizer:Load";

// --- parsing -------------------------------------------------------------------------

struct ParseError {
    // Thrown by the parsing helpers. ParseShape catches it to add the layer index, and LoadJson to
    // log it.
    std::string message;
};

// Only a missing key yields the fallback; a present value of the wrong type is an error.
float Number(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        throw ParseError{std::string("\"") + key + "\" must be a number"};
    }
    float v = it->get<float>();
    if (!std::isfinite(v)) {
        throw ParseError{std::string("\"") + key + "\" must be finite"};
    }
    return v;
}

Color ColorValue(const json& j, const std::string& what) {
    if (!j.is_string()) {
        throw ParseError{what + " must be a colour string \"#RRGGBB\" or \"#RRGGBBAA\""};
    }
    auto c = ColorHex::Parse(j.get<std::string>());
    if (!c) {
        throw ParseError{what + " \"" + j.get<std::string>() +
                         "\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\""};
    }
    return *c;
}

std::vector<Color> ColorList(const json& j, const std::string& what) {
    if (!j.is_array() || j.empty()) {
        throw ParseError{what + " must be a non-empty list of colours"};
    }
    std::vector<Color> colors;
    for (const json& c : j) {
        colors.push_back(ColorValue(c, what));
    }
    return colors;
}

// Returns true for horizontal; a missing key means vertical.
bool Direction(const json& j) {
    auto it = j.find("direction");
    if (it == j.end()) {
        return false;
    }
    if (*it == "horizontal") {
        return true;
    }
    if (*it == "vertical") {
        return false;
    }
    throw ParseError{"\"direction\" must be \"vertical\" or \"horizontal\""};
}

// Accepts a single colour, a list spread evenly, or an object with colours, a direction and
// optional stops. Empty stops tell PaintAt to space the colours evenly.
ShapeRasterizer::Paint PaintValue(const json& j) {
    ShapeRasterizer::Paint paint;
    if (j.is_string()) {
        paint.colors = {ColorValue(j, "\"fill\"")};
    } else if (j.is_array()) {
        paint.colors = ColorList(j, "\"fill\"");
    } else if (j.is_object()) {
        auto colors = j.find("colors");
        if (colors == j.end()) {
            throw ParseError{"\"fill\" needs \"colors\""};
        }
        paint.colors = ColorList(*colors, "\"fill.colors\"");
        paint.horizontal = Direction(j);
        if (auto stops = j.find("stops"); stops != j.end()) {
            // PaintAt indexes the stops by colour, so the two lists must have the same length.
            if (!stops->is_array() || stops->size() != paint.colors.size()) {
                throw ParseError{"\"stops\" must list one number per colour"};
            }
            float last = 0;
            for (const json& s : *stops) {
                // Equal neighbours are allowed and make a hard edge: with stops 0, 0.5, 0.5, 1 the
                // second colour jumps to the third at 0.5.
                if (!s.is_number() || s.get<float>() < last || s.get<float>() > 1) {
                    throw ParseError{"\"stops\" must rise from 0 to 1"};
                }
                last = s.get<float>();
                paint.stops.push_back(last);
            }
        }
    } else {
        throw ParseError{"\"fill\" must be a colour, a list of colours or a gradient object"};
    }
    return paint;
}

std::vector<Vec2> Points(const json& j, size_t minimum) {
    auto it = j.find("points");
    if (it == j.end() || !it->is_array() || it->size() < minimum) {
        throw ParseError{"\"points\" must list at least " + std::to_string(minimum) +
                         " [x, y] pairs"};
    }
    std::vector<Vec2> points;
    for (const json& p : *it) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            throw ParseError{"\"points\" must be a list of [x, y] pairs"};
        }
        points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return points;
}

Kind KindValue(const json& j) {
    auto it = j.find("kind");
    if (it == j.end() || !it->is_string()) {
        throw ParseError{"needs a \"kind\""};
    }
    static const std::pair<const char*, Kind> kinds[] = {
        {"roundrect", Kind::RoundRect}, {"circle", Kind::Circle}, {"ellipse", Kind::Ellipse},
        {"polygon", Kind::Polygon},     {"line", Kind::Line},     {"gradient", Kind::Gradient},
        {"stack", Kind::Stack},
    };
    for (const auto& [name, kind] : kinds) {
        if (*it == name) {
            return kind;
        }
    }
    throw ParseError{"unknown kind \"" + it->get<std::string>() + "\""};
}

// The parent is the enclosing stack, or null for a top-level entry, and supplies the default size
// of a layer.
Shape ParseShape(const json& j, const Shape* parent, int depth) {
    if (!j.is_object()) {
        throw ParseError{"must be an object"};
    }
    // Bounds the recursion here, and with it the recursion of Draw over parsed shapes.
    if (depth > 8) {
        throw ParseError{"stacks nest too deep"};
    }
    Shape s;
    s.kind = KindValue(j);
    s.x = Number(j, "x", 0);
    s.y = Number(j, "y", 0);
    // A top-level entry falls back to 0, which the range check below refuses, so it must state its
    // own size.
    s.w = Number(j, "w", parent ? parent->w : 0);
    s.h = Number(j, "h", parent ? parent->h : 0);
    // Draw divides by the width and height, so neither may be zero.
    if (s.w < 1 || s.h < 1 || s.w > ShapeRasterizer::kMaxSide || s.h > ShapeRasterizer::kMaxSide) {
        throw ParseError{"\"w\" and \"h\" must be between 1 and " +
                         std::to_string(ShapeRasterizer::kMaxSide)};
    }
    s.radius = std::max(0.0f, Number(j, "radius", 0));
    s.thickness = std::max(0.0f, Number(j, "thickness", 0));
    if (auto fill = j.find("fill"); fill != j.end()) {
        s.fill = PaintValue(*fill);
    }
    if (s.kind == Kind::Gradient && j.contains("colors")) {
        s.fill.colors = ColorList(j["colors"], "\"colors\"");
        s.fill.horizontal = Direction(j);
    }
    if (auto border = j.find("border"); border != j.end()) {
        if (!border->is_object()) {
            throw ParseError{"\"border\" must be {\"width\": px, \"color\": \"#...\"}"};
        }
        s.borderWidth = std::max(0.0f, Number(*border, "width", 0));
        if (border->contains("color")) {
            s.borderColor = ColorValue((*border)["color"], "\"border.color\"");
        }
    }
    if (auto shadow = j.find("shadow"); shadow != j.end()) {
        if (!shadow->is_object()) {
            throw ParseError{"\"shadow\" must be an object"};
        }
        s.shadow.enabled = true;
        // Draw divides by the blur, so it is kept at 0.5 or more.
        s.shadow.blur = std::max(0.5f, Number(*shadow, "blur", s.shadow.blur));
        if (auto offset = shadow->find("offset"); offset != shadow->end()) {
            if (!offset->is_array() || offset->size() != 2 || !(*offset)[0].is_number() ||
                !(*offset)[1].is_number()) {
                throw ParseError{"\"shadow.offset\" must be [dx, dy]"};
            }
            s.shadow.offset = {(*offset)[0].get<float>(), (*offset)[1].get<float>()};
        }
        if (shadow->contains("color")) {
            s.shadow.color = ColorValue((*shadow)["color"], "\"shadow.color\"");
        }
    }
    switch (s.kind) {
        case Kind::Polygon:
            s.points = Points(j, 3);
            break;
        case Kind::Line:
            s.points = Points(j, 2);
            s.lineWidth = std::max(0.5f, Number(j, "width", s.lineWidth));
            // A value that is not a boolean throws the library's own exception, which LoadJson
            // catches separately.
            s.closed = j.value("closed", false);
            break;
        case Kind::Stack: {
            auto layers = j.find("layers");
            if (layers == j.end() || !layers->is_array() || layers->empty()) {
                throw ParseError{"\"layers\" must be a non-empty list of shapes"};
            }
            for (size_t i = 0; i < layers->size(); ++i) {
                try {
                    s.layers.push_back(ParseShape((*layers)[i], &s, depth + 1));
                } catch (const ParseError& e) {
                    // Prefixes pile up with the nesting, as in "layer 0: layer 1: ...".
                    throw ParseError{"layer " + std::to_string(i) + ": " + e.message};
                }
            }
            break;
        }
        default:
            break;
    }
    return s;
}

// --- rasterising -----------------------------------------------------------------------

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

struct Canvas {
    int w, h;
    std::vector<Rgba> px;

    // Source-over blending: half-covering red (0.5, 0, 0, 0.5) over opaque white gives (1, 0.5,
    // 0.5, 1). Coordinates are not checked, so the caller must clip them to the canvas, as Draw
    // does.
    void Over(int x, int y, Rgba c) {
        Rgba& d = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        float k = 1.0f - c.a;
        d.r = c.r + d.r * k;
        d.g = c.g + d.g * k;
        d.b = c.b + d.b * k;
        d.a = c.a + d.a * k;
    }
};

// Coverage scales the alpha first, and the scaled alpha then scales the colour channels.
Rgba Premultiplied(Color c, float coverage) {
    float a = static_cast<float>(c.a) / 255.0f * coverage;
    return {static_cast<float>(c.r) / 255.0f * a, static_cast<float>(c.g) / 255.0f * a,
            static_cast<float>(c.b) / 255.0f * a, a};
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Coverage of a pixel by the inside of a signed distance (negative inside).
float Coverage(float sd) {
    // A ramp one pixel wide: 1 from half a pixel inside, 0.5 on the outline, 0 from half a pixel
    // outside.
    return std::clamp(0.5f - sd, 0.0f, 1.0f);
}

// Projects p onto the segment and clamps to its ends. A segment of zero length is treated as the
// point a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a;
    Vec2 ba = b - a;
    float len2 = ba.x * ba.x + ba.y * ba.y;
    float t = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(pa.x - ba.x * t, pa.y - ba.y * t);
}

// Geometry of one non-stack shape placed in picture coordinates.
struct Body {
    const Shape* shape;
    // Draw makes this smaller than the shape's box when a shadow needs room.
    float x0, y0, x1, y1;  // body rectangle
    std::vector<Vec2> points;

    // Signed distance from p to the outline in pixels, negative inside; for an ellipse it is an
    // approximation.
    float Distance(Vec2 p) const {
        float cx = (x0 + x1) * 0.5f;
        float cy = (y0 + y1) * 0.5f;
        float hw = (x1 - x0) * 0.5f;
        float hh = (y1 - y0) * 0.5f;
        switch (shape->kind) {
            case Kind::RoundRect:
            case Kind::Gradient: {
                // The radius is capped at half the shorter side, so a 100 by 40 box with radius 50
                // uses 20 and gets fully round ends.
                float r = shape->kind == Kind::Gradient ? 0.0f
                                                        : std::min(shape->radius, std::min(hw, hh));
                // Measures from the rectangle shrunk by r, then subtracts r to round the corners.
                // At the centre of a 100 by 40 box with radius 10, qx is -40 and qy is -10, which
                // gives -10 - 10 = -20, the distance to the nearest edge.
                float qx = std::fabs(p.x - cx) - (hw - r);
                float qy = std::fabs(p.y - cy) - (hh - r);
                return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                       std::min(std::max(qx, qy), 0.0f) - r;
            }
            case Kind::Circle:
                // In a box that is not square the circle takes the shorter side as its diameter.
                return Length(p.x - cx, p.y - cy) - std::min(hw, hh);
            case Kind::Ellipse: {
                if (std::fabs(hw - hh) < 1e-3f) {
                    return Length(p.x - cx, p.y - cy) - hw;
                }
                float px = (p.x - cx) / hw;
                float py = (p.y - cy) / hh;
                float k0 = Length(px, py);
                float k1 = Length(px / hw, py / hh);
                // At the centre both k0 and k1 approach zero, so the division is replaced by the
                // shorter half axis.
                if (k1 < 1e-6f) {
                    return -std::min(hw, hh);
                }
                // k0 is 1 on the outline, and k1 brings the difference back to pixels. With half
                // axes 20 and 10, a point 25 to the right of the centre has k0 = 1.25 and k1 =
                // 0.0625, which gives 5.
                return k0 * (k0 - 1.0f) / k1;
            }
            case Kind::Polygon: {
                float d = 1e30f;
                bool inside = false;
                size_t n = points.size();
                // j trails i and starts at the last point, so the outline closes without repeating
                // its first point.
                for (size_t i = 0, j = n - 1; i < n; j = i++) {
                    Vec2 a = points[i];
                    Vec2 b = points[j];
                    d = std::min(d, SegmentDistance(p, a, b));
                    // Each edge crossed to the right of p flips the state, so an odd number of
                    // crossings means inside. The first test also skips horizontal edges, which
                    // would divide by zero in the second.
                    if ((a.y > p.y) != (b.y > p.y) &&
                        p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                        inside = !inside;
                    }
                }
                return inside ? -d : d;
            }
            case Kind::Line: {
                float d = 1e30f;
                for (size_t i = 1; i < points.size(); ++i) {
                    d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
                }
                // With two points the closing segment would only retrace the first one.
                if (shape->closed && points.size() > 2) {
                    d = std::min(d, SegmentDistance(p, points.back(), points.front()));
                }
                // Taking off half the width turns the bare path into a stroke with round ends and
                // joints.
                return d - shape->lineWidth * 0.5f;
            }
            case Kind::Stack:
                break;
        }
        // A huge distance gives no coverage.
        return 1e30f;
    }

    Color PaintAt(Vec2 p) const {
        const auto& paint = shape->fill;
        // A single colour needs no position, and even spacing below would divide by n - 1 = 0.
        if (paint.colors.size() == 1) {
            return paint.colors[0];
        }
        // The position is relative to the body, so the whole gradient shows even when a shadow has
        // shrunk it.
        float t = paint.horizontal ? (p.x - x0) / std::max(x1 - x0, 1e-3f)
                                   : (p.y - y0) / std::max(y1 - y0, 1e-3f);
        t = std::clamp(t, 0.0f, 1.0f);
        size_t n = paint.colors.size();
        auto stop = [&](size_t i) {
            return paint.stops.empty() ? static_cast<float>(i) / static_cast<float>(n - 1)
                                       : paint.stops[i];
        };
        // Finds the upper colour of the span that holds t. Three even colours have stops 0, 0.5
        // and 1, so t = 0.75 ends at i = 2 and mixes colours 1 and 2 half and half.
        size_t i = 1;
        while (i < n - 1 && t > stop(i)) {
            ++i;
        }
        float s0 = stop(i - 1);
        float s1 = stop(i);
        // Two equal stops select the upper colour instead of dividing by zero. The clamp holds the
        // end colours before the first stop and after the last.
        float f = s1 > s0 ? std::clamp((t - s0) / (s1 - s0), 0.0f, 1.0f) : 1.0f;
        Color a = paint.colors[i - 1];
        Color b = paint.colors[i];
        auto mix = [f](uint8_t u, uint8_t v) {
            return static_cast<uint8_t>(
                std::lround(static_cast<float>(u) + (static_cast<float>(v) - u) * f));
        };
        return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
    }
};

// ox and oy are the origin of the enclosing stack, or 0 at the top.
void Draw(Canvas& canvas, const Shape& s, float ox, float oy) {
    float bx = ox + s.x;
    float by = oy + s.y;
    if (s.kind == Kind::Stack) {
        // Layers are drawn in list order, so later ones cover earlier ones. Of the stack itself
        // only the position matters here.
        for (const Shape& layer : s.layers) {
            Draw(canvas, layer, bx, by);
        }
        return;
    }
    Body body{&s, bx, by, bx + s.w, by + s.h, {}};
    if (s.shadow.enabled) {
        float blur = s.shadow.blur;
        // Shrinks the body so that the shadow fits in the shape's box. Blur 8 with offset (0, 4)
        // takes 8 from the left and right, 4 from the top and 12 from the bottom.
        body.x0 += std::max(0.0f, blur - s.shadow.offset.x);
        body.x1 -= std::max(0.0f, blur + s.shadow.offset.x);
        body.y0 += std::max(0.0f, blur - s.shadow.offset.y);
        body.y1 -= std::max(0.0f, blur + s.shadow.offset.y);
        // When less than a pixel would remain, the body takes the full box again and the shadow is
        // cut off at its edges.
        if (body.x1 - body.x0 < 1 || body.y1 - body.y0 < 1) {
            body = Body{&s, bx, by, bx + s.w, by + s.h, {}};
        }
    }
    // Points are given in the w×h box; map them into the body.
    float kx = (body.x1 - body.x0) / s.w;
    float ky = (body.y1 - body.y0) / s.h;
    // In a box 100 wide whose body is 84 wide, a point at x = 50 lands 42 from the body's left
    // edge.
    for (Vec2 p : s.points) {
        body.points.push_back({body.x0 + p.x * kx, body.y0 + p.y * ky});
    }

    // Only pixels within both the shape's box and the canvas are visited. Rounding outwards keeps
    // edge pixels that are partly covered.
    int xStart = std::max(0, static_cast<int>(std::floor(bx)));
    int yStart = std::max(0, static_cast<int>(std::floor(by)));
    int xEnd = std::min(canvas.w, static_cast<int>(std::ceil(bx + s.w)));
    int yEnd = std::min(canvas.h, static_cast<int>(std::ceil(by + s.h)));
    for (int y = yStart; y < yEnd; ++y) {
        for (int x = xStart; x < xEnd; ++x) {
            // Distances are taken at the pixel's centre.
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (s.shadow.enabled) {
                // Sampling at p minus the offset moves the shadow by plus the offset. It is
                // blended before the fill and so lies beneath it.
                float sd = body.Distance(p - s.shadow.offset);
                // Fades across the blur width, centred on the outline, and is then smoothed. With
                // blur 8, a pixel 2 outside gets 0.25, which the next line turns into about 0.16.
                float k = std::clamp(0.5f - sd / s.shadow.blur, 0.0f, 1.0f);
                k = k * k * (3.0f - 2.0f * k);
                if (k > 0) {
                    canvas.Over(x, y, Premultiplied(s.shadow.color, k));
                }
            }
            float d = body.Distance(p);
            float outer = Coverage(d);
            if (outer <= 0) {
                continue;
            }
            if (s.thickness > 0) {
                // Removes what lies deeper than the thickness, which leaves a ring along the
                // inside of the outline.
                outer = std::max(0.0f, outer - Coverage(d + s.thickness));
            }
            Rgba fill;
            if (s.borderWidth > 0) {
                // The border lies inside the outline. At width 2, a pixel 1 deep has outer 1 and
                // inner 0, so it is all border. The minimum keeps the border's share from going
                // negative when a thickness has hollowed out the shape.
                float inner = std::min(outer, Coverage(d + s.borderWidth));
                Rgba f = Premultiplied(body.PaintAt(p), inner);
                Rgba b = Premultiplied(s.borderColor, outer - inner);
                // The two shares add up to outer, so they are summed; blending one over the other
                // would let the background show through along the seam.
                fill = {f.r + b.r, f.g + b.g, f.b + b.b, f.a + b.a};
            } else {
                fill = Premultiplied(body.PaintAt(p), outer);
            }
            if (fill.a > 0) {
                canvas.Over(x, y, fill);
            }
        }
    }
}

}  // namespace

bool ShapeRasterizer::LoadFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = BoundedRead::File(file, BoundedRead::Kind::Config, error);
    if (!text) {
        Log::Error(kTag, file.string() + ": " + error);
        return false;
    }
    return LoadJson(*text, file.string());
}

// Returns false only when the text as a whole is not a JSON object. Bad entries are logged and
// skipped with the result still true, and shapes from earlier loads stay.
bool ShapeRasterizer::LoadJson(std::string_view text, std::string_view source) {
    std::string error;
    std::optional<json> root = JsonFile::Parse(text, error);
    if (!root || !root->is_object()) {
        Log::Error(kTag, std::string(source) + ": not a JSON object of shapes" +
                             (root ? "" : " (" + error + ")"));
        return false;
    }
    for (const auto& [name, entry] : root->items()) {
        // Names that start with an underscore are left out without a message.
        if (name.empty() || name.front() == '_') {
            continue;
        }
        try {
            Shape shape = ParseShape(entry, nullptr, 0);
            // Reached only after a complete parse, so a bad entry does not replace an earlier
            // shape of the same name.
            shapes_.insert_or_assign(name, std::move(shape));
        } catch (const ParseError& e) {
            Log::Error(kTag, std::string(source) + ": entry \"" + name + "\": " + e.message);
        } catch (const json::exception& e) {
            Log::Error(kTag, std::string(source) + ": entry \"" + name + "\": " + e.what());
        }
    }
    return true;
}

// The result points into this object's own storage; null means the name is unknown.
const ShapeRasterizer::Shape* ShapeRasterizer::Find(std::string_view name) const {
    auto it = shapes_.find(name);
    return it == shapes_.end() ? nullptr : &it->second;
}

std::vector<std::string> ShapeRasterizer::Names() const {
    std::vector<std::string> names;
    names.reserve(shapes_.size());
    for (const auto& [name, shape] : shapes_) {
        names.push_back(name);
    }
    return names;
}

SDL_Surface* ShapeRasterizer::Rasterize(std::string_view name) const {
    const Shape* shape = Find(name);
    return shape ? Rasterize(*shape) : nullptr;
}

// The caller owns the returned surface and must free it; null means that SDL could not create it.
SDL_Surface* ShapeRasterizer::Rasterize(const Shape& shape) {
    // A shape passed in directly may not have gone through the parser's size check.
    int w = std::clamp(static_cast<int>(std::lround(shape.w)), 1, kMaxSide);
    int h = std::clamp(static_cast<int>(std::lround(shape.h)), 1, kMaxSide);
    Canvas canvas{w, h, std::vector<Rgba>(static_cast<size_t>(w) * static_cast<size_t>(h))};
    // Works on a copy with its position cleared, so the picture always starts at the shape's own
    // corner.
    Shape top = shape;
    top.x = 0;
    top.y = 0;
    Draw(canvas, top, 0, 0);

    // This format stores the bytes as R, G, B, A on every platform, which the writes below rely
    // on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    auto toByte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < h; ++y) {
        // Rows may be padded, so each start is computed from the pitch rather than from the width.
        auto* row =
            static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const Rgba& c =
                canvas.px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            uint8_t* out = row + static_cast<ptrdiff_t>(x) * 4;
            // Empty pixels would divide by zero below.
            if (c.a <= 0.0f) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            // Undoes the premultiplication: red 0.5 at alpha 0.5 is stored as 255 with alpha 128.
            out[0] = toByte(c.r / c.a);
            out[1] = toByte(c.g / c.a);
            out[2] = toByte(c.b / c.a);
            out[3] = toByte(c.a);
        }
    }
    return surface;
}

}  // namespace manna
