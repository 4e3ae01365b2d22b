/*
 * Draws the scene tree through SDL in two passes. The first walks the draw list and records each
 * visible image, text or particle group as a batch of triangles with a key for its node and a hash
 * of what it submits. The second compares those hashes with the last drawn frame: an identical
 * frame is skipped, and otherwise unchanged batches come from a cached texture while the rest are
 * submitted on top. The recording helpers share viewport_, the current clip and the pending
 * vertices, so they work only inside Render.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/ScrollView.h"
#include "engine/SpriteCache.h"
#include "engine/Text.h"
#include "engine/TextRenderer.h"
#include "engine/Viewport.h"

namespace manna {
namespace {

// Multiplies two channels as fractions of 255, with rounding: 255 times 255 stays 255, and 128
// times 128 gives 64.
uint8_t MulByte(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color Tinted(Color c, Color tint, float alpha) {
    Color out{MulByte(c.r, tint.r), MulByte(c.g, tint.g), MulByte(c.b, tint.b),
              MulByte(c.a, tint.a)};
    // The node's alpha is clamped first, so a value above 1 cannot overflow the byte. An alpha of
    // 200 at 0.5 becomes 100.
    out.a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * out.a));
    return out;
}

// Renders texts at the next of a few fixed steps above the node's scale, so a scale tween
// re-renders a label a handful of times rather than every frame. A scale of one stays exact.
float QuantisedScale(float s) {
    if (std::fabs(s - 1.0f) < 1e-3f) {
        return 1.0f;
    }
    // There are four steps to each doubling: a scale of 1.3 gives log2 × 4 ≈ 1.51, rounded up to
    // 2, so the text is made at 2^(2/4) ≈ 1.41. The small subtraction keeps a scale that sits on a
    // step from being pushed to the next one by rounding error.
    float steps = std::ceil(std::log2(s) * 4.0f - 1e-4f);
    return std::clamp(std::exp2(steps / 4.0f), 1.0f / 16.0f, 8.0f);
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    // Rectangles that do not meet give a rectangle of zero size, which ApplyClip then reads as an
    // empty clip.
    if (!SDL_IntersectRect(&a, &b, &r)) {
        return {0, 0, 0, 0};
    }
    return r;
}

// FNV-1a over raw bytes: frames are compared by what they submit.
uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h = (h ^ p[i]) * 0x100000001B3ull;
    }
    return h;
}

// Hashes the value's bytes as they lie in memory, so it suits types without padding; stray padding
// bytes would make equal values differ.
template <class T>
uint64_t HashValue(uint64_t h, const T& value) {
    return HashBytes(h, &value, sizeof value);
}

constexpr uint64_t kHashSeed = 0xCBF29CE484222325ull;

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

double Area(const SDL_Rect& r) {
    return static_cast<double>(r.w) * static_cast<double>(r.h);
}

// Which visual of a node a batch draws, kept in the low bits of its key.
enum Visual : uint64_t { kImageVisual = 0, kTextVisual = 1, kParticleVisual = 2 };

// The address is shifted by two bits to make room for the visual, so one node's image, text and
// particles get three different keys. The key stays the same from frame to frame for as long as
// the node lives.
uint64_t KeyOf(const Node& node, Visual visual) {
    return (reinterpret_cast<uintptr_t>(&node) << 2) | visual;
}

// Static batches the cached layer does not hold are drawn directly; once they cover this
// share of the output more than when the layer was built, it is built again to hold them.
constexpr double kStaleShare = 0.1;

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, SpriteCache& sprites, TextRenderer& texts)
    : renderer_(renderer), sprites_(sprites), texts_(texts) {}

Renderer::Renderer(SDL_Renderer* renderer, SpriteCache& sprites, FontCache& fonts,
                   TextRenderer& texts)
    : Renderer(renderer, sprites, texts) {
    (void)fonts;
}

Renderer::~Renderer() {
    ReleaseCache();
    if (white_) {
        SDL_DestroyTexture(white_);
    }
}

SDL_Texture* Renderer::White() {
    // The flag is set before the attempt, so a failed creation or a software renderer is
    // remembered and not tried again on each batch.
    if (whiteChecked_) {
        return white_;
    }
    whiteChecked_ = true;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name ||
        std::strcmp(info.name, "software") == 0) {
        return nullptr;  // draws untextured triangles directly, and faster
    }
    // As the sprites are made: the same format, blending and filtering.
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 pixel = 0xFFFFFFFFu;
    if (white_ && SDL_UpdateTexture(white_, nullptr, &pixel, sizeof pixel) == 0) {
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(white_, SDL_ScaleModeLinear);
    } else if (white_) {
        SDL_DestroyTexture(white_);
        white_ = nullptr;
    }
    return white_;
}

// The layer is dropped even when the cache is switched on, so the next drawn frame decides afresh.
// Passing true also undoes the switch-off RebuildCache makes when it cannot create a texture.
void Renderer::SetLayerCache(bool enabled) {
    cacheEnabled_ = enabled;
    ReleaseCache();
}

// Emptying cached_ is what makes CacheFits refuse the layer; the sizes go to zero so that they
// never describe a texture that is gone.
void Renderer::ReleaseCache() {
    cached_.clear();
    if (cache_) {
        SDL_DestroyTexture(cache_);
        cache_ = nullptr;
    }
    cacheW_ = 0;
    cacheH_ = 0;
}

void Renderer::ResetMemo(size_t count) {
    size_t capacity = 64;
    // The capacity stays a power of two so that memoMask_ can replace a modulo, and at least twice
    // the count so that probes stay short: a count of 116 gives 256 slots. The table grows when
    // needed but does not shrink.
    while (capacity < count * 2) {
        capacity *= 2;
    }
    if (memo_.size() < capacity) {
        memo_.assign(capacity, Memo{nullptr, {}});
    } else {
        std::fill(memo_.begin(), memo_.end(), Memo{nullptr, {}});
    }
    memoMask_ = memo_.size() - 1;
    memoCount_ = 0;
}

// Canvas transform of a node as drawn: like Node::CanvasTransform, plus the squeeze of
// pressed buttons on the way down. Memoised per frame; parents are looked up, not re-walked.
const Affine& Renderer::TransformOf(const Node* node) {
    // Open addressing: the multiplication spreads the pointer's bits, the mask picks a slot, and a
    // taken slot sends the search to the next one. A null node marks a free slot and ends the
    // search.
    size_t h = std::hash<const Node*>{}(node)*0x9E3779B97F4A7C15ull;
    size_t i = (h >> 16) & memoMask_;
    while (memo_[i].node && memo_[i].node != node) {
        i = (i + 1) & memoMask_;
    }
    // Slots are neither moved nor removed within a frame, so a reference returned from the table
    // holds until the next ResetMemo.
    if (memo_[i].node == node) {
        return memo_[i].transform;
    }
    Affine t = node->LocalTransform();
    if (const Node* parent = node->Parent()) {
        // The parent's result already contains its own ancestors and their squeezes, so one
        // multiplication completes this node.
        t = TransformOf(parent) * t;
    }
    // The squeeze is applied on the right, in the button's own space, so it shrinks about the
    // button's centre. Children multiply onto this result and shrink with it.
    if (const Button* button = node->Get<Button>(); button && button->pressed) {
        float s = button->pressedScale;
        t = t * Affine{s, 0, 0, s, 0, 0};
    }
    // The recursion may have filled slots: probe again for a free one. The table is sized
    // for twice the draw list; should it ever fill up, the result is simply not kept.
    if (memoCount_ + 1 >= memo_.size()) {
        // scratch_ is shared, so such a result holds only until the next one that does not fit in
        // the table.
        scratch_ = t;
        return scratch_;
    }
    ++memoCount_;
    i = (h >> 16) & memoMask_;
    while (memo_[i].node) {
        i = (i + 1) & memoMask_;
    }
    memo_[i] = {node, t};
    return memo_[i].transform;
}

// Cuts the canvas by every clipping ScrollView from the given node up to the root, so a list
// inside a list shows only where both do.
SDL_Rect Renderer::ClipFor(const Node* clip) {
    SDL_Rect rect = viewport_->canvasRect;
    for (const Node* n = clip; n; n = n->Parent()) {
        const ScrollView* scroll = n->Get<ScrollView>();
        if (!scroll || !scroll->clip) {
            continue;
        }
        SDL_FRect b = OutputBounds(*n);
        // The edges are rounded rather than the width, so neighbouring areas share an edge. With x
        // 10.4 and width 20.4 the edges become 10 and 31, a width of 21.
        int x0 = static_cast<int>(std::lround(b.x));
        int y0 = static_cast<int>(std::lround(b.y));
        int x1 = static_cast<int>(std::lround(b.x + b.w));
        int y1 = static_cast<int>(std::lround(b.y + b.h));
        rect = Intersect(rect, SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    }
    return rect;
}

bool Renderer::ApplyClip(const DrawList::Entry& entry) {
    // Neighbouring entries often share a clip node, so the rectangle is worked out only when the
    // node changes. Render starts each frame with a null node and the canvas rectangle, which is
    // the pair this test expects.
    if (entry.clip != clipNode_) {
        clipNode_ = entry.clip;
        clipRect_ = entry.clip ? ClipFor(entry.clip) : viewport_->canvasRect;
        clipEmpty_ = clipRect_.w <= 0 || clipRect_.h <= 0;
    }
    return !clipEmpty_;
}

size_t Renderer::FirstVisibleEntry() {
    // Everything is cut to the canvas: a picture over all of it hides what it is drawn over.
    const SDL_Rect& canvas = viewport_->canvasRect;
    // Searched from the top down, so the first hit is the topmost covering picture and hides the
    // most.
    for (size_t i = entries_.size(); i-- > 0;) {
        const DrawList::Entry& entry = entries_[i];
        const Node& node = *entry.node;
        const Image* image = node.Get<Image>();
        // Anything that could let the background through rules the picture out: a clip, any
        // transparency, a partial fill, or an aspect fit that may leave margins.
        if (!image || image->sprite.empty() || entry.clip || entry.alpha < 1.0f ||
            image->color.a != 255 || image->fill < 1.0f || image->preserveAspect) {
            continue;
        }
        const Button* button = node.Get<Button>();
        // A disabled button is tinted and the tint may carry alpha; a pressed one is drawn smaller
        // than its node.
        if (button && (!button->interactable || button->pressed)) {
            continue;
        }
        const Affine& t = TransformOf(&node);
        // Only an upright, unmirrored rectangle is described by the two corners tested below; a
        // turned one could miss a canvas corner.
        if (std::fabs(t.b) > 1e-4f || std::fabs(t.c) > 1e-4f || t.a <= 0.0f || t.d <= 0.0f) {
            continue;
        }
        SDL_FPoint a =
            viewport_->CanvasToScreen(t.Apply({-node.size.x * 0.5f, node.size.y * 0.5f}));
        SDL_FPoint b =
            viewport_->CanvasToScreen(t.Apply({node.size.x * 0.5f, -node.size.y * 0.5f}));
        if (a.x > static_cast<float>(canvas.x) || a.y > static_cast<float>(canvas.y) ||
            b.x < static_cast<float>(canvas.x + canvas.w) ||
            b.y < static_cast<float>(canvas.y + canvas.h)) {
            continue;
        }
        // Whether the picture is opaque is known only once it is loaded. Loading from this entry
        // upwards brings in what is drawn over it as well, but nothing that it may turn out to
        // hide.
        LoadNewSprites(i);
        const Sprite* sprite = sprites_.Get(image->sprite, node.size);
        if (sprite && sprite->opaque) {
            return i;
        }
    }
    // No covering picture was found, so drawing starts at the bottom of the list.
    return 0;
}

SDL_FRect Renderer::OutputBounds(const Node& node) {
    const Affine& t = TransformOf(&node);
    float hw = node.size.x * 0.5f;
    float hh = node.size.y * 0.5f;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // All four corners are taken because a rotated or mirrored node can have its extremes at any
    // of them.
    for (Vec2 corner : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}}) {
        SDL_FPoint p = viewport_->CanvasToScreen(t.Apply(corner));
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Renderer::InView(const Node& node) {
    if (node.size.x <= 0.0f || node.size.y <= 0.0f) {
        return false;
    }
    // Tests against clipRect_, so ApplyClip must have run for this node's entry first. The
    // comparisons are strict: a node that only touches the edge of the clip is out of view.
    SDL_FRect b = OutputBounds(node);
    return b.x + b.w > static_cast<float>(clipRect_.x) &&
           b.y + b.h > static_cast<float>(clipRect_.y) &&
           b.x < static_cast<float>(clipRect_.x + clipRect_.w) &&
           b.y < static_cast<float>(clipRect_.y + clipRect_.h);
}

void Renderer::LoadNewSprites(size_t from) {
    // The same pictures the drawing would load one by one: those of entries not cut away.
    // Each entry is looked at once a frame.
    if (from >= newSpritesFrom_) {
        return;
    }
    size_t end = newSpritesFrom_;
    newSpritesFrom_ = from;
    newSprites_.clear();
    for (size_t i = from; i < end; ++i) {
        const Node& node = *entries_[i].node;
        const std::string* name = nullptr;
        Vec2 shown;
        if (const Image* image = node.Get<Image>(); image && !image->sprite.empty()) {
            if (entries_[i].alpha <= 0.0f || image->color.a == 0 || image->fill <= 0.0f) {
                continue;  // not drawn, so not loaded
            }
            name = &image->sprite;
            shown = node.size;
        } else if (const Particles* p = node.Get<Particles>();
                   p && !p->sprite.empty() && !p->Live().empty()) {
            name = &p->sprite;
        }
        // Particles leave shown at zero and skip the view test, since they may fly far outside the
        // node's rectangle. ApplyClip comes before InView because it sets the clip InView tests
        // against.
        if (name && !sprites_.Loaded(*name) && ApplyClip(entries_[i]) &&
            (shown.x == 0.0f || InView(node))) {
            newSprites_.push_back({*name, shown});
        }
    }
    // A single new sprite gains nothing from a joint load; the drawing fetches it through Get.
    if (newSprites_.size() > 1) {
        sprites_.LoadTogether(newSprites_);
    }
}

bool Renderer::Render(Node& root, const Viewport& viewport, bool force) {
    // Valid only while batches are recorded; it is set back to null after the loop, as the caller
    // owns the viewport.
    viewport_ = &viewport;
    stats_ = Stats{};
    batches_.clear();
    frameVertices_.clear();
    frameIndices_.clear();

    DrawList::Build(root, entries_);
    // Nothing has been looked at yet, so the first LoadNewSprites covers everything from its start
    // to the end of the list.
    newSpritesFrom_ = entries_.size();
    ResetMemo(entries_.size() + 16);
    clipNode_ = nullptr;
    clipRect_ = viewport.canvasRect;
    clipEmpty_ = clipRect_.w <= 0 || clipRect_.h <= 0;

    // The topmost freezing layer: what is drawn before it is under it.
    const Node* freezer = nullptr;
    size_t freezeEnd = 0;
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].node->freezesBelow) {
            freezer = entries_[i].node;
            freezeEnd = i;
            break;
        }
    }
    // What lies under the topmost picture that covers the whole output opaquely cannot be
    // seen: it is neither drawn nor loaded.
    size_t first = FirstVisibleEntry();
    // Does the whole remaining range when no covering picture was found, and only what the search
    // has not handled yet otherwise.
    LoadNewSprites(first);
    for (size_t index = first; index < entries_.size(); ++index) {
        const DrawList::Entry& entry = entries_[index];
        // Entries before the freezing layer lie under it and are marked; the layer itself and what
        // follows stay live.
        recordingFrozen_ = freezer && index < freezeEnd;
        const Node& node = *entry.node;
        const Image* image = nullptr;
        const Text* text = nullptr;
        const Particles* particles = nullptr;
        const Button* button = nullptr;
        // One pass over the components replaces a separate Get for each type. When a node has two
        // of a kind, the first one is used, as Get would do.
        for (const auto& c : node.Components()) {
            Component* component = c.get();
            if (auto* i = dynamic_cast<const Image*>(component)) {
                image = image ? image : i;
            } else if (auto* t = dynamic_cast<const Text*>(component)) {
                text = text ? text : t;
            } else if (auto* b = dynamic_cast<const Button*>(component)) {
                button = button ? button : b;
            } else if (auto* p = dynamic_cast<const Particles*>(component)) {
                particles = particles ? particles : p;
            }
        }
        if (!image && !text && !particles) {
            continue;
        }
        if (!ApplyClip(entry)) {
            stats_.culled += (image ? 1 : 0) + (text ? 1 : 0) + (particles ? 1 : 0);
            continue;
        }
        const Affine& t = TransformOf(&node);
        Color tint{255, 255, 255, 255};
        if (button && !button->interactable) {
            tint = button->disabledTint;
        }
        if (image) {
            batchKey_ = KeyOf(node, kImageVisual);
            DrawImage(node, *image, t, entry.alpha, tint);
        }
        if (text) {
            batchKey_ = KeyOf(node, kTextVisual);
            DrawText(node, *text, t, entry.alpha, tint);
        }
        if (particles) {
            batchKey_ = KeyOf(node, kParticleVisual);
            DrawParticles(*particles, t, entry.alpha);
        }
    }
    viewport_ = nullptr;
    // The first frame that shows a layer is recorded as it is. From the next one on, while the
    // same layer is topmost, what lies below keeps the hashes of the last drawn frame.
    if (freezer && freezer == freezer_) {
        Freeze();
    }
    freezer_ = freezer;

    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // The hash covers the output size, the bar colour and all batches in draw order, so two
    // batches swapping places also count as a change.
    uint64_t frame = HashValue(HashValue(HashValue(kHashSeed, w), h), barColor);
    for (const Batch& batch : batches_) {
        frame = HashValue(HashValue(frame, batch.key), batch.hash);
    }
    // Returning here leaves the output untouched. previous_ needs no update, because the batches
    // equal those it already holds.
    if (!force && hasLastFrame_ && frame == lastFrameHash_) {
        return false;
    }
    lastFrameHash_ = frame;
    hasLastFrame_ = true;
    stats_.drawn = true;
    // What drawing everything without the layer would cost, one clear plus all batches, to be set
    // against stats_.pixels.
    stats_.fullPixels = Area({0, 0, w, h});
    for (const Batch& batch : batches_) {
        stats_.fullPixels += batch.pixels;
    }

    // A layer made for another size cannot be copied one to one; with the list emptied, CacheFits
    // fails and the layer is built anew.
    if (w != cacheW_ || h != cacheH_) {
        cached_.clear();
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!CacheFits()) {
        RebuildCache(w, h);
    }
    ResetClip();
    if (!cached_.empty()) {
        // The layer already contains the cleared background, so it is copied without blending and
        // replaces the clear.
        SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, cache_, nullptr, nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer_, barColor.r, barColor.g, barColor.b, barColor.a);
        SDL_RenderClear(renderer_);
    }
    stats_.pixels += static_cast<double>(w) * static_cast<double>(h);
    // Directly drawn batches go on top of the layer in their original order. CacheFits and
    // RebuildCache have made sure that no cached batch belongs over one of them.
    for (size_t i = 0; i < batches_.size(); ++i) {
        if (inCache_[i]) {
            ++stats_.cachedBatches;
        } else {
            Submit(batches_[i]);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);

    // Kept for the next frame and sorted by key, then hash, as the binary searches in Freeze,
    // CacheFits and RebuildCache require.
    previous_.clear();
    for (const Batch& batch : batches_) {
        previous_.emplace_back(batch.key, batch.hash);
    }
    std::sort(previous_.begin(), previous_.end());
    return true;
}

void Renderer::ResetClip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // No batch is recorded with an empty clip, so this value matches none of them and the next
    // Submit is sure to set its own.
    appliedClip_ = SDL_Rect{0, 0, 0, 0};
}

void Renderer::Submit(const Batch& batch) {
    if (!SDL_RectEquals(&batch.clip, &appliedClip_)) {
        SDL_RenderSetClipRect(renderer_, &batch.clip);
        appliedClip_ = batch.clip;
    }
    // A plain colour is drawn as the white pixel tinted: a GPU driver then runs the sprites'
    // shader for it too, where a software GL would build and compile one more.
    SDL_Texture* texture = batch.texture ? batch.texture : White();
    // The batch's indices count from its own first vertex, which is why the vertex pointer is
    // moved rather than the indices.
    SDL_RenderGeometry(renderer_, texture, frameVertices_.data() + batch.firstVertex,
                       batch.vertexCount, frameIndices_.data() + batch.firstIndex,
                       batch.indexCount);
    stats_.pixels += batch.pixels;
}

void Renderer::Freeze() {
    for (Batch& batch : batches_) {
        if (!batch.frozen) {
            continue;
        }
        // Zero is the smallest hash, so the search lands on the first pair with this key if there
        // is one. A visual that was not in the last drawn frame keeps its new hash.
        auto it = std::lower_bound(previous_.begin(), previous_.end(),
                                   std::make_pair(batch.key, uint64_t{0}));
        if (it != previous_.end() && it->first == batch.key) {
            // With the old hash the batch counts as unchanged, both in the frame comparison and
            // when matched against the cached layer.
            batch.hash = it->second;
        }
    }
}

bool Renderer::CacheFits() {
    inCache_.assign(batches_.size(), false);
    if (cached_.empty()) {
        return false;
    }
    // The cached batches must all be drawn this frame, in their order, and none of them over
    // a batch drawn directly; a static batch drawn directly over much of the output is a
    // reason to rebuild.
    size_t next = 0;
    double stale = 0;
    std::vector<SDL_Rect>& direct = directBounds_;
    direct.clear();
    for (size_t i = 0; i < batches_.size(); ++i) {
        const Batch& batch = batches_[i];
        // Both lists are walked in step. With A and B cached and A, X, B this frame, A and B match
        // and X is drawn directly. That works only if X does not overlap B, because the layer goes
        // down first and X would end up above B.
        if (next < cached_.size() && cached_[next] == std::make_pair(batch.key, batch.hash)) {
            for (const SDL_Rect& r : direct) {
                if (Overlaps(r, batch.bounds)) {
                    return false;
                }
            }
            inCache_[i] = true;
            ++next;
            continue;
        }
        direct.push_back(batch.bounds);
        // Unchanged since the last drawn frame but not in the layer: work that a new layer might
        // save.
        if (std::binary_search(previous_.begin(), previous_.end(),
                               std::make_pair(batch.key, batch.hash))) {
            stale += batch.pixels;
        }
    }
    // Every cached batch must have been found, or the layer would show something that is gone. On
    // an output of 1000 by 500, uncached static batches may grow by 50,000 pixels over the amount
    // left at the last build.
    return next == cached_.size() &&
           stale <= staleAtBuild_ + kStaleShare * Area({0, 0, cacheW_, cacheH_});
}

void Renderer::RebuildCache(int w, int h) {
    inCache_.assign(batches_.size(), false);
    if (!cacheEnabled_ || w <= 0 || h <= 0) {
        ReleaseCache();
        return;
    }
    // The layer holds what did not change since the last frame and lies under nothing that
    // did; when everything is static or everything moves there is nothing to gain.
    std::vector<SDL_Rect>& moving = directBounds_;
    moving.clear();
    // Records how much static work this layer cannot hold, so CacheFits measures growth from here
    // and does not rebuild each frame for batches that cannot be cached anyway.
    staleAtBuild_ = 0;
    size_t count = 0;
    for (size_t i = 0; i < batches_.size(); ++i) {
        const Batch& batch = batches_[i];
        // Same key and same hash as in the last drawn frame; a batch seen for the first time is
        // not stable.
        bool stable = std::binary_search(previous_.begin(), previous_.end(),
                                         std::make_pair(batch.key, batch.hash));
        bool covered = std::any_of(moving.begin(), moving.end(),
                                   [&](const SDL_Rect& r) { return Overlaps(r, batch.bounds); });
        // A static batch over a moving one must be drawn after it and so cannot go into the layer.
        // It then joins the moving list itself, which keeps out whatever static batch lies over it
        // in turn.
        if (stable && !covered) {
            inCache_[i] = true;
            ++count;
        } else {
            moving.push_back(batch.bounds);
            staleAtBuild_ += stable ? batch.pixels : 0.0;
        }
    }
    // With nothing static the layer would hold only the background, and with everything static
    // there is nothing left to draw over it.
    if (count == 0 || count == batches_.size()) {
        // Nothing to hold: the output-size texture goes until a layer is worth it again.
        inCache_.assign(batches_.size(), false);
        ReleaseCache();
        return;
    }
    cached_.clear();
    if (!cache_ || w != cacheW_ || h != cacheH_) {
        ReleaseCache();
        SDL_RendererInfo info{};
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        // Each later choice overrides the one before: the renderer's first texture format, then
        // the window's pixel format, then outputFormat when it is set.
        if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0) {
            format = info.texture_formats[0];
        }
        // Drawn in the output's own format, the layer blends exactly as the output would.
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
            format = SDL_GetWindowPixelFormat(window);
        }
        if (outputFormat != SDL_PIXELFORMAT_UNKNOWN) {
            format = outputFormat;
        }
        cache_ = (info.flags & SDL_RENDERER_TARGETTEXTURE)
                     ? SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h)
                     : nullptr;
        cacheW_ = w;
        cacheH_ = h;
        // Without render targets or memory for the texture the cache is switched off, so it is not
        // attempted again on each frame. All batches are then drawn directly.
        if (!cache_) {
            cacheEnabled_ = false;
            inCache_.assign(batches_.size(), false);
            return;
        }
    }
    SDL_Texture* previousTarget = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, cache_) != 0) {
        // cached_ is already empty here, so Render clears the output and draws all batches
        // directly.
        inCache_.assign(batches_.size(), false);
        return;
    }
    ResetClip();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The layer starts from the bar colour just like a frame drawn without it, so copying it gives
    // the same background.
    SDL_SetRenderDrawColor(renderer_, barColor.r, barColor.g, barColor.b, barColor.a);
    SDL_RenderClear(renderer_);
    stats_.pixels += Area({0, 0, w, h});
    for (size_t i = 0; i < batches_.size(); ++i) {
        if (inCache_[i]) {
            Submit(batches_[i]);
            // Stored in draw order, the order in which CacheFits walks the batches.
            cached_.emplace_back(batches_[i].key, batches_[i].hash);
        }
    }
    SDL_SetRenderTarget(renderer_, previousTarget);
    stats_.cacheRebuilt = true;
}

void Renderer::PushVertex(const Affine& t, Vec2 local, Color c, float u, float v, bool snap) {
    // Turns a point in the node's space, y up, into output pixels. With snap the result is rounded
    // to whole pixels after the transform, so two cells sharing a point still share it.
    SDL_FPoint p = viewport_->CanvasToScreen(t.Apply(local));
    if (snap) {
        p.x = std::round(p.x);
        p.y = std::round(p.y);
    }
    vertices_.push_back(SDL_Vertex{p, SDL_Color{c.r, c.g, c.b, c.a}, SDL_FPoint{u, v}});
}

// Ends one visual: the pending vertices become a batch, or are dropped when they lie outside the
// clip. The pending state is cleared either way, so the next visual starts from index 0. Returns
// whether a batch was recorded.
bool Renderer::Flush(SDL_Texture* texture) {
    bool recorded = false;
    if (!indices_.empty()) {
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (const SDL_Vertex& v : vertices_) {
            minX = std::min(minX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxX = std::max(maxX, v.position.x);
            maxY = std::max(maxY, v.position.y);
        }
        const SDL_Rect& clip = clipRect_;
        bool outside = maxX <= static_cast<float>(clip.x) || maxY <= static_cast<float>(clip.y) ||
                       minX >= static_cast<float>(clip.x + clip.w) ||
                       minY >= static_cast<float>(clip.y + clip.h);
        if (!outside) {
            Batch batch{};
            batch.key = batchKey_;
            batch.texture = texture;
            // The offsets are taken before the pending vertices are appended at the end of the
            // block, so they point to this batch's first elements. Offsets are kept instead of
            // pointers because the frame arrays may move as they grow.
            batch.firstVertex = static_cast<int>(frameVertices_.size());
            batch.vertexCount = static_cast<int>(vertices_.size());
            batch.firstIndex = static_cast<int>(frameIndices_.size());
            batch.indexCount = static_cast<int>(indices_.size());
            batch.clip = clip;
            batch.frozen = recordingFrozen_;
            // Whole pixels that any triangle may touch, one more on each side for rounding.
            int x0 = static_cast<int>(std::floor(minX)) - 1;
            int y0 = static_cast<int>(std::floor(minY)) - 1;
            int x1 = static_cast<int>(std::ceil(maxX)) + 1;
            int y1 = static_cast<int>(std::ceil(maxY)) + 1;
            batch.bounds = Intersect(clip, SDL_Rect{x0, y0, x1 - x0, y1 - y0});
            double area = 0;
            for (size_t k = 0; k + 2 < indices_.size(); k += 3) {
                const SDL_FPoint& a = vertices_[static_cast<size_t>(indices_[k])].position;
                const SDL_FPoint& b = vertices_[static_cast<size_t>(indices_[k + 1])].position;
                const SDL_FPoint& c = vertices_[static_cast<size_t>(indices_[k + 2])].position;
                // Half the cross product of two sides is a triangle's area: (0,0), (10,0), (0,10)
                // gives 50.
                area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
            }
            // Capped by the clipped bounds, since triangles may overlap or reach beyond the clip.
            // The value serves only the statistics and the stale measure.
            batch.pixels = std::min(area, Area(batch.bounds));
            // Everything that affects the picture goes into the hash: texture, clip, the extra
            // value, positions, colours, texture coordinates and indices. A moved node or a faded
            // colour thus shows up as a changed batch.
            uint64_t h = HashValue(HashValue(kHashSeed, texture), clip);
            h = HashValue(h, extraHash_);
            h = HashBytes(h, vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
            batch.hash = HashBytes(h, indices_.data(), indices_.size() * sizeof(int));
            frameVertices_.insert(frameVertices_.end(), vertices_.begin(), vertices_.end());
            frameIndices_.insert(frameIndices_.end(), indices_.begin(), indices_.end());
            batches_.push_back(batch);
            recorded = true;
        }
    }
    vertices_.clear();
    indices_.clear();
    extraHash_ = 0;
    return recorded;
}

void Renderer::DrawImage(const Node& node, const Image& image, const Affine& t, float alpha,
                         Color tint) {
    // Nothing to see, nothing to load.
    Color c = Tinted(image.color, tint, alpha);
    float fill = std::clamp(image.fill, 0.0f, 1.0f);
    if (c.a == 0 || fill <= 0.0f || node.size.x <= 0.0f || node.size.y <= 0.0f) {
        return;
    }
    const Sprite* sprite = nullptr;
    if (!image.sprite.empty()) {
        // A sprite that is already loaded goes on even when out of view; Flush then drops it and
        // it is counted as culled.
        if (!sprites_.Loaded(image.sprite) && !InView(node)) {
            return;  // off the output (a part slid away): not worth loading
        }
        // An image without a sprite name never gets here and is drawn as a plain coloured
        // rectangle. A named sprite that cannot be had draws nothing.
        sprite = sprites_.Get(image.sprite, node.size);
        if (!sprite) {
            return;
        }
    }
    float hw = node.size.x * 0.5f;
    float hh = node.size.y * 0.5f;
    if (image.preserveAspect && sprite && sprite->w > 0 && sprite->h > 0) {
        // Shrinks the side that is too long and keeps the picture centred: a square sprite in a
        // 200 by 100 node has hw 100 and hh 50, so hw becomes 50 and the picture 100 by 100.
        float aspect = static_cast<float>(sprite->w) / static_cast<float>(sprite->h);
        if (hw / hh > aspect) {
            hw = hh * aspect;
        } else {
            hh = hw / aspect;
        }
    }

    if (image.fillMethod == FillMethod::Radial && fill < 1.0f) {
        // A fan from the centre, clockwise from twelve o'clock (mirrored when fillFromEnd),
        // through every rectangle corner the sweep passes.
        float sign = image.fillFromEnd ? -1.0f : 1.0f;
        // Gives the point where a ray at this angle meets the rectangle's edge. The nearer of the
        // vertical and the horizontal side decides; a ray parallel to a side never reaches it,
        // hence the huge distance.
        auto boundary = [&](float angle) {
            float dx = std::sin(angle) * sign;
            float dy = std::cos(angle);
            float k = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                               std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
            return Vec2{dx * k, dy * k};
        };
        float end = fill * 2.0f * kPi;
        // The angle from twelve o'clock to the top right corner, 45 degrees for a square. The
        // other three corners follow by symmetry.
        float corner = std::atan2(hw, hh);
        // Room for the start, up to four corners and the end. A square filled to a half stops at
        // 180 degrees and uses 0, 45, 135 and 180, which makes three triangles.
        float angles[6];
        int n = 0;
        angles[n++] = 0.0f;
        for (float a : {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner}) {
            if (a < end) {
                angles[n++] = a;
            }
        }
        angles[n++] = end;
        auto uv = [&](Vec2 p) {
            return SDL_FPoint{(p.x + hw) / (2.0f * hw), (hh - p.y) / (2.0f * hh)};
        };
        PushVertex(t, {0, 0}, c, 0.5f, 0.5f);
        for (int i = 0; i < n; ++i) {
            Vec2 p = boundary(angles[i]);
            SDL_FPoint q = uv(p);
            PushVertex(t, p, c, q.x, q.y);
            if (i > 0) {
                // Vertex 0 is the centre and rim point i is vertex i + 1, so each triangle joins
                // the previous rim point with this one.
                indices_.insert(indices_.end(), {0, i, i + 1});
            }
        }
    } else {
        // A grid of cells: one for a plain picture, 3×3 for a sliced one, cut by the fill.
        float xs[4], us[4], ys[4], vs[4];
        int cols = 1;
        int rows = 1;
        xs[0] = -hw;
        us[0] = 0;
        ys[0] = hh;
        vs[0] = 0;
        if (sprite && image.sliceBorder > 0 && sprite->w > 0 && sprite->h > 0) {
            float b = static_cast<float>(image.sliceBorder);
            // A border wider than half the node is cut to half: 20 on a node 30 wide becomes 15.
            // The middle column then has no width and is skipped below.
            float bx = std::min(b, hw);
            float by = std::min(b, hh);
            // The texture is divided by the border in sprite pixels: a border of 16 on a sprite 64
            // wide puts the lines at 0.25 and 0.75.
            float ub = std::min(0.5f, b / static_cast<float>(sprite->w));
            float vb = std::min(0.5f, b / static_cast<float>(sprite->h));
            xs[1] = -hw + bx, xs[2] = hw - bx, xs[3] = hw;
            us[1] = ub, us[2] = 1 - ub, us[3] = 1;
            ys[1] = hh - by, ys[2] = -hh + by, ys[3] = -hh;
            vs[1] = vb, vs[2] = 1 - vb, vs[3] = 1;
            cols = rows = 3;
        } else {
            xs[1] = hw;
            us[1] = 1;
            ys[1] = -hh;
            vs[1] = 1;
        }
        float xa = -hw, xb = hw, ya = -hh, yb = hh;  // kept part, local, y up
        if (fill < 1.0f) {
            if (image.fillMethod == FillMethod::Horizontal) {
                // A width of 200 filled to 0.25 keeps 50 pixels: from -100 to -50 normally, or
                // from 50 to 100 with fillFromEnd.
                float cut = 2.0f * hw * fill;
                if (image.fillFromEnd) {
                    xa = hw - cut;
                } else {
                    xb = -hw + cut;
                }
            } else if (image.fillMethod == FillMethod::Vertical) {
                // A vertical fill rises from the bottom, and with fillFromEnd it hangs from the
                // top.
                float cut = 2.0f * hh * fill;
                if (image.fillFromEnd) {
                    ya = hh - cut;
                } else {
                    yb = -hh + cut;
                }
            }
        }
        // The software renderer draws each upright cell as a rectangle of whole pixels: cells
        // of a sliced picture meet on whole pixels, or a seam shows between them.
        const bool snap = cols > 1 && std::fabs(t.b) < 1e-4f && std::fabs(t.c) < 1e-4f;
        for (int r = 0; r < rows; ++r) {
            // Rows run top to bottom: ys[r] > ys[r + 1].
            float top = std::min(ys[r], yb);
            float bottom = std::max(ys[r + 1], ya);
            // The first test drops rows cut away by the fill, the second rows without height,
            // which would divide by zero in v below.
            if (top <= bottom || ys[r] <= ys[r + 1]) {
                continue;
            }
            auto v = [&](float y) {
                // Maps y to the texture range of its row, so a partial fill crops the picture
                // instead of squashing it. For a plain picture cut at mid-height, v is 0.5.
                return vs[r] + (ys[r] - y) / (ys[r] - ys[r + 1]) * (vs[r + 1] - vs[r]);
            };
            for (int col = 0; col < cols; ++col) {
                float left = std::max(xs[col], xa);
                float right = std::min(xs[col + 1], xb);
                if (right <= left || xs[col + 1] <= xs[col]) {
                    continue;
                }
                auto u = [&](float x) {
                    return us[col] +
                           (x - xs[col]) / (xs[col + 1] - xs[col]) * (us[col + 1] - us[col]);
                };
                int base = static_cast<int>(vertices_.size());
                PushVertex(t, {left, top}, c, u(left), v(top), snap);
                PushVertex(t, {right, top}, c, u(right), v(top), snap);
                PushVertex(t, {right, bottom}, c, u(right), v(bottom), snap);
                PushVertex(t, {left, bottom}, c, u(left), v(bottom), snap);
                indices_.insert(indices_.end(),
                                {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
    }
    if (Flush(sprite ? sprite->texture : nullptr)) {
        ++stats_.images;
    } else {
        ++stats_.culled;
    }
}

void Renderer::DrawText(const Node& node, const Text& text, const Affine& t, float alpha,
                        Color tint) {
    if (text.text.empty()) {
        return;
    }
    // The lengths of the transform's two axes, so a rotation alone leaves the magnitude at 1.
    float sx = std::sqrt(t.a * t.a + t.b * t.b);
    float sy = std::sqrt(t.c * t.c + t.d * t.d);
    float magnitude = std::max(sx, sy);
    // Text squeezed to nothing is not rendered; written this way round, the test also turns away a
    // NaN.
    if (!(magnitude > 1e-4f)) {
        return;
    }
    float pixelScale = viewport_->scale * QuantisedScale(magnitude);
    const TextRenderer::Block* block = texts_.Render(text, node.size, pixelScale);
    if (!block) {
        return;
    }
    // Starts from white because the text colour is not applied here; only the button's tint and
    // the alpha are.
    Color c = Tinted(Color{255, 255, 255, 255}, tint, alpha);
    if (c.a == 0) {
        return;
    }
    Vec2 at = TextRenderer::Placement(text, *block, node.size);
    float left = -node.size.x * 0.5f + at.x;
    // at.y is measured downwards from the node's top edge, while local y points up, hence the
    // subtraction.
    float top = node.size.y * 0.5f - at.y;
    // The block's pixels are divided by the scale it was made at to get back to design pixels: 300
    // pixels at scale 1.5 cover 200. The transform then brings them to their final size.
    float right = left + static_cast<float>(block->pixelW) / block->pixelScale;
    float bottom = top - static_cast<float>(block->pixelH) / block->pixelScale;
    PushVertex(t, {left, top}, c, 0, 0);
    PushVertex(t, {right, top}, c, 1, 0);
    PushVertex(t, {right, bottom}, c, 1, 1);
    PushVertex(t, {left, bottom}, c, 0, 1);
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    // A new text may get the texture of an old one back: its words tell them apart.
    extraHash_ = std::hash<std::string>{}(text.text);
    if (Flush(block->texture)) {
        ++stats_.texts;
    } else {
        ++stats_.culled;
    }
}

void Renderer::DrawParticles(const Particles& particles, const Affine& t, float alpha) {
    const auto& live = particles.Live();
    if (live.empty()) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (!particles.sprite.empty()) {
        // Asked for without a size, as particles of one emitter can differ in size.
        const Sprite* sprite = sprites_.Get(particles.sprite);
        if (!sprite) {
            return;
        }
        texture = sprite->texture;
    }
    int count = 0;
    for (const Particle& p : live) {
        Color c = Tinted(p.color, Color{255, 255, 255, 255}, alpha);
        float h = p.size * 0.5f;
        // A particle that has faded out or shrunk to nothing adds no vertices and is not counted.
        if (c.a == 0 || h <= 0.0f) {
            continue;
        }
        // All particles go into one batch, so the indices of each quad start from the vertices
        // already pending.
        int base = static_cast<int>(vertices_.size());
        PushVertex(t, {p.pos.x - h, p.pos.y + h}, c, 0, 0);
        PushVertex(t, {p.pos.x + h, p.pos.y + h}, c, 1, 0);
        PushVertex(t, {p.pos.x + h, p.pos.y - h}, c, 1, 1);
        PushVertex(t, {p.pos.x - h, p.pos.y - h}, c, 0, 1);
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        ++count;
    }
    // Counts the particles in the batch, even those outside the clip as long as the group as a
    // whole reaches into it.
    if (Flush(texture)) {
        stats_.particles += count;
    }
}

}  // namespace manna
