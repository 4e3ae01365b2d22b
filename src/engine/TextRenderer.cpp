/*
 * Turns a label's text into one cached texture, in two steps: its runs are laid out into lines of
 * fragments measured in output pixels, then the fragments are rasterised onto a surface that
 * becomes the texture. Render looks a label up by a byte key of what affects its picture, and on a
 * miss lays it out, shrinking it for best fit, draws it and evicts the least recently used entry
 * when full. Measure shares the key builder and the layout step but keeps only sizes, so it needs
 * no renderer. Placement then positions a finished block in the node's box.
 */
#include "engine/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/FontCache.h"
#include "engine/Text.h"
#include "engine/Utf8.h"
#include "platform/Log.h"

namespace manna {
namespace {

// Longest side of a text texture in pixels, outline padding included; Draw logs and refuses
// anything larger.
constexpr int kMaxTexture = 4096;
// When this many sizes are kept, Measure drops them all at once rather than tracking their age.
constexpr size_t kMaxMeasured = 1024;

// An empty string or a failed measurement counts as zero width, so layout goes on without an error
// path.
int MeasureWidth(TTF_Font* font, const std::string& text) {
    int w = 0;
    int h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

// The font is borrowed from the font stack, so nothing here closes it.
struct Segment {
    std::string text;
    TTF_Font* font;
};

// Splits text into runs of the faces that draw its characters (a character the family's own
// face lacks comes from a fallback face), into `out`.
void Shape(FontCache::Stack& stack, std::string_view text, std::vector<Segment>& out) {
    // Callers pass the same vector again and again, so leftovers of the previous piece have to go
    // first.
    out.clear();
    size_t at = 0;
    while (at < text.size()) {
        size_t start = at;
        char32_t cp = Utf8::Next(text, at);
        FontCache::Glyph glyph = stack.Find(cp);
        if (out.empty() || out.back().font != glyph.face) {
            out.push_back({{}, glyph.face});
        }
        // Original bytes are copied only when the face draws that very character. A substituted
        // character, or bytes that decoded to the replacement character, is encoded afresh, so the
        // segment holds what the face will really draw.
        if (glyph.codepoint == cp && cp != Utf8::kReplacement) {
            out.back().text.append(text.substr(start, at - start));
        } else {
            Utf8::Append(out.back().text, glyph.codepoint);
        }
    }
}

void TrimTrailingSpaces(std::string& s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
}

// Appends the raw object bytes, which suits plain values without padding; padding bytes could make
// equal values give different keys.
template <class T>
void AppendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// Straight-alpha "over" of an RGBA32 text surface onto an RGBA32 surface.
void Composite(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, uint8_t alpha) {
    // The conversion fixes the byte order to R, G, B, A, which the indexing below relies on; dst
    // must already have that format. If it fails, this fragment is left out of the picture.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return;
    }
    float k = static_cast<float>(alpha) / 255.0f;
    for (int y = 0; y < rgba->h; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= dst->h) {
            continue;
        }
        // Rows are reached through pitch, since a surface row may be longer than its width times 4
        // bytes.
        auto* s =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        auto* d = static_cast<uint8_t*>(dst->pixels) + static_cast<ptrdiff_t>(ty) * dst->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= dst->w) {
                continue;
            }
            const uint8_t* sp = s + x * 4;
            uint8_t* dp = d + tx * 4;
            float sa = static_cast<float>(sp[3]) / 255.0f * k;
            // Skipping fully transparent source pixels also keeps oa above zero for the division
            // below.
            if (sa <= 0.0f) {
                continue;
            }
            float da = static_cast<float>(dp[3]) / 255.0f;
            // For example, a source value of 200 at alpha 0.5 over 100 at alpha 0.5 gives oa = 0.5
            // + 0.5 * 0.5 = 0.75 and a colour of (100 + 25) / 0.75, rounded to 167.
            float oa = sa + da * (1.0f - sa);
            for (int c = 0; c < 3; ++c) {
                float v = (static_cast<float>(sp[c]) * sa +
                           static_cast<float>(dp[c]) * da * (1.0f - sa)) /
                          oa;
                dp[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
            }
            dp[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
        }
    }
    SDL_FreeSurface(rgba);
}

// The styled runs of a label: its tags parsed, or its whole text in the label's style.
std::vector<RichRun> Runs(const Text& text) {
    RichStyle style{text.color, text.fontSize, text.bold};
    if (!text.richText) {
        if (text.text.empty()) {
            return {};
        }
        return {RichRun{text.text, style}};
    }
    return RichText::Parse(text.text, style);
}

}  // namespace

