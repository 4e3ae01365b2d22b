#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/RichText.h"

namespace manna {

class FontCache;
class Text;

// Lays out a Text (rich runs, word wrap at the box width, "\n" breaks, alignment, line
// spacing, best fit, outline) and renders the whole block into one texture. Blocks are kept
// in a least-recently-used cache keyed by everything that changes the picture, so a screen
// that does not change renders no text at all.
class TextRenderer {
public:
    // A rendered block. Sizes in design pixels unless noted.
    struct Block {
        SDL_Texture* texture = nullptr;
        int pixelW = 0, pixelH = 0;  // texture size in output pixels, outline pad included
        Vec2 size;                   // the laid-out text without the outline pad
        float pad = 0;               // outline pad around the text on every side
        float pixelScale = 1;        // output pixels per design pixel
        float fit = 1;               // best-fit shrink factor that was applied
    };

    TextRenderer(SDL_Renderer* renderer, FontCache& fonts, size_t capacity = 256);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The block of `text` for a box of `box` design pixels drawn at `pixelScale` output
    // pixels per design pixel. Null when there is nothing to draw (empty text, no font).
    const Block* Render(const Text& text, Vec2 box, float pixelScale);

    // Size of the laid-out text in design pixels, wrapped at `width` when the text wraps and
    // width > 0; best fit is not applied. {0, 0} when the font is missing.
    Vec2 Measure(const Text& text, float width);

    // Top-left of the block's texture relative to the box's top-left corner, in design
    // pixels with y down, following the text's alignment.
    static Vec2 Placement(const Text& text, const Block& block, Vec2 box);

    size_t CachedCount() const { return lru_.size(); }
    size_t Capacity() const { return capacity_; }
    // Number of blocks rendered so far (cache misses).
    size_t RenderCount() const { return renders_; }
    void Clear();

private:
    struct Fragment {
        std::string text;
        size_t style;
        TTF_Font* font;
        int x;
        int w;
    };
    struct Line {
        std::vector<Fragment> fragments;
        int width = 0;
        int ascent = 0;
        int height = 0;  // natural height (line skip)
        int x = 0;       // offset inside the block for the alignment
        int y = 0;       // top inside the block
    };
    struct Layout {
        std::vector<RichStyle> styles;
        std::vector<Line> lines;
        int width = 0;
        int height = 0;
    };
    struct Entry {
        std::string key;
        Block block;
    };

    bool LayOut(const Text& text, const std::vector<RichRun>& runs, float pixelScale, float fit,
                float wrapWidth, Layout& out);
    SDL_Texture* Draw(const Text& text, const Layout& layout, int pad, int& w, int& h);
    void MakeKey(const Text& text, Vec2 box, float pixelScale);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    size_t capacity_;
    size_t renders_ = 0;
    std::string key_;       // reused key buffer
    std::list<Entry> lru_;  // most recent first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
    std::unordered_map<std::string, Vec2> measured_;
};

}  // namespace manna
