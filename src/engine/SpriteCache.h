#pragma once

#include <SDL.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/ShapeRasterizer.h"

namespace manna {

struct Sprite {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    bool opaque = false;    // every pixel fully opaque: what it covers cannot be seen
    bool scaled = false;    // decoded from a file and kept at the cache's scale
    float texScale = 1.0f;  // texture pixels per picture pixel
};

// A sprite as a node shows it: `shown` is the size it is drawn at on the canvas, {0, 0} for
// its own size.
struct SpriteUse {
    std::string name;
    Vec2 shown;
};

// Textures by sprite name, loaded at first use and kept. "shape:<name>" is a procedural shape
// of spritesDir/shapes.json; any other name is an image file (PNG, JPEG, SVG) relative to
// spritesDir, refused when it would leave that directory. An SVG is taken from its raster in
// rasterDir (<name>.jpg or <name>.png, rendered by the build) when that is at least as new. A
// sprite that cannot be loaded is logged once and reads as null from then on.
class SpriteCache {
public:
    SpriteCache(SDL_Renderer* renderer, std::filesystem::path spritesDir,
                std::filesystem::path rasterDir = {});
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Output pixels per canvas pixel. A picture decoded from a file is kept with as many
    // pixels as the output shows of it where it is shown (at most its own, in steps of 1/8
    // rounded up), so a small window holds small textures; its size (Sprite::w and h,
    // NativeSize) stays the picture's. A new step frees the pictures kept at the old one,
    // which load again at their next use.
    void SetScale(float scale);
    float Scale() const { return scale_; }

    // Starts decoding these pictures on a thread of their own, before the renderer exists:
    // the pictures of a first screen decode while the window and the renderer start. They are
    // taken when first loaded; DropAhead frees those never asked for. Once only; it and
    // SetRenderer are all that may be called while the engine starts on another thread.
    void DecodeAhead(std::vector<std::string> names);
    void DropAhead();
    // The renderer the textures are made for (none until the engine has one).
    void SetRenderer(SDL_Renderer* renderer);

    // Null for an empty, missing or broken sprite. Shown larger than its texture holds (by
    // a step or more), a picture is decoded again with more pixels.
    const Sprite* Get(const std::string& name, Vec2 shown = {});
    // Pixel size of the picture, {0, 0} when it cannot be loaded.
    Vec2 NativeSize(const std::string& name);
    void Preload(const std::vector<std::string>& names);
    // Loads the names not loaded yet in one go, decoding or drawing their pictures on several
    // threads: a frame that shows many new pictures (the first one above all) waits for the
    // slowest of them rather than for their sum. Textures are made on the calling thread.
    void LoadTogether(const std::vector<SpriteUse>& uses);
    // Decodes a picture held in memory (PNG or JPEG) as the sprite `name`, replacing one of that
    // name: for pictures that are not files of the sprites directory (downloaded content).
    // False with `error` set when it cannot be decoded or made a texture.
    bool AddDecoded(const std::string& name, std::string_view bytes, std::string& error);
    // Keeps a texture of `surface` (still the caller's) under `name`, replacing what was kept
    // there: pictures the game decodes itself, such as downloaded banners, which live outside
    // spritesDir. False (logged) when no texture can be made. Clear forgets them too.
    bool Put(const std::string& name, SDL_Surface* surface);
    // Queues names to load later, a few at a time (LoadQueued), so the pictures a screen is
    // about to show decode while another one animates. Names already loaded or queued are
    // left out; a name asked for with Get before its turn loads then.
    void QueuePreload(const std::vector<std::string>& names);
    // Loads the next `count` queued names that are not loaded yet; returns how many are left.
    size_t LoadQueued(size_t count);
    size_t QueuedCount() const { return queue_.size(); }
    // The file a sprite is drawn from: the build's raster of an SVG when that is current and the
    // sprites directory's own, else the sprite's own file; none for shapes, names outside the
    // directory and missing files.
    std::optional<std::filesystem::path> SourceFile(const std::string& name) const;
    // Whether name has been loaded (or tried) and is kept.
    bool Loaded(const std::string& name) const { return sprites_.contains(name); }
    // Frees every texture; names load again on their next use (failures are logged anew).
    void Clear();
    // Frees the textures of these names (and drops them from the queue); each loads again on
    // its next use.
    void Release(const std::vector<std::string>& names);