// The capacity is at least 1 because Render takes lru_.back() once the size reaches it, which
// needs a non-empty list.
TextRenderer::TextRenderer(SDL_Renderer* renderer, FontCache& fonts, size_t capacity)
    : renderer_(renderer), fonts_(fonts), capacity_(std::max<size_t>(capacity, 1)) {
    index_.reserve(capacity_ * 2);
}

// The textures belong to the SDL renderer as well, so this object has to go before that renderer
// is destroyed.
TextRenderer::~TextRenderer() {
    Clear();
}

// Blocks returned by Render are invalid after this. The index goes before the list because its
// keys are views of strings the list entries own.
void TextRenderer::Clear() {
    for (Entry& e : lru_) {
        if (e.block.texture) {
            SDL_DestroyTexture(e.block.texture);
        }
    }
    index_.clear();
    lru_.clear();
    measured_.clear();
}

// Fills `out` with positions in pixels from the block's top left corner. Font sizes are multiplied
// by pixelScale and fit, while wrapWidth is already in pixels, and zero or less turns wrapping
// off. On false a font was missing and `out` is only partly filled, so it must not be drawn.
bool TextRenderer::LayOut(const Text& text, const std::vector<RichRun>& runs, float pixelScale,
                          float fit, float wrapWidth, Layout& out) {
    out = Layout{};
    auto pixels = [&](int size) {
        // Size 32 at scale 1.5 and fit 0.5 becomes 24 pixels; tiny results are raised to 1.
        return std::max(1,
                        static_cast<int>(std::lround(static_cast<float>(size) * pixelScale * fit)));
    };
    RichStyle baseStyle{text.color, text.fontSize, text.bold};
    TTF_Font* baseFont = fonts_.Get(text.font, pixels(baseStyle.size), baseStyle.bold);
    if (!baseFont) {
        return false;
    }
    bool wrap = text.wrap && wrapWidth > 0;
    // The small addition absorbs float error: 299.995 gives 300 rather than 299, while 299.9 still
    // gives 299.
    int maxWidth = wrap ? static_cast<int>(std::floor(wrapWidth + 0.01f)) : 0;

    out.lines.emplace_back();
    // Trailing spaces are trimmed so that centred and right-aligned lines are placed by their
    // visible text. The last fragment may end up empty, which Draw skips.
    auto finishLine = [&]() {
        Line& line = out.lines.back();
        if (!line.fragments.empty()) {
            Fragment& last = line.fragments.back();
            TrimTrailingSpaces(last.text);
            last.w = MeasureWidth(last.font, last.text);
            line.width = last.x + last.w;
        }
    };
    auto lineEnd = [](const Line& line) {
        return line.fragments.empty() ? 0 : line.fragments.back().x + line.fragments.back().w;
    };
    std::vector<Segment> segments;
    // Appends a piece (a word and its trailing spaces) of one style to the current line, a
    // fragment per face that draws it.
    auto append = [&](std::string_view piece, size_t style, FontCache::Stack& stack) {
        Shape(stack, piece, segments);
        for (Segment& segment : segments) {
            Line& line = out.lines.back();
            if (!line.fragments.empty() && line.fragments.back().style == style &&
                line.fragments.back().font == segment.font) {
                // The joined string is measured as a whole, since kerning can make it differ from
                // the sum of its parts.
                Fragment& last = line.fragments.back();
                last.text.append(segment.text);
                last.w = MeasureWidth(last.font, last.text);
            } else {
                // The width is taken before the text is moved into the fragment.
                int w = MeasureWidth(segment.font, segment.text);
                line.fragments.push_back(
                    {std::move(segment.text), style, segment.font, lineEnd(line), w});
            }
        }
    };
    // Width of the current line if `word` (no trailing spaces) were appended.
    auto widthWith = [&](std::string_view word, size_t style, FontCache::Stack& stack) {
        // Shares the `segments` buffer with append, which therefore shapes its piece again instead
        // of reusing this result. The first segment is measured joined to the last fragment when
        // append would merge them, so the test agrees with the width append will produce.
        Shape(stack, word, segments);
        const Line& line = out.lines.back();
        int x = lineEnd(line);
        size_t next = 0;
        if (!segments.empty() && !line.fragments.empty() && line.fragments.back().style == style &&
            line.fragments.back().font == segments[0].font) {
            const Fragment& last = line.fragments.back();
            x = last.x + MeasureWidth(last.font, last.text + segments[0].text);
            next = 1;
        }
        for (; next < segments.size(); ++next) {
            x += MeasureWidth(segments[next].font, segments[next].text);
        }
        return x;
    };

    for (const RichRun& run : runs) {
        // Fragments refer to their style by index. Each run adds its own entry, so fragments of
        // different runs are not merged even when their styles are equal.
        size_t style = out.styles.size();
        out.styles.push_back(run.style);
        FontCache::Stack& font = fonts_.StackOf(text.font, pixels(run.style.size), run.style.bold);
        if (!font.Primary()) {
            return false;
        }
        std::string_view rest = run.text;
        while (!rest.empty()) {
            // A text ending in a line break keeps an empty last line, which takes up the base
            // font's height.
            if (rest.front() == '\n') {
                finishLine();
                out.lines.emplace_back();
                rest.remove_prefix(1);
                continue;
            }
            // In "Hello  world" the first word is "Hello" and its piece is "Hello  ". Only the
            // word is tested against the width, so spaces may overhang the box until finishLine
            // trims them. Leading spaces give an empty word and are appended untested.
            size_t wordEnd = rest.find_first_of(" \n");
            wordEnd = wordEnd == std::string_view::npos ? rest.size() : wordEnd;
            size_t pieceEnd = rest.find_first_not_of(' ', wordEnd);
            pieceEnd = pieceEnd == std::string_view::npos ? rest.size() : pieceEnd;
            std::string_view word = rest.substr(0, wordEnd);
            std::string_view piece = rest.substr(0, pieceEnd);
            rest.remove_prefix(pieceEnd);
            if (!wrap || word.empty()) {
                append(piece, style, font);
                continue;
            }
            if (widthWith(word, style, font) <= maxWidth) {
                append(piece, style, font);
                continue;
            }
            // The word gets a fresh line before it is broken; on a line that is still empty a new
            // one would gain nothing.
            if (!out.lines.back().fragments.empty()) {
                finishLine();
                out.lines.emplace_back();
                if (widthWith(word, style, font) <= maxWidth) {
                    append(piece, style, font);
                    continue;
                }
            }
            // A word wider than the box on its own (an address): break it after the last
            // '/', '?', '&', '=', '-' or '.' that fits, else between code points.
            while (!word.empty()) {
                // Clamped to the end of the word, so a sequence cut short cannot carry the
                // position past it.
                auto step = [&](size_t at) {
                    return std::min(word.size(), at + Utf8::SequenceLength(
                                                          static_cast<unsigned char>(word[at])));
                };
                // Starts with one code point whatever its width, so a box narrower than a
                // character still gets one per line.
                size_t take = step(0);
                while (take < word.size() &&
                       widthWith(word.substr(0, step(take)), style, font) <= maxWidth) {
                    take = step(take);
                }
                // The rest fits, so it is appended with the piece's trailing spaces, and the next
                // word may follow on the same line.
                if (take == word.size()) {
                    append(piece, style, font);
                    break;
                }
                // If "a/bc" is what fits of "a/bcd", the mark is at 1 and take drops to 2: this
                // line gets "a/" and the next one "bcd".
                size_t mark = word.substr(0, take).find_last_of("/?&=-.");
                if (mark != std::string_view::npos && mark + 1 < take) {
                    take = mark + 1;
                }
                append(word.substr(0, take), style, font);
                // Both views lose the same prefix, so `piece` stays the remaining word plus its
                // spaces.
                word.remove_prefix(take);
                piece.remove_prefix(take);
                finishLine();
                out.lines.emplace_back();
            }
        }
    }
    finishLine();

    // Vertical metrics per line and the block size.
    int y = 0;
    // Line spacing scales the advance to the next line but not the last line's height: two lines
    // of 40 pixels at spacing 1.5 start at 0 and 60 and make a block 100 high.
    for (size_t i = 0; i < out.lines.size(); ++i) {
        Line& line = out.lines[i];
        int ascent = 0;
        int height = 0;
        if (line.fragments.empty()) {
            ascent = TTF_FontAscent(baseFont);
            height = TTF_FontLineSkip(baseFont);
        }
        for (const Fragment& f : line.fragments) {
            ascent = std::max(ascent, TTF_FontAscent(f.font));
            height = std::max(height, TTF_FontLineSkip(f.font));
        }
        line.ascent = ascent;
        line.height = height;
        line.y = y;
        out.width = std::max(out.width, line.width);
        if (i + 1 < out.lines.size()) {
            y += static_cast<int>(std::lround(static_cast<float>(height) * text.lineSpacing));
        } else {
            y += height;
        }
    }
    out.height = std::max(y, 0);
    // Lines are aligned within the widest line, not the box; Placement aligns the block as a
    // whole. A 60 pixel line in a 100 pixel block starts at 20 when centred and at 40 when
    // right-aligned.
    for (Line& line : out.lines) {
        switch (text.hAlign) {
            case HAlign::Left:
                line.x = 0;
                break;
            case HAlign::Center:
                line.x = (out.width - line.width) / 2;
                break;
            case HAlign::Right:
                line.x = out.width - line.width;
                break;
        }
    }
    return true;
}

