/*
 * Turns names of pictures and procedural shapes into textures and keeps them in sprites_ until
 * they are released, replaced or cleared. A load has two halves: Decode produces a surface in
 * plain memory, taking it from the decode-ahead batch or from DecodeWhole and shrinking it to the
 * size needed, then Finish makes the texture and frees the surface. The first half needs no
 * renderer, so DecodeAhead and LoadTogether run it on other threads, while textures are made on
 * the calling thread. A load that fails through Get or LoadTogether is kept as an entry without a
 * texture, so it is logged once and not tried again until the name is released.
 */
#include "engine/SpriteCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "engine/PictureFile.h"
#include "platform/BoundedRead.h"
#include "platform/Log.h"
#include "platform/SafePath.h"

namespace manna {

namespace {

// At most this many threads decode the pictures a frame shows for the first time.
constexpr size_t kDecodeThreads = 6;
// Pictures are kept at the output's scale rounded up to a multiple of 1 / kScaleSteps, so a
// window resized a little keeps them.
constexpr float kScaleSteps = 8.0f;

// scale rounded up to the next step, within one step and 1.
float ScaleStep(float scale) {
    // Rounding up means a texture has at least the pixels it is drawn with: 0.6 gives 4.8 steps,
    // so 5 / 8 = 0.625. The upper bound of 1 keeps a picture from being enlarged beyond its
    // source.
    return std::clamp(std::ceil(scale * kScaleSteps) / kScaleSteps, 1.0f / kScaleSteps, 1.0f);
}

// Decodes the picture at `path` (its type from the extension), refusing a file larger than a
// picture may be before reading it. Null with `error` set when it cannot be read or decoded.
SDL_Surface* DecodePicture(const std::filesystem::path& path, std::string& error) {
    std::optional<std::string> bytes = BoundedRead::File(path, BoundedRead::Kind::Picture, error);
    if (!bytes) {
        error = path.string() + " " + error;
        return nullptr;
    }
    std::string type = path.extension().string();
    if (!type.empty()) {
        type.erase(0, 1);  // the dot
    }
    // SDL reads straight from bytes without copying, so bytes has to outlive the decode. The 1 in
    // the next call makes SDL_image close the stream, also when decoding fails.
    SDL_RWops* memory = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = IMG_LoadTyped_RW(memory, 1, type.c_str());
    if (!surface) {
        error = "cannot decode " + path.string() + ": " + IMG_GetError();
    }
    return surface;
}

constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

// A copy of surface (in kFormat; it frees it) scaled to w × h; the surface itself when it has
// that size. Null with `error` set when it cannot be scaled.
SDL_Surface* ScaledTo(SDL_Surface* surface, int w, int h, std::string& error) {
    // A very flat or narrow picture can round down to nothing: 1000 × 2 fitted to 100 comes in
    // here as 100 × 0 and becomes 100 × 1.
    w = std::max(1, w);
    h = std::max(1, h);
    if (surface->w == w && surface->h == h) {
        return surface;
    }
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
    // The stretch works between surfaces of the same 32-bit format, which is why DecodeWhole
    // converts to kFormat before any scaling. The input is freed on both outcomes below, so a
    // caller must go on with the returned pointer only.
    if (!scaled || SDL_SoftStretchLinear(surface, nullptr, scaled, nullptr) != 0) {
        error = std::string("cannot scale: ") + SDL_GetError();
        SDL_FreeSurface(scaled);
        scaled = nullptr;
    }
    SDL_FreeSurface(surface);
    return scaled;
}

// A copy of surface (which it frees) scaled down, keeping its proportions, to fit fit × fit;
// the surface itself when it fits already. Null with `error` set when it cannot be scaled.
SDL_Surface* ScaledToFit(SDL_Surface* surface, int fit, std::string& error) {
    int longest = std::max(surface->w, surface->h);
    if (longest <= fit) {
        return surface;
    }
    // The product is taken in 64 bits because a side times fit could overflow an int. 4000 × 3000
    // with fit 100 gives 100 × 75.
    return ScaledTo(surface, static_cast<int>(static_cast<int64_t>(surface->w) * fit / longest),
                    static_cast<int>(static_cast<int64_t>(surface->h) * fit / longest), error);
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path spritesDir,
                         std::filesystem::path rasterDir)
    : renderer_(renderer), dir_(std::move(spritesDir)) {
    // The PNGs serve only the sprites they were rendered from.
    std::error_code ec;
    if (!rasterDir.empty()) {
        std::string error;
        std::string source =
            BoundedRead::File(rasterDir / kRasterSourceFile, BoundedRead::Kind::Config, error)
                .value_or("");
        source = source.substr(0, source.find('\n'));
        // The first line of the source file names the directory the pictures were rendered from.
        // If it is missing, empty or names another directory, rasterDir_ stays empty and RasterOf
        // then finds nothing, so the sources themselves are decoded.
        if (!source.empty() && std::filesystem::equivalent(source, dir_, ec)) {
            rasterDir_ = std::move(rasterDir);
        }
    }
    std::filesystem::path shapesFile = dir_ / "shapes.json";
    if (std::filesystem::exists(shapesFile, ec)) {
        shapes_.LoadFile(shapesFile);
    } else {
        Log::Warn("SpriteCache:Init", shapesFile.string() + ": missing, no shapes available");
    }
}

// DropAhead comes first because its worker may still be reading this object's directories and
// shapes; it is joined before anything is torn down.
SpriteCache::~SpriteCache() {
    DropAhead();
    Clear();
}

// Destroys the textures, so they must no longer be in use, and pointers handed out by Get are dead
// afterwards. A batch started by DecodeAhead is left alone and can still serve later loads.
void SpriteCache::Clear() {
    for (auto& [name, sprite] : sprites_) {
        if (sprite.texture) {
            SDL_DestroyTexture(sprite.texture);
        }
    }
    sprites_.clear();
    queue_.clear();
}

void SpriteCache::Release(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (auto it = sprites_.find(name); it != sprites_.end()) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
            }
            sprites_.erase(it);
        }
        // A name still waiting is taken off the queue too, otherwise LoadQueued would bring back a
        // picture that was just released.
        std::erase(queue_, name);
    }
}

