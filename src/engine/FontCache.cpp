/*
 * Opens font files through SDL_ttf and finds a face that can draw a given character. A family,
 * size and weight select a Stack, an ordered list of font files whose first entry is the requested
 * face and whose others are fallbacks. A Stack opens its faces only when a search reaches them,
 * through Open, which shares one font per file and size between stacks. The cache owns the fonts
 * and closes them in its destructor, so faces handed out must not be used after it.
 */
#include "engine/FontCache.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Log.h"

namespace manna {

FontCache::FontCache() : FontCache(DefaultDirectory()) {}

FontCache::FontCache(std::filesystem::path fontDir) : dir_(std::move(fontDir)) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("FontCache:Init", std::string("SDL_ttf: ") + TTF_GetError());
    }
}

FontCache::~FontCache() {
    // Fonts may only be closed while SDL_ttf is running. Null entries stand for files that could
    // not be opened.
    if (TTF_WasInit()) {
        for (auto& [key, font] : fonts_) {
            if (font) {
                TTF_CloseFont(font);
            }
        }
    }
}

std::filesystem::path FontCache::DefaultDirectory() {
    const char* env = std::getenv("MANNA_FONT_DIR");
    if (env && *env) {
        return env;
    }
    return "/usr/share/fonts/truetype/dejavu";
}

std::string FontCache::FileName(std::string_view family, bool bold) {
    std::string base;
    if (family == "sans") {
        base = "DejaVuSans";
    } else if (family == "serif") {
        base = "DejaVuSerif";
    } else if (family == "mono") {
        base = "DejaVuSansMono";
    } else {
        return {};
    }
    return base + (bold ? "-Bold.ttf" : ".ttf");
}

const std::vector<std::string>& FontCache::Families() {
    static const std::vector<std::string> families = {"sans", "serif", "mono"};
    return families;
}

// Maps fullwidth forms to ASCII by a fixed offset: U+FF21 gives 0x20 + 0x21 = 0x41, 'A'. 0 means
// there is no substitute.
char32_t FontCache::CompatibleForm(char32_t cp) {
    if (cp >= 0xFF01 && cp <= 0xFF5E) {
        return cp - 0xFF01 + 0x21;
    }
    switch (cp) {
        case 0x3000:
            return U' ';
        case 0x3001:
            return U',';
        case 0x3002:
            return U'.';
        default:
            return 0;
    }
}

TTF_Font* FontCache::Open(const std::string& file, int px) {
    auto key = std::make_pair(file, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    std::string path = (dir_ / file).string();
    TTF_Font* font = nullptr;
    // Failures are kept by path without the size, so a missing file is tried and logged once, not
    // again for each size.
    if (!failed_.contains(path)) {
        if (!TTF_WasInit()) {
            failed_.insert(path);
            Log::Error("FontCache:Open", path + ": SDL_ttf is not initialised");
        } else {
            font = TTF_OpenFont(path.c_str(), px);
            if (!font) {
                failed_.insert(path);
                Log::Error("FontCache:Open", path + ": " + TTF_GetError());
            }
        }
    }
    fonts_.emplace(std::move(key), font);
    return font;
}

FontCache::Stack& FontCache::StackOf(std::string_view family, int px, bool bold) {
    // Clamped before the key is built, so sizes 0 and 1 share one stack.
    px = std::clamp(px, 1, kMaxPixels);
    auto key = std::make_tuple(std::string(family), px, bold);
    if (auto it = stacks_.find(key); it != stacks_.end()) {
        return it->second;
    }
    std::string own = FileName(family, bold);
    if (own.empty()) {
        if (unknownFamilies_.insert(std::string(family)).second) {
            Log::Warn("FontCache:Open",
                      "unknown font family \"" + std::string(family) + "\", using sans");
        }
        own = FileName("sans", bold);
    }
    Stack stack;
    stack.cache_ = this;
    stack.px_ = px;
    stack.files_.push_back(own);
    // Fallbacks of the requested weight come first. Regular serif gives Serif, Sans, Mono, then
    // the three bold files; the search skips the file already listed.
    for (bool weight : {bold, !bold}) {
        for (const std::string& other : Families()) {
            std::string file = FileName(other, weight);
            if (std::find(stack.files_.begin(), stack.files_.end(), file) == stack.files_.end()) {
                stack.files_.push_back(std::move(file));
            }
        }
    }
    return stacks_.emplace(std::move(key), std::move(stack)).first->second;
}

TTF_Font* FontCache::Get(std::string_view family, int px, bool bold) {
    return StackOf(family, px, bold).Primary();
}

TTF_Font* FontCache::Stack::Face(size_t i) {
    while (faces_.size() <= i && faces_.size() < files_.size()) {
        // A failed face is stored as null, which keeps faces_ and files_ at matching indexes.
        faces_.push_back(cache_->Open(files_[faces_.size()], px_));
    }
    return i < faces_.size() ? faces_[i] : nullptr;
}

TTF_Font* FontCache::Stack::Primary() {
    return Face(0);
}

FontCache::Glyph FontCache::Stack::Find(char32_t cp) {
    // The own face draws nearly every character: asked first, alone.
    for (char32_t wanted : {cp, CompatibleForm(cp)}) {
        if (wanted == 0) {
            continue;
        }
        for (size_t i = 0; i < files_.size(); ++i) {
            TTF_Font* face = Face(i);
            if (face && TTF_GlyphIsProvided32(face, wanted)) {
                return {face, wanted};
            }
        }
    }
    // No face has the character: the first one that opens is returned with the original code
    // point.
    for (size_t i = 0; i < files_.size(); ++i) {
        if (TTF_Font* face = Face(i)) {
            return {face, cp};
        }
    }
    return {nullptr, cp};
}

bool FontCache::Stack::Covers(char32_t cp) {
    Glyph glyph = Find(cp);
    // Checked again because Find also returns a face for characters that none provides.
    return glyph.face && TTF_GlyphIsProvided32(glyph.face, glyph.codepoint);
}

}  // namespace manna