// Sets w and h to the padded size even when it returns null. The caller owns the texture.
SDL_Texture* TextRenderer::Draw(const Text& text, const Layout& layout, int pad, int& w, int& h) {
    w = layout.width + 2 * pad;
    h = layout.height + 2 * pad;
    if (layout.width <= 0 || layout.height <= 0 || !renderer_) {
        return nullptr;
    }
    if (w > kMaxTexture || h > kMaxTexture) {
        Log::Warn("TextRenderer:Render", "text block of " + std::to_string(w) + "x" +
                                             std::to_string(h) + " pixels is too large");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return nullptr;
    }
    // Composite reads the destination's alpha, so the surface must start fully transparent.
    std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * static_cast<size_t>(h));

    // Outlines of all fragments are drawn before any fill, so one fragment's outline cannot cover
    // its neighbour's letters.
    auto pass = [&](bool outline) {
        for (const Line& line : layout.lines) {
            for (const Fragment& f : line.fragments) {
                if (f.text.empty()) {
                    continue;
                }
                const RichStyle& style = layout.styles[f.style];
                Color c = outline ? text.outlineColor : style.color;
                if (outline) {
                    TTF_SetFontOutline(f.font, pad);
                }
                // Glyphs are rendered opaque because Composite applies the colour's alpha; passing
                // it here too would apply it twice.
                SDL_Surface* glyphs =
                    TTF_RenderUTF8_Blended(f.font, f.text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
                if (outline) {
                    // The font is shared through the cache, so an outline left on would affect
                    // later measurements and the fill pass.
                    TTF_SetFontOutline(f.font, 0);
                }
                if (!glyphs) {
                    continue;
                }
                // An outlined glyph surface is larger by pad on each side and is shifted back by
                // as much: with pad 2 and a line at 10, the outline lands at 10 and the fill at
                // 12.
                int x = pad + line.x + f.x - (outline ? pad : 0);
                // The difference in ascents puts faces and sizes on one baseline: a fragment of
                // ascent 20 in a line of ascent 30 is drawn 10 pixels lower.
                int y = pad + line.y + line.ascent - TTF_FontAscent(f.font) - (outline ? pad : 0);
                Composite(surface, glyphs, x, y, c.a);
                SDL_FreeSurface(glyphs);
            }
        }
    };
    if (pad > 0) {
        pass(true);
    }
    pass(false);

    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Builds the key in key_, a buffer that Render and Measure both overwrite. A field that changes
// the picture has to be added here, or labels differing only in it would share a texture. The
// vertical alignment is left out because only Placement uses it. The zero bytes keep the end of
// the text apart from the start of the font name.
void TextRenderer::MakeKey(const Text& text, Vec2 box, float pixelScale) {
    key_.clear();
    key_.append(text.text);
    key_.push_back('\0');
    key_.append(text.font);
    key_.push_back('\0');
    AppendBytes(key_, text.fontSize);
    AppendBytes(key_, text.bold);
    AppendBytes(key_, text.color);
    AppendBytes(key_, text.outlineWidth);
    if (text.outlineWidth > 0) {
        AppendBytes(key_, text.outlineColor);
    }
    AppendBytes(key_, text.hAlign);
    AppendBytes(key_, text.wrap);
    AppendBytes(key_, text.bestFit);
    AppendBytes(key_, text.lineSpacing);
    AppendBytes(key_, text.richText);
    AppendBytes(key_, static_cast<int>(std::lround(pixelScale * 1000.0f)));
    // The box matters only when it decides the line breaks or the best fit.
    int bw = text.wrap || text.bestFit ? static_cast<int>(std::lround(box.x * pixelScale)) : 0;
    int bh = text.bestFit ? static_cast<int>(std::lround(box.y * pixelScale)) : 0;
    AppendBytes(key_, bw);
    AppendBytes(key_, bh);
}

// The returned block belongs to the cache and stays valid until it is evicted or Clear runs. The
// negated comparison also rejects a NaN scale.
const TextRenderer::Block* TextRenderer::Render(const Text& text, Vec2 box, float pixelScale) {
    if (text.text.empty() || !(pixelScale > 0.0f)) {
        return nullptr;
    }
    MakeKey(text, box, pixelScale);
    if (auto it = index_.find(std::string_view(key_)); it != index_.end()) {
        // Splicing moves the entry to the front without copying it, so index_ keeps valid
        // iterators and key views. An entry without a texture is a remembered failure and is not
        // tried again while it is kept.
        lru_.splice(lru_.begin(), lru_, it->second);
        const Block& block = it->second->block;
        return block.texture ? &block : nullptr;
    }

    ++renders_;
    Block block;
    block.pixelScale = pixelScale;
    std::vector<RichRun> runs = Runs(text);
    Layout layout;
    float boxW = box.x * pixelScale;
    float boxH = box.y * pixelScale;
    bool ok = LayOut(text, runs, pixelScale, 1.0f, boxW, layout);
    if (ok && text.bestFit) {
        auto fits = [&](const Layout& l) {
            return static_cast<float>(l.width) <= boxW + 0.5f &&
                   static_cast<float>(l.height) <= boxH + 0.5f;
        };
        if (!fits(layout)) {
            // Largest shrink in [0.5, 1) that fits; 0.5 when nothing does.
            float lo = 0.5f;
            float hi = 1.0f;
            Layout best;
            bool found = LayOut(text, runs, pixelScale, lo, boxW, best) && fits(best);
            if (found) {
                // lo is the largest shrink known to fit and best is its layout. The first trial is
                // 0.75, and six halvings narrow the range from 0.5 to about 0.008.
                for (int i = 0; i < 6; ++i) {
                    float mid = (lo + hi) * 0.5f;
                    Layout trial;
                    if (LayOut(text, runs, pixelScale, mid, boxW, trial) && fits(trial)) {
                        lo = mid;
                        best = std::move(trial);
                    } else {
                        hi = mid;
                    }
                }
            }
            block.fit = lo;
            if (!found) {
                // Nothing fitted, so the text is laid out at half size and may overflow the box.
                ok = LayOut(text, runs, pixelScale, lo, boxW, layout);
            } else {
                layout = std::move(best);
            }
        }
    }
    if (ok) {
        // The outline shrinks with the text but keeps at least one pixel: width 2 at scale 1.5 and
        // fit 0.5 is 1.5, rounded to 2.
        int pad =
            text.outlineWidth > 0
                ? std::max(1, static_cast<int>(std::lround(static_cast<float>(text.outlineWidth) *
                                                           pixelScale * block.fit)))
                : 0;
        block.texture = Draw(text, layout, pad, block.pixelW, block.pixelH);
        // Dividing by pixelScale returns to the units of the box. The size leaves out the outline
        // padding, which pixelW and pixelH include.
        block.size = {static_cast<float>(layout.width) / pixelScale,
                      static_cast<float>(layout.height) / pixelScale};
        block.pad = static_cast<float>(pad) / pixelScale;
    }

    if (lru_.size() >= capacity_) {
        Entry& old = lru_.back();
        // Erased before the entry is popped, because the index key is a view of old.key.
        index_.erase(std::string_view(old.key));
        if (old.block.texture) {
            SDL_DestroyTexture(old.block.texture);
        }
        lru_.pop_back();
    }
    lru_.push_front(Entry{key_, block});
    // The view must be of the entry's own copy of the key, since key_ changes with the next call.
    index_.emplace(std::string_view(lru_.front().key), lru_.begin());
    return block.texture ? &lru_.front().block : nullptr;
}

// Sizes are at scale 1, without best fit or outline padding. A missing font gives {0, 0}, which is
// kept like any other result.
Vec2 TextRenderer::Measure(const Text& text, float width) {
    if (text.text.empty()) {
        return {0, 0};
    }
    MakeKey(text, {width, 0}, 1.0f);
    key_.push_back(static_cast<char>(text.wrap && width > 0));
    // MakeKey rounds the width but wrapping floors it: 199.6 and 200.4 both round to 200 yet wrap
    // at 199 and 200, so the exact value is added.
    AppendBytes(key_, width);
    if (auto it = measured_.find(key_); it != measured_.end()) {
        return it->second;
    }
    std::vector<RichRun> runs = Runs(text);
    Layout layout;
    Vec2 size{0, 0};
    if (LayOut(text, runs, 1.0f, 1.0f, width, layout)) {
        size = {static_cast<float>(layout.width), static_cast<float>(layout.height)};
    }
    if (measured_.size() >= kMaxMeasured) {
        measured_.clear();
    }
    measured_.emplace(key_, size);
    return size;
}

// Returns where the texture's top left corner goes, relative to the box. Text larger than the box
// gets a negative offset when centred and overhangs both sides equally.
Vec2 TextRenderer::Placement(const Text& text, const Block& block, Vec2 box) {
    Vec2 p;
    switch (text.hAlign) {
        case HAlign::Left:
            p.x = 0;
            break;
        case HAlign::Center:
            p.x = (box.x - block.size.x) * 0.5f;
            break;
        case HAlign::Right:
            p.x = box.x - block.size.x;
            break;
    }
    switch (text.vAlign) {
        case VAlign::Top:
            p.y = 0;
            break;
        case VAlign::Middle:
            p.y = (box.y - block.size.y) * 0.5f;
            break;
        case VAlign::Bottom:
            p.y = box.y - block.size.y;
            break;
    }
    // The text is aligned, not its outline: a block 120 wide with pad 2, centred in a box of 200,
    // has its text at 40 and its texture at 38.
    return {p.x - block.pad, p.y - block.pad};
}

}  // namespace manna