// Returns a pointer into the cache, or null for an empty name or a picture that failed to load. A
// texture kept below full scale is decoded again when it is asked for larger: with scale_ at 1, a
// 1000 × 500 picture shown at 400 × 200 is kept at 0.5, and showing it at 600 × 300 needs 0.625. A
// smaller request keeps the sharper texture.
const Sprite* SpriteCache::Get(const std::string& name, Vec2 shown) {
    if (name.empty()) {
        return nullptr;
    }
    auto it = sprites_.find(name);
    if (it == sprites_.end()) {
        it = sprites_.emplace(name, Load(name, shown)).first;
    } else if (Sprite& kept = it->second;
               kept.scaled && kept.texScale < 1.0f &&
               TextureScale(static_cast<float>(kept.w), static_cast<float>(kept.h), shown) >
                   kept.texScale) {
        // If the second decode fails, the blurrier texture stays in use. Keep overwrites the entry
        // in place, so the iterator is still good for the return below.
        if (Sprite sharper = Load(name, shown); sharper.texture) {
            Keep(name, sharper);
        }
    }
    return it->second.texture ? &it->second : nullptr;
}

// Gives the size before any reduction to the output scale, so layout does not depend on the
// window. A name for which no header can be read goes through Get and is loaded in full; {0, 0}
// means it could not be loaded.
Vec2 SpriteCache::NativeSize(const std::string& name) {
    if (!sprites_.contains(name)) {
        // A PNG's size is in its header: a picture that is only measured (a logo sized at
        // start under the loading view) is not decoded for it.
        if (std::optional<Vec2> size = HeaderSize(name)) {
            return *size;
        }
    }
    const Sprite* sprite = Get(name);
    if (!sprite) {
        return {0, 0};
    }
    return {static_cast<float>(sprite->w), static_cast<float>(sprite->h)};
}

void SpriteCache::Preload(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        Get(name);
    }
}

void SpriteCache::QueuePreload(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!name.empty() && !sprites_.contains(name) &&
            std::find(queue_.begin(), queue_.end(), name) == queue_.end()) {
            queue_.push_back(name);
        }
    }
}

