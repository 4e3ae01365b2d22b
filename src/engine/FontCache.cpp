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

TTF_Font* FontCache::Get(std::string_view family, int px, bool bold) {
    px = std::clamp(px, 1, kMaxPixels);
    auto key = std::make_tuple(std::string(family), px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second;
    }
    std::string file = FileName(family, bold);
    if (file.empty()) {
        if (unknownFamilies_.insert(std::string(family)).second) {
            Log::Warn("FontCache:Open",
                      "unknown font family \"" + std::string(family) + "\", using sans");
        }
        file = FileName("sans", bold);
    }
    std::string path = (dir_ / file).string();
    TTF_Font* font = nullptr;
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

}  // namespace manna
