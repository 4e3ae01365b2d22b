#pragma once

#include <SDL.h>

#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"

namespace manna {

class FontCache;
class Image;
class Node;
class Particles;
class SpriteCache;
class Text;
class TextRenderer;
struct Viewport;

// Draws a scene tree through an SDL renderer: clears to the bar colour, then draws the
// nodes in draw-list order — each node's Image, then its Text, then its Particles — with
// the node's full canvas transform mapped through the viewport. A pressed button squeezes
// its subtree by pressedScale; a button that is not interactable tints its own node's
// visuals. Nodes under a clipping ScrollView are cut to the screen bounds of every clipping
// ancestor, and everything is cut to the canvas so the letterbox bars stay clear.
class Renderer {
public:
    struct Stats {
        int images = 0;
        int texts = 0;
        int particles = 0;  // particles drawn
        int culled = 0;     // visuals skipped as entirely off the output or clipped away
    };

    Renderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer& texts);
    Renderer(SDL_Renderer* renderer, SpriteCache& sprites, FontCache& fonts, TextRenderer& texts);

    // Draws one frame; does not present.
    void Render(Node& root, const Viewport& viewport);

    const Stats& LastFrame() const { return stats_; }
    Color barColor{0, 0, 0, 255};

private:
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
    // Submits the buffered triangles; false when they were culled.
    bool Flush(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextRenderer& texts_;
    const Viewport* viewport_ = nullptr;
    Stats stats_;

    std::vector<DrawList::Entry> entries_;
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