// Loads up to count pictures and returns how many names still wait, so a caller can spread the
// work over several frames. Names that were loaded meanwhile are dropped without using up the
// count; a failed load does use it.
size_t SpriteCache::LoadQueued(size_t count) {
    while (count > 0 && !queue_.empty()) {
        std::string name = std::move(queue_.front());
        queue_.pop_front();
        if (!sprites_.contains(name)) {
            Get(name);
            --count;
        }
    }
    return queue_.size();
}

// Finds a ready-made picture for an SVG by appending to its full name: logo.svg is looked up as
// logo.svg.jpg, then logo.svg.png. One older than its SVG is passed over, so an edited source is
// not hidden by a stale rendering.
std::optional<std::filesystem::path> SpriteCache::RasterOf(
    const std::string& name, const std::filesystem::path& source) const {
    if (rasterDir_.empty() || source.extension() != ".svg") {
        return std::nullopt;
    }
    std::error_code ec;
    auto sourceTime = std::filesystem::last_write_time(source, ec);
    if (ec) {
        return std::nullopt;
    }
    for (const char* extension : {".jpg", ".png"}) {
        auto raster = SafePath::Resolve(rasterDir_, name + extension);
        if (raster && std::filesystem::is_regular_file(*raster, ec) &&
            std::filesystem::last_write_time(*raster, ec) >= sourceTime && !ec) {
            return raster;
        }
    }
    return std::nullopt;
}

SDL_Surface* SpriteCache::LoadRaster(const std::string& name,
                                     const std::filesystem::path& source) const {
    std::optional<std::filesystem::path> raster = RasterOf(name, source);
    if (!raster) {
        return nullptr;
    }
    std::string ignored;  // a raster that does not load leaves the source to be drawn
    return DecodePicture(*raster, ignored);
}

// Names the file whose pixels a load would try first, so that HeaderSize measures the rendering
// rather than the SVG. Shapes have no file and give nothing.
std::optional<std::filesystem::path> SpriteCache::SourceFile(const std::string& name) const {
    if (name.rfind(kShapePrefix, 0) == 0) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> path = SafePath::Resolve(dir_, name);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        return std::nullopt;
    }
    if (std::optional<std::filesystem::path> raster = RasterOf(name, *path)) {
        return raster;
    }
    return path;
}

std::optional<Vec2> SpriteCache::HeaderSize(const std::string& name) const {
    std::optional<std::filesystem::path> file = SourceFile(name);
    if (!file || (file->extension() != ".png" && file->extension() != ".jpg")) {
        return std::nullopt;
    }
    // A PNG's size is in its first 24 bytes; a JPEG's frame header follows its tables.
    std::ifstream in(*file, std::ios::binary);
    std::string header(file->extension() == ".png" ? 24 : 4096, '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    // A file that is short or cannot be opened leaves fewer bytes than asked for; the zero padding
    // is cut off so that it is not parsed as header data.
    header.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    std::string type;
    std::optional<PictureFile::Size> size = PictureFile::HeaderSize(header, type);
    if (!size || size->w <= 0 || size->h <= 0 || size->w > 16384 || size->h > 16384) {
        return std::nullopt;  // left to the decoder, which reports it
    }
    return Vec2{static_cast<float>(size->w), static_cast<float>(size->h)};
}

// Returns a surface the caller frees, or null with error set. A ready-made rendering goes first,
// and if it is absent or does not decode the source file is decoded instead.
SDL_Surface* SpriteCache::LoadSurface(const std::string& name, std::string& error) const {
    if (name.rfind(kShapePrefix, 0) == 0) {
        std::string_view shape =
            std::string_view(name).substr(std::string_view(kShapePrefix).size());
        if (!shapes_.Find(shape)) {
            error = "no such shape in " + (dir_ / "shapes.json").string();
            return nullptr;
        }
        SDL_Surface* surface = shapes_.Rasterize(shape);
        if (!surface) {
            error = std::string("cannot rasterise: ") + SDL_GetError();
        }
        return surface;
    }
    auto path = SafePath::Resolve(dir_, name);
    if (!path) {
        error = "not a path inside " + dir_.string();
        return nullptr;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        error = "no such file " + path->string();
        return nullptr;
    }
    if (SDL_Surface* raster = LoadRaster(name, *path)) {
        return raster;
    }
    return DecodePicture(*path, error);
}

std::pair<std::string, int> SpriteCache::SplitFit(const std::string& name) {
    size_t at = name.rfind(kFitMark);
    // The mark must have something before it and one to four digits after it, so fit is at most
    // 9999 and cannot overflow. Otherwise the whole name is taken as it stands, with 0 for no
    // fitting: a file name may contain the mark itself.
    if (at == std::string::npos || at == 0 || at + 1 == name.size() || name.size() - at > 5) {
        return {name, 0};
    }
    int fit = 0;
    for (size_t i = at + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return {name, 0};
        }
        fit = fit * 10 + (name[i] - '0');
    }
    if (fit <= 0) {
        return {name, 0};
    }
    return {name.substr(0, at), fit};
}