    const ShapeRasterizer& Shapes() const { return shapes_; }
    const std::filesystem::path& Directory() const { return dir_; }
    size_t LoadedCount() const { return sprites_.size(); }

    static constexpr const char* kShapePrefix = "shape:";
    // "<sprite>@<N>" names <sprite> scaled down, keeping its proportions, to fit N × N pixels
    // (N from 1 to 9999): a thumbnail that keeps a small texture where a large picture is
    // shown small. A sprite that fits already is kept at its size.
    static constexpr char kFitMark = '@';
    // The sprite name and the fit of a "<sprite>@<N>" name; {name, 0} for any other name.
    static std::pair<std::string, int> SplitFit(const std::string& name);
    // In the raster directory: the sprites directory its rasters were rendered from.
    static constexpr const char* kRasterSourceFile = "source.txt";

private:
    Sprite Load(const std::string& name, Vec2 shown);
    // The surface of a sprite name, fit and scale applied; null with `error` set. Safe to run
    // on several threads at once.
    struct Decoded {
        SDL_Surface* surface = nullptr;  // at the cache's scale
        int w = 0;                       // the picture's size
        int h = 0;
        float texScale = 1.0f;
        std::string error;
    };
    Decoded Decode(const std::string& name, Vec2 shown) const;
    // The whole picture, fit applied but not scaled.
    Decoded DecodeWhole(const std::string& name) const;
    // What DecodeAhead decoded of name, waiting for it; none when it was not asked for.
    std::optional<Decoded> TakeAhead(const std::string& name) const;
    // The texture scale a picture of w × h shown at `shown` needs.
    float TextureScale(float w, float h, Vec2 shown) const;
    // The sprite of a decoded picture, whose surface it frees; a failure is logged.
    Sprite Finish(const std::string& name, Decoded decoded) const;
    // The texture of a decoded surface (freed by the caller); null with `error` set.
    Sprite MakeSprite(SDL_Surface* surface, std::string& error) const;
    // Keeps sprite under name, freeing the texture kept there before.
    void Keep(const std::string& name, const Sprite& sprite);
    SDL_Surface* LoadSurface(const std::string& name, std::string& error) const;
    // The build's raster of an SVG sprite; null when there is none or it is older.
    SDL_Surface* LoadRaster(const std::string& name, const std::filesystem::path& source) const;
    // The build's raster of an SVG sprite when it is current and the sprites directory's own.
    std::optional<std::filesystem::path> RasterOf(const std::string& name,
                                                  const std::filesystem::path& source) const;
    // The pixel size of a sprite drawn from a PNG or JPEG (its own or the build's), read from
    // the file's header without decoding; none for shapes, other pictures and unreadable
    // headers.
    std::optional<Vec2> HeaderSize(const std::string& name) const;

    struct Ahead {
        std::vector<std::string> names;
        std::vector<Decoded> decoded;  // in the order of names, filled by the worker
        std::thread worker;
        std::mutex mutex;  // the decoding threads take from it one at a time
    };

    SDL_Renderer* renderer_;
    std::unique_ptr<Ahead> ahead_;
    float scale_ = 1.0f;
    std::filesystem::path dir_;
    std::filesystem::path rasterDir_;
    ShapeRasterizer shapes_;
    std::unordered_map<std::string, Sprite> sprites_;  // a failure is kept with a null texture
    std::deque<std::string> queue_;                    // to preload, oldest first
};

}  // namespace manna
