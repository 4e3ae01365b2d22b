#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/ShapeRasterizer.h"

namespace manna {

struct Sprite {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
};

// Textures by sprite name, loaded at first use and kept. "shape:<name>" is a procedural shape
// of spritesDir/shapes.json; any other name is an image file (PNG, JPEG, SVG) relative to
// spritesDir, refused when it would leave that directory. A sprite that cannot be loaded is
// logged once and reads as null from then on.
class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, std::filesystem::path spritesDir);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Null for an empty, missing or broken sprite.
    const Sprite* Get(const std::string& name);
    // Pixel size of the picture, {0, 0} when it cannot be loaded.
    Vec2 NativeSize(const std::string& name);
    void Preload(const std::vector<std::string>& names);
    // Frees every texture; names load again on their next use (failures are logged anew).
    void Clear();

    const ShapeRasterizer& Shapes() const { return shapes_; }
    const std::filesystem::path& Directory() const { return dir_; }
    size_t LoadedCount() const { return sprites_.size(); }

    static constexpr const char* kShapePrefix = "shape:";

private:
    Sprite Load(const std::string& name);
    SDL_Surface* LoadSurface(const std::string& name, std::string& error);

    SDL_Renderer* renderer_;
    std::filesystem::path dir_;
    ShapeRasterizer shapes_;
    std::unordered_map<std::string, Sprite> sprites_;  // a failure is kept with a null texture
};

}  // namespace manna
