/*
 * Turns label markup into styled runs of text. Parse looks for each '<', asks ReadTag whether a
 * known tag starts there, and keeps the list of open tags from which StyleOf works out the current
 * style. Text between accepted tags goes to Append, which joins it to the previous run when the
 * styles agree. A refused '<' moves the scan on but not the start of the pending text, so it comes
 * out as written.
 */
#include "engine/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/ColorHex.h"

namespace manna {
namespace {

enum class TagKind { Color, Size, Bold };

// The color counts only when kind is Color, and the size only when it is Size.
struct OpenTag {
    TagKind kind;
    Color color;
    int size;
};

// A tag that was recognised at the start of a '<'.
struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    int size = 0;
    size_t length = 0;  // bytes consumed, '<' and '>' included
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts keep std::tolower away from negative char values, for which it is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::optional<Tag> ReadTag(std::string_view s) {
    // s starts with '<'. Tags are short; a '>' far away or a nested '<' means literal text.
    size_t close = s.find('>', 1);
    if (close == std::string_view::npos || close > 64) {
        return std::nullopt;
    }
    std::string_view body = s.substr(1, close - 1);
    // In "1 < 2 <b>x" the first '<' pairs with the '>' of <b>, giving the body " 2 <b". Refusing
    // it lets Parse move on and find <b> itself.
    if (body.find('<') != std::string_view::npos) {
        return std::nullopt;
    }
    Tag tag;
    tag.length = close + 1;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (EqualsIgnoreCase(body, "color")) {
            tag.kind = TagKind::Color;
        } else if (EqualsIgnoreCase(body, "size")) {
            tag.kind = TagKind::Size;
        } else if (EqualsIgnoreCase(body, "b")) {
            tag.kind = TagKind::Bold;
        } else {
            return std::nullopt;
        }
        return tag;
    }
    if (EqualsIgnoreCase(body, "b")) {
        tag.kind = TagKind::Bold;
        return tag;
    }
    size_t eq = body.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view name = body.substr(0, eq);
    std::string_view value = Unquote(body.substr(eq + 1));
    if (EqualsIgnoreCase(name, "color")) {
        auto color = ColorHex::Parse(value);
        if (!color) {
            return std::nullopt;
        }
        tag.kind = TagKind::Color;
        tag.color = *color;
        return tag;
    }
    if (EqualsIgnoreCase(name, "size")) {
        int size = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        // from_chars stops at the first character it cannot use, so end must reach the end of the
        // value: 12px is refused, as are 0 and 513.
        if (ec != std::errc() || end != value.data() + value.size() || size < 1 ||
            size > RichText::kMaxSize) {
            return std::nullopt;
        }
        tag.kind = TagKind::Size;
        tag.size = size;
        return tag;
    }
    return std::nullopt;
}

RichStyle StyleOf(const RichStyle& base, const std::vector<OpenTag>& open) {
    RichStyle style = base;
    // Later tags override earlier ones, and rebuilding from base brings the outer value back: with
    // sizes 40 and 60 open the size is 60, and once the 60 is closed it is 40 again.
    for (const OpenTag& t : open) {
        switch (t.kind) {
            case TagKind::Color:
                style.color = t.color;
                break;
            case TagKind::Size:
                style.size = t.size;
                break;
            case TagKind::Bold:
                style.bold = true;
                break;
        }
    }
    return style;
}

void Append(std::vector<RichRun>& runs, std::string_view text, const RichStyle& style) {
    if (text.empty()) {
        return;
    }
    if (!runs.empty() && runs.back().style == style) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), style});
}

}  // namespace

std::vector<RichRun> RichText::Parse(std::string_view raw, const RichStyle& base) {
    std::vector<RichRun> runs;
    std::vector<OpenTag> open;
    RichStyle style = base;
    size_t literalStart = 0;
    size_t i = 0;
    while (i < raw.size()) {
        size_t lt = raw.find('<', i);
        if (lt == std::string_view::npos) {
            break;
        }
        auto tag = ReadTag(raw.substr(lt));
        if (!tag) {
            i = lt + 1;
            continue;
        }
        if (tag->closing) {
            auto it = std::find_if(open.rbegin(), open.rend(),
                                   [&](const OpenTag& t) { return t.kind == tag->kind; });
            if (it == open.rend()) {
                // Nothing of that kind is open: the closer is literal text.
                i = lt + 1;
                continue;
            }
            // The pending text belongs to the style before this tag, so it is appended before the
            // style is recomputed.
            Append(runs, raw.substr(literalStart, lt - literalStart), style);
            // base() of a reverse iterator points one past its element, hence the std::next. In
            // "<b>a<size=40>b</b>c" this drops the bold entry and keeps the size, so c is 40 and
            // not bold.
            open.erase(std::next(it).base());
        } else {
            Append(runs, raw.substr(literalStart, lt - literalStart), style);
            open.push_back({tag->kind, tag->color, tag->size});
        }
        style = StyleOf(base, open);
        i = lt + tag->length;
        literalStart = i;
    }
    Append(runs, raw.substr(literalStart), style);
    return runs;
}

std::string RichText::StripTags(std::string_view raw) {
    std::string out;
    if (raw.find('<') == std::string_view::npos) {
        out.assign(raw);
        return out;
    }
    for (const RichRun& run : Parse(raw, RichStyle{})) {
        out += run.text;
    }
    return out;
}

}  // namespace manna