// Decodes bytes already in memory and stores them under name, replacing what was there. The type
// is found from the content, as there is no extension to go by, and the texture is made at full
// size. On failure the previous entry stays.
bool SpriteCache::AddDecoded(const std::string& name, std::string_view bytes, std::string& error) {
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = IMG_Load_RW(memory, 1);
    if (!surface) {
        error = std::string("cannot decode the picture: ") + IMG_GetError();
        return false;
    }
    Sprite sprite = MakeSprite(surface, error);
    SDL_FreeSurface(surface);
    if (!sprite.texture) {
        return false;
    }
    Keep(name, sprite);
    return true;
}

// Borrows the surface; the caller still frees it. A null texture is the sign of failure, with
// error saying why. It uses the renderer, so it belongs on the thread that draws.
Sprite SpriteCache::MakeSprite(SDL_Surface* surface, std::string& error) const {
    Sprite sprite;
    sprite.w = surface->w;
    sprite.h = surface->h;
    sprite.opaque = PictureFile::IsOpaque(*surface);
    sprite.texture = renderer_ ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (!sprite.texture) {
        error = renderer_ ? std::string("cannot make a texture: ") + SDL_GetError()
                          : std::string("no renderer");
        return Sprite{};
    }
    SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
    return sprite;
}

Sprite SpriteCache::Load(const std::string& name, Vec2 shown) {
    return Finish(name, Decode(name, shown));
}

float SpriteCache::TextureScale(float w, float h, Vec2 shown) const {
    float factor = 1.0f;
    if (shown.x > 0.0f && shown.y > 0.0f && w > 0.0f && h > 0.0f) {
        // The side that needs more pixels decides. A 400 × 200 picture shown at 100 × 100 has
        // ratios 0.25 and 0.5, so the factor is 0.5; with scale_ at 0.75 that makes 0.375. Without
        // a shown size the factor stays 1.
        factor = std::max(shown.x / w, shown.y / h);
    }
    return ScaleStep(scale_ * factor);
}

// Leaves scale_, sprites_ and the renderer untouched, so the worker of DecodeAhead can run it
// while the owner changes those. Reduction to the output scale is left to Decode.
SpriteCache::Decoded SpriteCache::DecodeWhole(const std::string& name) const {
    Decoded decoded;
    auto [base, fit] = SplitFit(name);
    SDL_Surface* surface = LoadSurface(base, decoded.error);
    if (surface && surface->format->format != kFormat) {
        // One texture format for every picture (a JPEG decodes without alpha): the renderer
        // then draws them all with the same shaders.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kFormat, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) {
            decoded.error = std::string("cannot convert: ") + SDL_GetError();
        }
    }
    if (surface && fit > 0) {
        surface = ScaledToFit(surface, fit, decoded.error);
    }
    if (surface) {
        // Recorded after fitting but before the output scale, so this is the size the sprite
        // reports however small its texture gets.
        decoded.w = surface->w;
        decoded.h = surface->h;
    }
    decoded.surface = surface;
    return decoded;
}

