/*
 * Turns JSON layout descriptions into trees of nodes in two passes. Compile first checks the
 * parsed text and stores it as a tree of NodeDesc, which the loader caches under the layout's
 * name. LayoutBuilder then walks that tree, fetches the templates it refers to through the same
 * cache, and stacks their settings under those of the node that uses them. Game components come
 * from a table shared by all loaders, and a component must be registered before a layout naming it
 * is compiled. The first problem ends either pass, and its message travels up in an error string.
 */
#include "engine/LayoutLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/ColorHex.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/JsonFile.h"
#include "platform/SafePath.h"

namespace manna {

LayoutLoader* LayoutLoader::instance = nullptr;

namespace {

using json = nlohmann::json;

// The root of a file has depth 0, so depth 64 is still accepted and 65 is refused. This bounds the
// recursion of Compile.
constexpr int kMaxDepth = 64;          // nesting of children within one file
constexpr int kMaxTemplateDepth = 16;  // templates instantiated inside templates

// The text with control characters written as escapes (a newline as \n), so that a message
// naming what a file holds stays one line.
std::string OneLine(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Plain char may be signed, and then UTF-8 bytes from 0x80 up would be negative and pass
        // the test below 0x20. The cast keeps them out of the escape branch, so text beyond ASCII
        // is copied unchanged.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Two hex digits, the high half first: byte 0x1B gives 1 and 11, written as \x1B.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

// Reports the first problem found while checking a layout. Without an error string (when
// building from a description that was already checked) it only returns false.
struct Checker {
    // The pointers are borrowed and must outlive the checker. layout and path are read only when
    // there is an empty error string to fill, so a default-made checker with all of them null can
    // be used.
    const std::string* layout = nullptr;
    const std::string* path = nullptr;
    const char* block = nullptr;
    std::string* error = nullptr;

    // Returns false in every case, so that a check can end with "return c.Fail(...)". An error
    // string that already holds text is left alone, which lets the innermost message survive while
    // callers unwind. A full message reads like: layout 'Shop': key 'fill' must be a number, not
    // string in 'image' at Shop/Bar.
    bool Fail(const std::string& what) const {
        if (error && error->empty()) {
            *error = "layout '" + *layout + "': " + what;
            if (block) {
                *error += std::string(" in '") + block + "'";
            }
            *error += " at " + *path;
            *error = OneLine(*error);
        }
        return false;
    }
    bool WrongType(std::string_view key, const char* expected, const json& v) const {
        return Fail("key '" + std::string(key) + "' must be " + expected + ", not " +
                    std::string(v.type_name()));
    }
};

// --- value readers: one overload per field type ---------------------------------------

bool Read(const json& v, std::string_view key, float& out, const Checker& c) {
    if (!v.is_number()) {
        return c.WrongType(key, "a number", v);
    }
    out = v.get<float>();
    return true;
}

bool Read(const json& v, std::string_view key, int& out, const Checker& c) {
    if (v.is_number_integer()) {
        out = v.get<int>();
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // A whole number written as a float is accepted, so 3.0 reads as 3 while 3.5 is refused.
        // The bound of 1e9 keeps the cast within int, since casting a double that does not fit is
        // undefined.
        if (std::floor(d) == d && std::fabs(d) < 1e9) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return c.WrongType(key, "an integer", v);
}

// Goes through the int overload and so takes the same spellings. The sign is tested before the
// cast because -1 would turn into the largest size_t.
bool Read(const json& v, std::string_view key, size_t& out, const Checker& c) {
    int i = 0;
    if (!Read(v, key, i, c)) {
        return false;
    }
    if (i < 0) {
        return c.Fail("key '" + std::string(key) + "' must not be negative");
    }
    out = static_cast<size_t>(i);
    return true;
}

bool Read(const json& v, std::string_view key, bool& out, const Checker& c) {
    if (!v.is_boolean()) {
        return c.WrongType(key, "true or false", v);
    }
    out = v.get<bool>();
    return true;
}

bool Read(const json& v, std::string_view key, std::string& out, const Checker& c) {
    if (!v.is_string()) {
        return c.WrongType(key, "a string", v);
    }
    out = v.get_ref<const std::string&>();
    return true;
}

// [x, y], or a single number for both.
bool Read(const json& v, std::string_view key, Vec2& out, const Checker& c) {
    if (v.is_number()) {
        out.x = out.y = v.get<float>();
        return true;
    }
    // The size has to be tested before v[0] and v[1], because indexing a const json array past its
    // end is undefined.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        return c.Fail("key '" + std::string(key) + "' must be [x, y] or a number");
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// "#RRGGBB" or "#RRGGBBAA".
bool Read(const json& v, std::string_view key, Color& out, const Checker& c) {
    auto bad = [&] { return c.Fail("key '" + std::string(key) + "' must be \"#RRGGBB[AA]\""); };
    if (!v.is_string()) {
        return bad();
    }
    auto color = ColorHex::Parse(v.get_ref<const std::string&>());
    if (!color) {
        return bad();
    }
    out = *color;
    return true;
}

// Looks the string up in a small table of names. A value that is no string and a name that is not
// in the table end in the same message, which lists the choices, such as
// horizontal|vertical|radial. out is written only on a match.
template <class E, size_t N>
bool ReadEnum(const json& v, std::string_view key, E& out, const Checker& c,
              const std::array<std::pair<const char*, E>, N>& names) {
    if (v.is_string()) {
        for (const auto& [name, value] : names) {
            if (v.get_ref<const std::string&>() == name) {
                out = value;
                return true;
            }
        }
    }
    std::string choices;
    for (const auto& entry : names) {
        choices += choices.empty() ? "" : "|";
        choices += entry.first;
    }
    return c.Fail("key '" + std::string(key) + "' must be one of " + choices);
}

bool Read(const json& v, std::string_view key, FillMethod& out, const Checker& c) {
    static constexpr std::array<std::pair<const char*, FillMethod>, 3> kNames{{
        {"horizontal", FillMethod::Horizontal},
        {"vertical", FillMethod::Vertical},
        {"radial", FillMethod::Radial},
    }};
    return ReadEnum(v, key, out, c, kNames);
}

bool Read(const json& v, std::string_view key, HAlign& out, const Checker& c) {
    static constexpr std::array<std::pair<const char*, HAlign>, 3> kNames{{
        {"left", HAlign::Left},
        {"center", HAlign::Center},
        {"right", HAlign::Right},
    }};
    return ReadEnum(v, key, out, c, kNames);
}

bool Read(const json& v, std::string_view key, VAlign& out, const Checker& c) {
    static constexpr std::array<std::pair<const char*, VAlign>, 3> kNames{{
        {"top", VAlign::Top},
        {"middle", VAlign::Middle},
        {"bottom", VAlign::Bottom},
    }};
    return ReadEnum(v, key, out, c, kNames);
}

// Which edges of the parent the node's x/y are measured from: -1 left/bottom, +1
// right/top, 0 = from the centre.
struct Anchor {
    // AnchoredPosition multiplies by these values as signs, so they have to stay -1, 0 or 1.
    // "top-left" is h = -1 and v = 1.
    int8_t h = 0;
    int8_t v = 0;
};

bool Read(const json& v, std::string_view key, Anchor& out, const Checker& c) {
    static constexpr std::array<std::pair<const char*, Anchor>, 9> kNames{{
        {"center", {0, 0}},
        {"top", {0, 1}},
        {"bottom", {0, -1}},
        {"left", {-1, 0}},
        {"right", {1, 0}},
        {"top-left", {-1, 1}},
        {"top-right", {1, 1}},
        {"bottom-left", {-1, -1}},
        {"bottom-right", {1, -1}},
    }};
    return ReadEnum(v, key, out, c, kNames);
}

// The list is replaced, not extended: when a template and the node using it both give one, the
// node's list is what remains. After a failure out may hold the strings read so far.
bool Read(const json& v, std::string_view key, std::vector<std::string>& out, const Checker& c) {
    if (!v.is_array()) {
        return c.WrongType(key, "an array of strings", v);
    }
    out.clear();
    for (const json& item : v) {
        if (!item.is_string()) {
            return c.Fail("key '" + std::string(key) + "' must hold only strings");
        }
        out.push_back(item.get<std::string>());
    }
    return true;
}

// Replaces the whole list in the same way, so clips of a template and of the node using it are not
// merged by name. A key left out of a clip keeps the AnimationClip default, and an unknown key is
// an error.
bool Read(const json& v, std::string_view key, std::vector<AnimationClip>& out, const Checker& c) {
    if (!v.is_array()) {
        return c.WrongType(key, "an array of clips", v);
    }
    out.clear();
    for (const json& item : v) {
        if (!item.is_object()) {
            return c.Fail("key '" + std::string(key) + "' must hold only clip objects");
        }
        AnimationClip clip;
        for (const auto& [k, value] : item.items()) {
            bool ok;
            if (k == "name") {
                ok = Read(value, k, clip.name, c);
            } else if (k == "duration") {
                ok = Read(value, k, clip.duration, c);
            } else if (k == "loop") {
                ok = Read(value, k, clip.loop, c);
            } else if (k == "frames") {
                ok = Read(value, k, clip.frames, c);
            } else {
                ok = c.Fail("unknown key '" + k + "' in a clip");
            }
            if (!ok) {
                return false;
            }
        }
        out.push_back(std::move(clip));
    }
    return true;
}

// --- component blocks: a table of keys per component -----------------------------------

template <class C>
struct FieldRule {
    const char* key;
    // A plain function pointer, so the reader may not capture anything. It returns false once it
    // has reported a problem through the checker.
    bool (*read)(C&, const json&, const Checker&);
};

// Makes one table row. The type of MEMBER picks the Read overload, so a field of a new type needs
// an overload declared above these tables. KEY and MEMBER are pasted into the lambda instead of
// captured, which is what lets it convert to a function pointer.
#define MANNA_FIELD(C, KEY, MEMBER)                                                                \
    FieldRule<C> {                                                                                 \
        KEY, [](C& comp, const json& v, const Checker& c) { return Read(v, KEY, comp.MEMBER, c); } \
    }

// To accept another key, add a row here; a key without a row is refused by ApplyBlock.
// "nativeSize" has no row because Compile takes it out of the block first.
const std::array kImageFields{
    MANNA_FIELD(Image, "sprite", sprite),
    MANNA_FIELD(Image, "color", color),
    MANNA_FIELD(Image, "fill", fill),
    MANNA_FIELD(Image, "fillMethod", fillMethod),
    MANNA_FIELD(Image, "fillFromEnd", fillFromEnd),
    MANNA_FIELD(Image, "preserveAspect", preserveAspect),
    MANNA_FIELD(Image, "sliceBorder", sliceBorder),
};

// Some JSON keys differ from their members: size sets fontSize, outline sets outlineWidth, align
// sets hAlign and valign sets vAlign. Messages use the JSON key.
const std::array kTextFields{
    MANNA_FIELD(Text, "text", text),
    MANNA_FIELD(Text, "font", font),
    MANNA_FIELD(Text, "size", fontSize),
    MANNA_FIELD(Text, "bold", bold),
    MANNA_FIELD(Text, "color", color),
    MANNA_FIELD(Text, "outline", outlineWidth),
    MANNA_FIELD(Text, "outlineColor", outlineColor),
    MANNA_FIELD(Text, "align", hAlign),
    MANNA_FIELD(Text, "valign", vAlign),
    MANNA_FIELD(Text, "wrap", wrap),
    MANNA_FIELD(Text, "bestFit", bestFit),
    MANNA_FIELD(Text, "lineSpacing", lineSpacing),
    MANNA_FIELD(Text, "richText", richText),
};

const std::array kButtonFields{
    MANNA_FIELD(Button, "interactable", interactable),
    MANNA_FIELD(Button, "pressedScale", pressedScale),
    MANNA_FIELD(Button, "disabledTint", disabledTint),
};

const std::array kScrollFields{
    MANNA_FIELD(ScrollView, "horizontal", horizontal),
    MANNA_FIELD(ScrollView, "vertical", vertical),
    MANNA_FIELD(ScrollView, "clip", clip),
    MANNA_FIELD(ScrollView, "scrolling", scrolling),
    MANNA_FIELD(ScrollView, "contentSize", contentSize),
};

const std::array kInputFields{
    MANNA_FIELD(InputField, "text", text),
    MANNA_FIELD(InputField, "placeholder", placeholder),
    MANNA_FIELD(InputField, "maxLength", maxLength),
};

const std::array kParticleFields{
    MANNA_FIELD(Particles, "sprite", sprite),
    MANNA_FIELD(Particles, "rate", rate),
    MANNA_FIELD(Particles, "burst", burst),
    MANNA_FIELD(Particles, "lifetime", lifetime),
    MANNA_FIELD(Particles, "speed", speed),
    MANNA_FIELD(Particles, "speedJitter", speedJitter),
    MANNA_FIELD(Particles, "direction", direction),
    MANNA_FIELD(Particles, "spread", spread),
    MANNA_FIELD(Particles, "gravity", gravity),
    MANNA_FIELD(Particles, "startSize", startSize),
    MANNA_FIELD(Particles, "endSize", endSize),
    MANNA_FIELD(Particles, "startColor", startColor),
    MANNA_FIELD(Particles, "endColor", endColor),
    MANNA_FIELD(Particles, "loop", loop),
    MANNA_FIELD(Particles, "duration", duration),
    MANNA_FIELD(Particles, "maxParticles", maxParticles),
    MANNA_FIELD(Particles, "playOnStart", playOnStart),
};

const std::array kAnimationFields{
    MANNA_FIELD(AnimationPlayer, "clips", clips),
    MANNA_FIELD(AnimationPlayer, "speed", speed),
};

#undef MANNA_FIELD

// Applies the keys of a component block; the first unknown or mistyped key stops it.
template <class C, size_t N>
bool ApplyBlock(C& comp, const json& block, const std::array<FieldRule<C>, N>& rules,
                const Checker& c) {
    // Keys handled before a bad one have already been written to comp. Compile runs this on a
    // scratch component, so a refused layout changes no node. Keys that the block does not mention
    // are left as they are, which is what makes a later layer override an earlier one key by key.
    for (const auto& [key, value] : block.items()) {
        bool known = false;
        for (const auto& rule : rules) {
            if (key == rule.key) {
                if (!rule.read(comp, value, c)) {
                    return false;
                }
                known = true;
                break;
            }
        }
        if (!known) {
            return c.Fail("unknown key '" + key + "'");
        }
    }
    return true;
}

// The values index both kBlockNames and NodeDesc::blocks, so names and enumerators must keep the
// same order and kBlockCount must stay last. A new block needs an enumerator, a name, a field
// table and a case in ApplyBlock. Build also applies the blocks of a layer in this order.
enum Block { kImage, kText, kButton, kScroll, kInput, kParticles, kAnimation, kBlockCount };
constexpr std::array<const char*, kBlockCount> kBlockNames{
    "image", "text", "button", "scroll", "input", "particles", "animation"};

// Checks (onto a scratch component) or applies one block to the node.
bool ApplyBlock(Block which, Node* node, const json& block, const Checker& c) {
    // With a null node the keys go to a scratch component that is thrown away, which is how
    // Compile checks a block. With a node, GetOrAdd returns the component that an earlier layer
    // may have filled, so both modes run the same readers. Both sides of each conditional are
    // lvalues of one type, so no component is copied.
    switch (which) {
        case kImage: {
            Image scratch;
            return ApplyBlock(node ? node->GetOrAdd<Image>() : scratch, block, kImageFields, c);
        }
        case kText: {
            Text scratch;
            return ApplyBlock(node ? node->GetOrAdd<Text>() : scratch, block, kTextFields, c);
        }
        case kButton: {
            Button scratch;
            return ApplyBlock(node ? node->GetOrAdd<Button>() : scratch, block, kButtonFields, c);
        }
        case kScroll: {
            ScrollView scratch;
            return ApplyBlock(node ? node->GetOrAdd<ScrollView>() : scratch, block, kScrollFields,
                              c);
        }
        case kInput: {
            InputField scratch;
            return ApplyBlock(node ? node->GetOrAdd<InputField>() : scratch, block, kInputFields,
                              c);
        }
        case kParticles: {
            Particles scratch;
            return ApplyBlock(node ? node->GetOrAdd<Particles>() : scratch, block, kParticleFields,
                              c);
        }
        case kAnimation: {
            AnimationPlayer scratch;
            return ApplyBlock(node ? node->GetOrAdd<AnimationPlayer>() : scratch, block,
                              kAnimationFields, c);
        }
        case kBlockCount:
            break;
    }
    return false;
}

// Node properties; unset ones keep what a template (or the Node default) gave.
struct Props {
    std::optional<float> x, y, w, h, rotation, flip, alpha;
    std::optional<Vec2> scale;
    std::optional<bool> active;
    std::optional<int> drawOrder;
    std::optional<Anchor> anchor;
    std::optional<bool> nativeSize;  // image.nativeSize: size the node to its sprite
    std::optional<bool> safeArea;    // false: anchors ignore the bottom inset (subtree too)

    // Values set in o win and unset ones leave this object alone. Build calls it from the
    // innermost template outwards: a template with w 200 and h 80 under a node with w 120 gives w
    // 120 and h 80. A new property must be added here too, or it is lost on the way to the node.
    void MergeFrom(const Props& o) {
        auto take = [](auto& mine, const auto& theirs) {
            if (theirs) {
                mine = theirs;
            }
        };
        take(x, o.x);
        take(y, o.y);
        take(w, o.w);
        take(h, o.h);
        take(rotation, o.rotation);
        take(flip, o.flip);
        take(alpha, o.alpha);
        take(scale, o.scale);
        take(active, o.active);
        take(drawOrder, o.drawOrder);
        take(anchor, o.anchor);
        take(nativeSize, o.nativeSize);
        take(safeArea, o.safeArea);
    }
};

}  // namespace

// A checked node of a layout file. A template reference carries the template's name and
// the overrides to apply over the template's root.
struct NodeDesc {
    std::string path;  // "Root/Child" within its file, for messages
    std::string name;
    // Tells a node without a name from one that is named. Without it, a template reference lacking
    // a name would wipe out the name its template gives.
    bool hasName = false;
    std::string templateName;
    Props props;
    std::array<json, kBlockCount> blocks;  // null when absent
    json components;                       // object of game components, null when absent
    std::vector<NodeDesc> children;
};

// One compiled file. The cache and running builds share it through pointers to const, so it must
// not change once Get has handed it out.
struct LayoutLoader::Layout {
    std::string name;
    NodeDesc root;
};

namespace {

// The table is created on first use, so a registration made while other static objects are being
// initialised still finds it ready. All loaders in the process share it.
std::unordered_map<std::string, LayoutLoader::ComponentFactory>& ComponentFactories() {
    static std::unordered_map<std::string, LayoutLoader::ComponentFactory> factories;
    return factories;
}

// Calls each factory with a null node, which asks it to judge the arguments and attach nothing. A
// factory must therefore test the node before using it, and give its reason in the error string
// when it returns false.
bool CheckComponents(const json& v, const Checker& c) {
    if (!v.is_object()) {
        return c.WrongType("components", "an object", v);
    }
    for (const auto& [name, args] : v.items()) {
        auto it = ComponentFactories().find(name);
        if (it == ComponentFactories().end()) {
            return c.Fail("unknown component '" + name + "'");
        }
        std::string why;
        if (!it->second(nullptr, args, why)) {
            return c.Fail("component '" + name + "': " + why);
        }
    }
    return true;
}

// Sets out only after a successful read, so an optional that holds a value came from a valid key
// in the file.
template <class T>
bool ReadOptional(const json& v, std::string_view key, std::optional<T>& out, const Checker& c) {
    T value{};
    if (!Read(v, key, value, c)) {
        return false;
    }
    out = value;
    return true;
}

// Fills desc from one JSON object and calls itself for the children. Template names are stored but
// not looked up, so an unknown template shows up only in Build. After a false return desc is half
// filled, and ParseLayout drops the entire layout.
bool Compile(const json& obj, const std::string& layoutName, const std::string& parentPath,
             size_t index, int depth, NodeDesc& desc, std::string& error) {
    // Name and template first: they make the path that every later message names.
    Checker c{&layoutName, &parentPath, nullptr, &error};
    if (!obj.is_object()) {
        desc.path = parentPath + "/#" + std::to_string(index);
        c.path = &desc.path;
        return c.Fail("a node must be an object, not " + std::string(obj.type_name()));
    }
    bool isRoot = depth == 0;
    auto nameIt = obj.find("name");
    auto templateIt = obj.find("template");
    std::string label;
    if (nameIt != obj.end() && nameIt->is_string()) {
        desc.name = nameIt->get<std::string>();
        label = desc.name;
    }
    if (templateIt != obj.end() && templateIt->is_string()) {
        desc.templateName = templateIt->get<std::string>();
        if (label.empty()) {
            label = desc.templateName;
        }
    }
    // The label is the name, else the template's name, else the position counted from 0. A third
    // child with neither, under the root of Shop, gets the path Shop/#2.
    if (label.empty()) {
        label = isRoot ? layoutName : "#" + std::to_string(index);
    }
    desc.path = isRoot ? label : parentPath + "/" + label;
    c.path = &desc.path;
    if (depth > kMaxDepth) {
        return c.Fail("children nested deeper than " + std::to_string(kMaxDepth));
    }

    // Wrong types are reported only here, after the path is set, so that these messages can say
    // which node they mean.
    if (nameIt != obj.end() && !nameIt->is_string()) {
        return c.WrongType("name", "a string", *nameIt);
    }
    if (templateIt != obj.end()) {
        if (!templateIt->is_string()) {
            return c.WrongType("template", "a string", *templateIt);
        }
        // An empty templateName is how Build recognises a node without a template. An empty string
        // in the file would be taken for that without a word, so it is refused.
        if (desc.templateName.empty()) {
            return c.Fail("key 'template' must not be empty");
        }
    }
    // A child without a name keeps hasName false. Build then uses the name from its template's
    // root, or an empty string when no layer has one.
    desc.hasName = nameIt != obj.end();
    if (!desc.hasName && isRoot && desc.templateName.empty()) {
        // A layout's root is named after the layout unless it says otherwise.
        desc.name = layoutName;
        desc.hasName = true;
    }

    Props& p = desc.props;
    // nlohmann::json keeps object keys sorted, so with several mistakes in one node the message is
    // about the first bad key in that order, not the first in the file.
    for (const auto& [key, v] : obj.items()) {
        bool ok = true;
        if (key == "name" || key == "template" || key == "comment") {
            continue;
        } else if (key == "x") {
            ok = ReadOptional(v, key, p.x, c);
        } else if (key == "y") {
            ok = ReadOptional(v, key, p.y, c);
        } else if (key == "w") {
            ok = ReadOptional(v, key, p.w, c);
        } else if (key == "h") {
            ok = ReadOptional(v, key, p.h, c);
        } else if (key == "scale") {
            ok = ReadOptional(v, key, p.scale, c);
        } else if (key == "rotation") {
            ok = ReadOptional(v, key, p.rotation, c);
        } else if (key == "flip") {
            ok = ReadOptional(v, key, p.flip, c);
        } else if (key == "alpha") {
            ok = ReadOptional(v, key, p.alpha, c);
        } else if (key == "active") {
            ok = ReadOptional(v, key, p.active, c);
        } else if (key == "drawOrder") {
            ok = ReadOptional(v, key, p.drawOrder, c);
        } else if (key == "anchor") {
            ok = ReadOptional(v, key, p.anchor, c);
        } else if (key == "safeArea") {
            ok = ReadOptional(v, key, p.safeArea, c);
        } else if (key == "components") {
            ok = CheckComponents(v, c);
            desc.components = v;
        } else if (key == "children") {
            if (!v.is_array()) {
                return c.WrongType(key, "an array", v);
            }
            // The vector gets its full size before the loop. Each child compiles straight into its
            // slot while checkers and calls further down hold pointers to the paths in these
            // elements, and growing the vector would move them.
            desc.children.resize(v.size());
            for (size_t i = 0; i < v.size(); ++i) {
                if (!Compile(v[i], layoutName, desc.path, i, depth + 1, desc.children[i], error)) {
                    return false;
                }
            }
        } else {
            bool isBlock = false;
            for (int b = 0; b < kBlockCount; ++b) {
                if (key == kBlockNames[b]) {
                    if (!v.is_object()) {
                        return c.WrongType(key, "an object", v);
                    }
                    // A copy is used so that the block's name appears only in messages about this
                    // block, and not in those for later keys of the node.
                    Checker blockChecker = c;
                    blockChecker.block = kBlockNames[b];
                    // The copy is needed because nativeSize may be erased from it. For
                    // {"nativeSize": true} the stored block ends up as an empty object, which is
                    // not null, so Build still adds an Image to the node.
                    json block = v;
                    if (b == kImage && block.contains("nativeSize")) {
                        // Not a field of Image: the loader sizes the node when building.
                        if (!ReadOptional(block["nativeSize"], "nativeSize", p.nativeSize,
                                          blockChecker)) {
                            return false;
                        }
                        block.erase("nativeSize");
                    }
                    ok = ApplyBlock(static_cast<Block>(b), nullptr, block, blockChecker);
                    desc.blocks[b] = std::move(block);
                    isBlock = true;
                    break;
                }
            }
            if (!isBlock) {
                return c.Fail("unknown key '" + key + "'");
            }
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// One step of the chain of templates being instantiated, to refuse cycles.
struct TemplateFrame {
    // The frames form a linked list from the innermost template out to the layout being built.
    // They live on the stack of Build calls and point to names inside compiled layouts, so a frame
    // must not be kept after its call returns.
    const std::string* name;
    const TemplateFrame* parent;
};

// The descriptions that together make one node: the node as written, then the root of its
// template, then that root's template, ... Later layers are applied first.
struct Layer {
    // Kept beside desc because each layer may come from another file, and messages have to name
    // the file in which the faulty node was written.
    const LayoutLoader::Layout* layout;
    const NodeDesc* desc;
    const TemplateFrame* chain;  // templates open while this layer's children are built
};

// The chain runs from the innermost template outwards, so the names are collected and then written
// in reverse. If A uses B and B uses A again, the text is A -> B -> A.
std::string CycleText(const TemplateFrame* chain, const std::string& repeated) {
    std::vector<const std::string*> names;
    for (const TemplateFrame* f = chain; f; f = f->parent) {
        names.push_back(f->name);
    }
    std::string text;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        text += **it + " -> ";
    }
    return text + repeated;
}

// The rectangle a node is laid out in: its parent's (the canvas for a root).
struct ParentFrame {
    Vec2 size;
    Affine canvas;     // the parent's canvas transform
    float inset = 0;   // how far up from its bottom edge the parent lies in the bottom inset
    bool safe = true;  // false below a node with "safeArea": false
};

// Distance from the parent's edge to the node's matching edge, measured inward. A bottom
// edge is measured from the top of the part that lies in the bottom inset.
Vec2 AnchoredPosition(const Props& p, Vec2 size, Vec2 scale, const ParentFrame& parent) {
    // Positions count from the parent's centre. Without an anchor, or on an axis where the anchor
    // is 0, x and y are used as they stand.
    Vec2 pos{p.x.value_or(0), p.y.value_or(0)};
    if (!p.anchor) {
        return pos;
    }
    // Uses the scaled size, so the visible edge is what gets aligned. fabs keeps the half size
    // positive when a negative scale mirrors the node.
    Vec2 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
    if (p.anchor->h != 0) {
        // With a parent 400 wide, a node 100 wide at scale 1 and x = 10, edge is 200 - 50 - 10 =
        // 140. Anchored left the node sits at -140, so its left edge is at -190, which is 10
        // inside the parent's edge at -200.
        float edge = parent.size.x * 0.5f - half.x - pos.x;
        pos.x = p.anchor->h * edge;
    }
    if (p.anchor->v != 0) {
        float edge = parent.size.y * 0.5f - half.y - pos.y;
        // With a parent 800 high, a node 100 high, y = 20 and an inset of 30, edge is 400 - 50 -
        // 20 - 30 = 300. The node sits at -300 and its bottom edge at -350, which is 20 above the
        // inset. A top anchor skips this step.
        if (p.anchor->v < 0) {
            edge -= parent.inset;
        }
        pos.y = p.anchor->v * edge;
    }
    return pos;
}

// The frame node gives its children: how much of it, in its own units, lies below the canvas
// y safeBottom.
ParentFrame FrameOf(const Node& node, const ParentFrame& parent, bool safe, float safeBottom) {
    ParentFrame frame{node.size, parent.canvas * node.LocalTransform(), 0, safe};
    float scaleY = std::hypot(frame.canvas.c, frame.canvas.d);
    // A node squeezed to almost no height would make the division below blow up, so it gets an
    // inset of 0, as does everything outside the safe area rules.
    if (!safe || scaleY < 1e-6f) {
        return frame;
    }
    float bottom = Node::BoundsOf(frame.canvas, node.size).bottom;
    // Dividing by the scale turns canvas units into the node's own. With safeBottom -600, the
    // node's bottom at -640 and a vertical scale of 2, the inset is 20. A node wholly above the
    // line would give a negative value and gets 0, and one wholly below it gets its full height.
    frame.inset = std::clamp((safeBottom - bottom) / scaleY, 0.0f, node.size.y);
    return frame;
}

}  // namespace

LayoutLoader::LayoutLoader(std::filesystem::path layoutsDir) : dir_(std::move(layoutsDir)) {}

LayoutLoader::~LayoutLoader() = default;

// The next request for a layout reads its file again, and layouts stored by LoadFromString are
// forgotten. A layout still held by a build or a caller stays alive through its shared pointer.
void LayoutLoader::ClearCache() {
    cache_.clear();
}

// The callback is optional, and without one there is no inset. The result is kept between 0 and
// the canvas height whatever the callback returns.
float LayoutLoader::BottomInset() const {
    return bottomInset ? std::clamp(bottomInset(), 0.0f, kCanvasHeight) : 0.0f;
}

// The canvas has its origin in the centre with y pointing up. On a canvas 1000 high with an inset
// of 40 this gives -500 + 40 = -460.
float LayoutLoader::SafeBottom() const {
    return -kCanvasHeight * 0.5f + BottomInset();
}

namespace {

// Parses and compiles without touching the cache, so both the file and the string route share it
// and store the result themselves. Passing depth 0 is what makes Compile treat the object as the
// root.
std::shared_ptr<LayoutLoader::Layout> ParseLayout(const std::string& name, const std::string& text,
                                                  std::string& error) {
    auto layout = std::make_shared<LayoutLoader::Layout>();
    layout->name = name;
    std::string parseError;
    std::optional<json> parsed = JsonFile::Parse(text, parseError);
    if (!parsed) {
        error = "layout '" + name + "': " + parseError;
        return nullptr;
    }
    const json& document = *parsed;
    // Compile refuses other types as well, but its message speaks of a node. This one says that
    // the file as a whole has the wrong shape.
    if (!document.is_object()) {
        error = "layout '" + name + "': the file must hold one JSON object, not " +
                std::string(document.type_name());
        return nullptr;
    }
    if (!Compile(document, name, name, 0, 0, layout->root, error)) {
        return nullptr;
    }
    return layout;
}

}  // namespace

std::shared_ptr<const LayoutLoader::Layout> LayoutLoader::Get(const std::string& name,
                                                              std::string& error, bool* missing) {
    // A cache hit returns before missing is written, so the caller has to give that flag a
    // starting value.
    if (auto it = cache_.find(name); it != cache_.end()) {
        return it->second;
    }
    std::optional<std::filesystem::path> file = FileOf(dir_, name);
    // An invalid name counts as absent, just like a file that does not exist. Build relies on this
    // to report an unknown template in the place that uses it, while a template that exists but is
    // broken reports its own error.
    const bool absent = !file || !FileSystem::Exists(*file);
    if (missing) {
        *missing = absent;
    }
    if (!file) {
        error = "layout '" + name + "': not a valid layout name";
        return nullptr;
    }
    std::string readError;
    std::optional<std::string> text =
        BoundedRead::File(*file, BoundedRead::Kind::Layout, readError);
    if (!text) {
        error = absent ? "layout '" + name + "': cannot read " + file->string()
                       : "layout '" + name + "': " + file->string() + " " + readError;
        return nullptr;
    }
    auto layout = ParseLayout(name, *text, error);
    if (!layout) {
        return nullptr;
    }
    // Only layouts that compiled are stored. A broken file is read again on the next request, so a
    // corrected one is picked up without clearing the cache.
    cache_[name] = layout;
    return layout;
}

// Builds the node of a description (through its template chain: the template's root, its
// template's root, ...) with all its children. Returns false with error set on the first
// problem.
class LayoutBuilder {
public:
    explicit LayoutBuilder(LayoutLoader& loader)
        : loader_(loader), safeBottom_(loader.SafeBottom()) {}

    // Collects the layers of one node, from the node as written down to its innermost template,
    // and applies them in the opposite order so that the outer ones win. It then calls itself for
    // the children. out is set only on success; after a failure the half-built node and its
    // children are destroyed on return.
    bool Build(const LayoutLoader::Layout& layout, const NodeDesc& desc, const ParentFrame& parent,
               const TemplateFrame* chain, std::unique_ptr<Node>& out, std::string& error) {
        // There is one more layer than there are frames, because the first layer is the node
        // itself and opens no template. The layers point into frames, and the recursive calls for
        // children follow those pointers while this call is still running.
        std::array<Layer, kMaxTemplateDepth + 1> layers;
        std::array<TemplateFrame, kMaxTemplateDepth> frames;
        size_t count = 0;
        layers[count++] = {&layout, &desc, chain};
        while (!layers[count - 1].desc->templateName.empty()) {
            const Layer& top = layers[count - 1];
            const std::string& templateName = top.desc->templateName;
            Checker c{&top.layout->name, &top.desc->path, nullptr, &error};
            // The chain holds every template open around this node, including those opened by its
            // ancestors. A child inside template B that uses B again is caught here, which would
            // otherwise recurse without end.
            for (const TemplateFrame* f = top.chain; f; f = f->parent) {
                if (*f->name == templateName) {
                    return c.Fail("template cycle " + CycleText(top.chain, templateName));
                }
            }
            // count includes the node itself, so 16 templates fit and the next is refused before
            // the arrays overflow. Each child starts counting afresh, and for nesting through
            // children the cycle check is what guarantees an end.
            if (count > kMaxTemplateDepth) {
                return c.Fail("templates nested deeper than " + std::to_string(kMaxTemplateDepth));
            }
            std::string templateError;
            bool missing = false;
            auto tl = loader_.Get(templateName, templateError, &missing);
            if (!tl) {
                if (missing) {
                    return c.Fail("unknown template '" + templateName + "'");
                }
                error = templateError;  // the template itself is broken: its own message
                return false;
            }
            held_.push_back(tl);
            frames[count - 1] = {&tl->name, top.chain};
            layers[count] = {tl.get(), &tl->root, &frames[count - 1]};
            ++count;
        }

        const std::string* name = nullptr;
        Props props;
        // i-- > 0 walks an unsigned index down to 0 inclusive. Layer 0, the node as written, comes
        // last, so its properties and name replace those of its templates.
        for (size_t i = count; i-- > 0;) {
            const NodeDesc& d = *layers[i].desc;
            props.MergeFrom(d.props);
            if (d.hasName) {
                name = &d.name;
            }
        }
        auto node = std::make_unique<Node>(name ? *name : std::string{});
        // Has no error string, because Compile already ran the same readers over these blocks.
        // That is also why the result of ApplyBlock is not looked at below.
        const Checker silent;
        for (size_t i = count; i-- > 0;) {
            const auto& blocks = layers[i].desc->blocks;
            for (int b = 0; b < kBlockCount; ++b) {
                if (!blocks[b].is_null()) {
                    ApplyBlock(static_cast<Block>(b), node.get(), blocks[b], silent);
                }
            }
        }
        if (props.w) {
            node->size.x = *props.w;
        }
        if (props.h) {
            node->size.y = *props.h;
        }
        // Has to come after the blocks, since the sprite may come from any layer, and before the
        // position, which depends on the size. A usable native size replaces w and h; if either
        // dimension is not positive, w and h stay in force.
        if (props.nativeSize.value_or(false) && loader_.nativeSize) {
            if (auto* image = node->Get<Image>()) {
                Vec2 native = loader_.nativeSize(image->sprite);
                if (native.x > 0 && native.y > 0) {
                    node->size = native;
                }
            }
        }
        if (props.scale) {
            node->scale = *props.scale;
        }
        // Once an ancestor has switched the safe area off, safe stays false for everything below,
        // even if a descendant sets safeArea to true.
        bool safe = parent.safe && props.safeArea.value_or(true);
        // Clears the inset in a copy, so the node that opts out is itself measured from its
        // parent's real bottom edge, not just its children.
        ParentFrame anchoredIn = parent;
        if (!safe) {
            anchoredIn.inset = 0;
        }
        node->position = AnchoredPosition(props, node->size, node->scale, anchoredIn);
        node->rotation = props.rotation.value_or(0);
        node->flip = props.flip.value_or(0);
        node->alpha = props.alpha.value_or(1);
        node->drawOrder = props.drawOrder.value_or(0);
        node->SetActive(props.active.value_or(true));

        // Reads the node's size and local transform, so those fields must be set by now. Children
        // anchored to this node would otherwise be placed against the wrong rectangle.
        ParentFrame frame = FrameOf(*node, parent, safe, safeBottom_);
        // Children of the innermost template come first and those written on the node itself last.
        // Each is built with the layout and chain of the layer it was written in, so messages name
        // the right file and the cycle check sees only the templates open at that point.
        for (size_t i = count; i-- > 0;) {
            for (const NodeDesc& childDesc : layers[i].desc->children) {
                std::unique_ptr<Node> child;
                if (!Build(*layers[i].layout, childDesc, frame, layers[i].chain, child, error)) {
                    return false;
                }
                node->AddChild(std::move(child));
            }
        }

        // The content node is found by its name, "Content", which is possible only after the
        // children have been added.
        if (auto* scroll = node->Get<ScrollView>()) {
            if (Node* content = node->Child("Content")) {
                scroll->content = content->Handle();
                scroll->SetOffset(scroll->contentOffset);
            }
        }
        if (auto* field = node->Get<InputField>()) {
            field->Refresh();
        }
        // Components come last so that they find the node's fields and children finished. Those of
        // the children are already attached, as each child was built completely before, but this
        // node has no parent yet. Templates go first, and a component named in two layers has its
        // factory called once for each.
        for (size_t i = count; i-- > 0;) {
            const json& components = layers[i].desc->components;
            if (components.is_null()) {
                continue;
            }
            for (const auto& [componentName, args] : components.items()) {
                auto it = ComponentFactories().find(componentName);
                std::string why;
                // A factory that was removed after the layout was compiled is skipped without an
                // error. One that returns false ends the build.
                if (it != ComponentFactories().end() && !it->second(node.get(), args, why)) {
                    Checker c{&layers[i].layout->name, &layers[i].desc->path, nullptr, &error};
                    return c.Fail("component '" + componentName + "': " + why);
                }
            }
        }
        out = std::move(node);
        return true;
    }

private:
    LayoutLoader& loader_;
    float safeBottom_;  // canvas y of the bottom inset's top edge
    // Keeps every template used alive while building, even if the cache drops it.
    std::vector<std::shared_ptr<const LayoutLoader::Layout>> held_;
};

// layout must not be null. Failures, including exceptions thrown by factories, come back as a null
// root with a message, so a caller never receives a partial tree.
LayoutLoader::Result LayoutLoader::Build(const std::shared_ptr<const Layout>& layout) {
    Result result;
    try {
        LayoutBuilder builder(*this);
        // The chain starts with the layout's own name, so a template that leads back to this
        // layout is already recognised as a cycle.
        TemplateFrame top{&layout->name, nullptr};
        ParentFrame canvas{{kCanvasWidth, kCanvasHeight}, {}, BottomInset()};
        if (!builder.Build(*layout, layout->root, canvas, &top, result.root, result.error)) {
            result.root.reset();
        }
    } catch (const std::exception& e) {
        result.root.reset();
        result.error = "layout '" + layout->name + "': " + e.what();
    }
    return result;
}

LayoutLoader::Result LayoutLoader::Load(const std::string& name) {
    Result result;
    try {
        auto layout = Get(name, result.error);
        if (!layout) {
            return result;
        }
        return Build(layout);
    } catch (const std::exception& e) {
        result.error = "layout '" + name + "': " + e.what();
    }
    return result;
}

// The extension is added here, so callers pass the bare name: "Shop" stands for Shop.json. An
// empty result means that the name cannot be used.
std::optional<std::filesystem::path> LayoutLoader::FileOf(const std::filesystem::path& layoutsDir,
                                                          const std::string& name) {
    return SafePath::Resolve(layoutsDir, name + ".json");
}

// Works on the raw JSON, without the cache or Compile. Templates are therefore not followed, and
// sprites that come only from a template are missing from the list. A file that cannot be read or
// parsed, or a node that is not found, gives an empty list.
std::vector<std::string> LayoutLoader::SpritesIn(const std::filesystem::path& layoutsDir,
                                                 const std::string& name, const std::string& node) {
    std::optional<std::filesystem::path> file = FileOf(layoutsDir, name);
    std::string error;
    std::optional<std::string> text =
        file ? BoundedRead::File(*file, BoundedRead::Kind::Layout, error) : std::nullopt;
    std::optional<nlohmann::json> root = text ? JsonFile::Parse(*text, error) : std::nullopt;
    if (!root) {
        return {};
    }
    // The node first (depth first), then the pictures of its active subtree.
    std::vector<const nlohmann::json*> stack{&*root};
    const nlohmann::json* found = nullptr;
    while (!stack.empty() && !found) {
        const nlohmann::json* n = stack.back();
        stack.pop_back();
        if (!n->is_object()) {
            continue;
        }
        // Only an explicit "name" matches, so a root that takes its name from the layout is not
        // found by it. The last child pushed is the first one searched, which means that of two
        // siblings with the same name the later one is taken.
        if (auto named = n->find("name"); named != n->end() && *named == node) {
            found = n;
        } else if (auto children = n->find("children");
                   children != n->end() && children->is_array()) {
            for (const nlohmann::json& child : *children) {
                stack.push_back(&child);
            }
        }
    }
    std::vector<std::string> sprites;
    // Restarts the stack with the found node, or leaves it empty so that the loop is skipped.
    stack.assign(found ? 1 : 0, found);
    while (!stack.empty()) {
        const nlohmann::json* n = stack.back();
        stack.pop_back();
        // An inactive node drops out together with everything below it, because its children are
        // never pushed.
        if (!n->is_object() || n->value("active", true) == false) {
            continue;
        }
        if (auto image = n->find("image"); image != n->end() && image->is_object()) {
            if (auto sprite = image->find("sprite"); sprite != image->end() &&
                                                     sprite->is_string() &&
                                                     !sprite->get<std::string>().empty()) {
                sprites.push_back(sprite->get<std::string>());
            }
        }
        if (auto children = n->find("children"); children != n->end() && children->is_array()) {
            // Pushed in reverse so that they are popped in file order: for children A and B, B
            // goes on first and A is visited first, with its whole subtree before B. A sprite used
            // twice is listed twice.
            for (auto it = children->rbegin(); it != children->rend(); ++it) {
                stack.push_back(&*it);
            }
        }
    }
    return sprites;
}

LayoutLoader::Result LayoutLoader::LoadFromString(const std::string& name,
                                                  const std::string& json) {
    Result result;
    try {
        auto layout = ParseLayout(name, json, result.error);
        if (!layout) {
            return result;
        }
        // Replaces any layout cached under this name, so later loads and templates that refer to
        // the name get this text until the cache is cleared. Text that does not compile leaves the
        // earlier entry in place, whereas a failure in Build comes after the entry is stored.
        cache_[name] = layout;
        return Build(layout);
    } catch (const std::exception& e) {
        result.error = "layout '" + name + "': " + e.what();
    }
    return result;
}

// Registering a name again replaces its factory. Layouts store only component names and arguments,
// so layouts already in the cache use the new factory the next time they are built.
void LayoutLoader::RegisterComponent(const std::string& name, ComponentFactory factory) {
    ComponentFactories()[name] = std::move(factory);
}

void LayoutLoader::ClearComponents() {
    ComponentFactories().clear();
}

// A template is an ordinary layout file, so this is a plain load. There is no referring node here,
// and hence no overrides are laid over the template's root.
LayoutLoader::Result LayoutLoader::Instantiate(const std::string& templateName) {
    return Load(templateName);
}

}  // namespace manna
