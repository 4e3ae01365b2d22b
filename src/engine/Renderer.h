#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/SpriteCache.h"

namespace manna {

class FontCache;
class Image;
class Node;
class Particles;
class Text;
class TextRenderer;
struct Viewport;

// Draws a scene tree through an SDL renderer: clears to the bar colour, then draws the
// nodes in draw-list order — each node's Image, then its Text, then its Particles — with
// the node's full canvas transform mapped through the viewport. A pressed button squeezes
// its subtree by pressedScale; a button that is not interactable tints its own node's
// visuals. Nodes under a clipping ScrollView are cut to the screen bounds of every clipping
// ancestor, and everything is cut to the canvas so the letterbox bars stay clear.
//
// A frame is first recorded as batches (one per visual) and only then submitted. A frame
// that would draw exactly what the last one drew is not drawn at all. The batches that did
// not change since the last frame, and lie under nothing that did, form the static layer:
// drawn once into a cached texture and reused while they stay as they are, so a frame
// draws the cache plus what moves. Under a shown Node::freezesBelow layer, what changes is not
// drawn again: that part stays as it was, in the cache.
class Renderer {
public:
    struct Stats {
        int images = 0;
        int texts = 0;
        int particles = 0;      // particles drawn
        int culled = 0;         // visuals skipped as entirely off the output or clipped away
        bool drawn = false;     // false: the frame equalled the last one and was skipped
        double pixels = 0;      // pixels written: clear, cache, batches
        double fullPixels = 0;  // what drawing every batch over a clear would write
        int cachedBatches = 0;  // batches taken from the static layer
        bool cacheRebuilt = false;
    };

    Renderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer& texts);
    Renderer(SDL_Renderer* renderer, SpriteCache& sprites, FontCache& fonts, TextRenderer& texts);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame; does not present. Returns false, drawing nothing, when the frame
    // would equal the last one drawn, unless force is set (the target was drawn over).
    bool Render(Node& root, const Viewport& viewport, bool force = false);
    // Whether frames may reuse a cached static layer (on by default where the renderer can
    // draw into textures).
    void SetLayerCache(bool enabled);

    const Stats& LastFrame() const { return stats_; }
    // Whether the output-size texture of the static layer is held (only while it holds some).
    bool HoldsLayer() const { return cache_ != nullptr; }
    Color barColor{0, 0, 0, 255};
    // The pixel format of the output when it is not a window (an offscreen surface).
    Uint32 outputFormat = SDL_PIXELFORMAT_UNKNOWN;

private:
    struct Batch {
        uint64_t key;   // the node and which of its visuals
        uint64_t hash;  // of everything the batch submits
        SDL_Texture* texture;
        int firstVertex, vertexCount, firstIndex, indexCount;
        SDL_Rect clip;
        SDL_Rect bounds;  // on the output, within clip
        double pixels;
        bool frozen;  // drawn under a freezing layer
    };
    struct Memo {
        const Node* node;
        Affine transform;
    };

    const Affine& TransformOf(const Node* node);
    void ResetMemo(size_t count);
    SDL_Rect ClipFor(const Node* clip);
    bool ApplyClip(const DrawList::Entry& entry);

    void DrawImage(const Node& node, const Image& image, const Affine& t, float alpha, Color tint);
    void DrawText(const Node& node, const Text& text, const Affine& t, float alpha, Color tint);
    void DrawParticles(const Particles& particles, const Affine& t, float alpha);

    void PushVertex(const Affine& t, Vec2 local, Color c, float u, float v, bool snap = false);
    // Records the buffered triangles as a batch of the frame; false when they were culled.
    bool Flush(SDL_Texture* texture);
    void Submit(const Batch& batch);
    // The first draw-list entry not hidden under an opaque picture covering the output.
    size_t FirstVisibleEntry();
    // Loads together (SpriteCache::LoadTogether) the pictures not loaded yet that the entries
    // from `from` on will draw, so a frame showing several new ones decodes them at once.
    void LoadNewSprites(size_t from);
    // The output rectangle the node's rectangle covers, turned as it is drawn.
    SDL_FRect OutputBounds(const Node& node);
    // Whether any of the node's rectangle lands inside the current clip on the output.
    bool InView(const Node& node);
    // Gives the batches under a freezing layer the hashes they had in the last frame.
    void Freeze();
    // Marks which batches the static layer holds; false when it cannot be reused as it is.
    bool CacheFits();
    void RebuildCache(int w, int h);
    // Frees the layer's texture and forgets what it held.
    void ReleaseCache();
    void DrawAll();
    void ResetClip();

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextRenderer& texts_;
    const Viewport* viewport_ = nullptr;
    Stats stats_;

    std::vector<DrawList::Entry> entries_;
    std::vector<SpriteUse> newSprites_;  // LoadNewSprites' list, kept for its capacity
    size_t newSpritesFrom_ = 0;          // this frame's entries from here on were looked at
    // The frame being recorded and what the last frames were.
    std::vector<Batch> batches_;
    std::vector<SDL_Vertex> frameVertices_;
    std::vector<int> frameIndices_;
    std::vector<bool> inCache_;
    std::vector<SDL_Rect> directBounds_;
    std::vector<std::pair<uint64_t, uint64_t>> previous_;  // key, hash of the last frame, by key
    std::vector<std::pair<uint64_t, uint64_t>> cached_;    // key, hash in the cache, in order
    uint64_t batchKey_ = 0;
    bool recordingFrozen_ = false;
    const Node* freezer_ = nullptr;  // the freezing layer of the last frame
    uint64_t extraHash_ = 0;
    uint64_t lastFrameHash_ = 0;
    bool hasLastFrame_ = false;
    bool cacheEnabled_ = true;
    SDL_Texture* cache_ = nullptr;
    // A white pixel that plain colours are drawn with (null on SDL's software renderer).
    SDL_Texture* White();
    SDL_Texture* white_ = nullptr;
    bool whiteChecked_ = false;
    double staleAtBuild_ = 0;  // static pixels drawn directly when the layer was built
    int cacheW_ = 0;
    int cacheH_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Memo> memo_;  // open addressing by node pointer
    size_t memoMask_ = 0;
    size_t memoCount_ = 0;
    Affine scratch_;
    const Node* clipNode_ = nullptr;
    SDL_Rect clipRect_{};
    bool clipEmpty_ = false;
    SDL_Rect appliedClip_{};
};

}  // namespace manna