SpriteCache::Decoded SpriteCache::Decode(const std::string& name, Vec2 shown) const {
    std::optional<Decoded> ahead = TakeAhead(name);
    Decoded decoded = ahead ? std::move(*ahead) : DecodeWhole(name);
    if (!decoded.surface) {
        return decoded;
    }
    // Shapes skip the scaling and keep the default texScale; Finish likewise leaves them unmarked,
    // so SetScale does not drop them.
    if (name.rfind(kShapePrefix, 0) != 0) {
        decoded.texScale =
            TextureScale(static_cast<float>(decoded.w), static_cast<float>(decoded.h), shown);
    }
    // Sides round up, so 101 pixels at 0.5 become 51. The recorded w and h are not changed, and if
    // scaling fails the null surface and its error go on to Finish.
    if (decoded.texScale < 1.0f) {
        decoded.surface =
            ScaledTo(decoded.surface,
                     static_cast<int>(std::ceil(static_cast<float>(decoded.w) * decoded.texScale)),
                     static_cast<int>(std::ceil(static_cast<float>(decoded.h) * decoded.texScale)),
                     decoded.error);
    }
    return decoded;
}

// Starts decoding names in the background for later calls of Decode. Only one batch exists at a
// time: until DropAhead clears it, further calls are ignored, even when its pictures have all been
// taken.
void SpriteCache::DecodeAhead(std::vector<std::string> names) {
    if (names.empty() || ahead_) {
        return;
    }
    auto ahead = std::make_unique<Ahead>();
    ahead->names = std::move(names);
    // The worker keeps this raw pointer because the batch stays at the same address when its
    // unique_ptr moves into ahead_.
    Ahead* batch = ahead.get();
    try {
        ahead->worker = std::thread([this, batch] {
            for (const std::string& name : batch->names) {
                batch->decoded.push_back(DecodeWhole(name));
            }
            // SDL did not create this thread, so its per-thread data has to be released by hand
            // before the thread ends.
            SDL_TLSCleanup();
        });
    } catch (const std::system_error&) {
        return;  // no thread to spare: the pictures decode when they are shown
    }
    ahead_ = std::move(ahead);
}

// Hands over a decoded picture from the batch, or nothing if it holds none for name. The first
// call waits for the whole batch, not just for this name.
std::optional<SpriteCache::Decoded> SpriteCache::TakeAhead(const std::string& name) const {
    if (!ahead_) {
        return std::nullopt;
    }
    // The threads of LoadTogether can arrive here at once. The lock lets one of them join the
    // worker while the others wait, and after the join nothing else writes to decoded.
    std::lock_guard lock(ahead_->mutex);
    if (ahead_->worker.joinable()) {
        ahead_->worker.join();
    }
    for (size_t i = 0; i < ahead_->names.size(); ++i) {
        // Results were appended in the order of names, so the index fits both lists. A slot with
        // neither surface nor error was already taken, and the search goes on past it.
        if (ahead_->names[i] == name && i < ahead_->decoded.size() &&
            (ahead_->decoded[i].surface || !ahead_->decoded[i].error.empty())) {
            Decoded decoded = std::move(ahead_->decoded[i]);
            // Emptying the slot marks it as taken and keeps DropAhead from freeing a surface that
            // now belongs to the caller.
            ahead_->decoded[i] = {};
            return decoded;
        }
    }
    return std::nullopt;
}

// Waits for the worker to finish its remaining names, then frees the surfaces nobody took; freeing
// a null one does nothing. It takes no lock, so it must not run while other threads are in
// TakeAhead.
void SpriteCache::DropAhead() {
    if (!ahead_) {
        return;
    }
    if (ahead_->worker.joinable()) {
        ahead_->worker.join();
    }
    for (Decoded& decoded : ahead_->decoded) {
        SDL_FreeSurface(decoded.surface);
    }
    ahead_.reset();
}

// Only swaps the pointer. Cached textures belong to the renderer that made them, so they have to
// be cleared before that renderer is destroyed.
void SpriteCache::SetRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
}

Sprite SpriteCache::Finish(const std::string& name, Decoded decoded) const {
    Sprite sprite;
    if (decoded.surface) {
        sprite = MakeSprite(decoded.surface, decoded.error);
        sprite.scaled = sprite.texture && name.rfind(kShapePrefix, 0) != 0;
        // MakeSprite filled in the size of the reduced surface; these lines put back the full size
        // that layout works with.
        sprite.w = decoded.w;
        sprite.h = decoded.h;
        sprite.texScale = decoded.texScale;
        SDL_FreeSurface(decoded.surface);
    }
    if (!sprite.texture) {
        Log::Error("SpriteCache:Load", name + ": " + decoded.error);
    }
    return sprite;
}

void SpriteCache::SetScale(float scale) {
    float step = ScaleStep(scale);
    // Written as a negation so that NaN is refused along with zero and negative values. Steps are
    // multiples of 1/8, which a float holds exactly, so comparing with == is sound: 0.70 and 0.74
    // both become 0.75 and the textures stay.
    if (!(scale > 0.0f) || step == scale_) {
        return;
    }
    scale_ = step;
    // The names are copied first because Release erases from the map being walked here. The
    // pictures are decoded at the new scale when they are next asked for.
    std::vector<std::string> kept;
    for (const auto& [name, sprite] : sprites_) {
        if (sprite.scaled) {
            kept.push_back(name);
        }
    }
    Release(kept);
}

void SpriteCache::LoadTogether(const std::vector<SpriteUse>& uses) {
    struct Job {
        SpriteUse use;
        Decoded decoded;
    };
    std::vector<Job> jobs;
    for (const SpriteUse& use : uses) {
        if (use.name.empty() || sprites_.contains(use.name)) {
            continue;
        }
        // Each name gets one job: emplace at the end keeps the first sprite, so a second texture
        // for the same name would be lost. Uses of 100 × 40 and 60 × 80 merge into 100 × 80.
        auto same = std::find_if(jobs.begin(), jobs.end(),
                                 [&](const Job& job) { return job.use.name == use.name; });
        if (same == jobs.end()) {
            jobs.push_back({use, {}});
        } else {  // shown twice: as large as it is shown
            same->use.shown.x = std::max(same->use.shown.x, use.shown.x);
            same->use.shown.y = std::max(same->use.shown.y, use.shown.y);
        }
    }
    if (jobs.size() < 2) {
        for (const Job& job : jobs) {
            Get(job.use.name, job.use.shown);
        }
        return;
    }
    // The counter gives each index to one thread, which writes only to that job, and jobs no
    // longer grows, so the results need no lock.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            jobs[i].decoded = Decode(jobs[i].use.name, jobs[i].use.shown);
        }
    };
    // hardware_concurrency may report 0, which the clamp turns into 1. The calling thread is one
    // of these: ten jobs on four cores use three helpers, and on sixteen cores five.
    size_t threads = std::min<size_t>(
        jobs.size(), std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kDecodeThreads));
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back([&work] {
                work();
                SDL_TLSCleanup();  // the decoders' error texts, kept per thread
            });
        } catch (const std::system_error&) {
            break;  // no more threads: the ones there are (this one at least) do the rest
        }
    }
    work();
    // The helpers refer to jobs and next on this stack frame, so they must all end before the
    // results are read and the function returns.
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (Job& job : jobs) {
        sprites_.emplace(job.use.name, Finish(job.use.name, std::move(job.decoded)));
    }
}

// The surface stays the caller's to free. A null surface or a failed texture is logged and leaves
// an earlier sprite of that name in place.
bool SpriteCache::Put(const std::string& name, SDL_Surface* surface) {
    std::string error = "no picture";
    Sprite sprite = surface ? MakeSprite(surface, error) : Sprite{};
    if (!sprite.texture) {
        Log::Error("SpriteCache:Put", name + ": " + error);
        return false;
    }
    Keep(name, sprite);
    return true;
}

// Takes ownership of the sprite's texture and destroys the one it replaces, so that a raw texture
// pointer copied from the old sprite is no longer valid.
void SpriteCache::Keep(const std::string& name, const Sprite& sprite) {
    Sprite& kept = sprites_[name];
    if (kept.texture) {
        SDL_DestroyTexture(kept.texture);
    }
    kept = sprite;
}

}  // namespace manna
