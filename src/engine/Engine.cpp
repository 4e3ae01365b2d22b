/*
 * Owns the game's subsystems and drives them from one loop on SDL. The constructor creates the
 * parts that need no renderer; Init starts SDL and builds the rest on a window or, headless, on an
 * offscreen target. Run then repeats: measure what moves, wait or poll for events, Step the game,
 * Render, and sleep off the rest of the frame. Pointer and key events are turned into canvas
 * coordinates and engine keys and go to the current scene's root. The tree walks of the member
 * functions share one scratch stack, so one walk must be finished before another starts.
 */
#include "engine/Engine.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/AudioBackend.h"
#include "engine/Behaviour.h"
#include "engine/FontCache.h"
#include "engine/FrameListener.h"
#include "engine/Image.h"
#include "engine/InputRouter.h"
#include "engine/LayoutLoader.h"
#include "engine/MixerAudio.h"
#include "engine/Node.h"
#include "engine/NullAudio.h"
#include "engine/OffscreenTarget.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/SpriteCache.h"
#include "engine/TextRenderer.h"
#include "engine/TweenSystem.h"
#include "engine/Viewport.h"
#include "platform/HeapTrim.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"

namespace manna {

Engine* Engine::instance = nullptr;

namespace {

// A frame never advances the game by more than this (after a stall or a debugger stop).
constexpr float kMaxFrameSeconds = 1.0f;

// The static registers one event type on first use and returns the same number after that;
// registering on each call would use up a new type per wake-up.
Uint32 WakeEventType() {
    static Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// Works only for runs that are consecutive and equally ordered in both enums: SDLK_c is 2 past
// SDLK_a, so it becomes the value 2 past Key::A. Reordering Key would break this silently.
Key Offset(Key first, SDL_Keycode sym, SDL_Keycode firstSym) {
    return static_cast<Key>(static_cast<int>(first) + static_cast<int>(sym - firstSym));
}

// The one translation of SDL's key codes into the engine's key names.
Key KeyFromSdl(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return Offset(Key::A, sym, SDLK_a);
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        return Offset(Key::Digit0, sym, SDLK_0);
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return Offset(Key::F1, sym, SDLK_F1);
    }
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::Unknown;
    }
}

// The sprite names of the subtree's pictures in drawing order; `skip` and its subtree are left
// out, and with activeOnly so are the inactive nodes below the subtree's own.
std::vector<std::string> SpritesOf(const Node& subtree, const Node* skip, bool activeOnly) {
    std::vector<std::string> names;
    // An explicit stack instead of recursion. Children go on in reverse so that the first child
    // comes off first, which gives parents before children and earlier siblings first.
    std::vector<const Node*> stack{&subtree};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        // The subtree's own root passes even while inactive, so a screen that is still hidden can
        // have its pictures listed before it is shown.
        if (n == skip || (activeOnly && n != &subtree && !n->IsActiveSelf())) {
            continue;
        }
        if (const Image* image = n->Get<Image>(); image && !image->sprite.empty()) {
            names.push_back(image->sprite);
        }
        for (auto it = n->Children().rbegin(); it != n->Children().rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return names;
}

}  // namespace

Engine::Engine(EngineConfig config, MainThreadQueue& queue)
    : config_(std::move(config)),
      queue_(queue),
      tweens_(std::make_unique<TweenSystem>()),
      scheduler_(std::make_unique<Scheduler>()),
      layouts_(std::make_unique<LayoutLoader>(config_.assetsDir / LayoutLoader::kFolder)),
      scenes_(std::make_unique<SceneManager>()),
      input_(std::make_unique<InputRouter>()) {
    instance = this;
    // Before the renderer, so the first screen's pictures can decode while it starts; the
    // decoders are set up here, before any thread decodes.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    sprites_ = std::make_unique<SpriteCache>(nullptr, config_.assetsDir / "sprites",
                                             GeneratedDir() / "sprites");
    TweenSystem::instance = tweens_.get();
    Scheduler::instance = scheduler_.get();
    LayoutLoader::instance = layouts_.get();
    SceneManager::instance = scenes_.get();
}

Engine::~Engine() {
    // Nodes go first, while the tweens, caches and audio still exist. The drawing parts follow in
    // the reverse of the order they were built on each other, ahead of the SDL renderer.
    scenes_->Unload();
    tweens_->KillAll();
    Node::CollectGarbage();
    drawer_.reset();
    textRenderer_.reset();
    fonts_.reset();
    sprites_.reset();
    audio_.reset();
    offscreen_.reset();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        // windowPlace_ is the last ordinary place, since NoteWindowPlace ignores full screen,
        // maximized and minimized states. A window closed in full screen therefore saves the place
        // it had before.
        if (windowPlace_ && !config_.windowFile.empty()) {
            WindowGeometry::Save(config_.windowFile, *windowPlace_);
        }
        SDL_DestroyWindow(window_);
    }
    // The wake-up pushes an SDL event, so it is removed before SDL shuts down.
    queue_.SetWakeup(nullptr);
    if (sdlStarted_) {
        if (TTF_WasInit()) {
            TTF_Quit();
        }
        SDL_Quit();
    }
    IMG_Quit();
    // Each pointer is cleared only if it is still this engine's; another engine may have replaced
    // it in the meantime.
    if (TweenSystem::instance == tweens_.get()) {
        TweenSystem::instance = nullptr;
    }
    if (Scheduler::instance == scheduler_.get()) {
        Scheduler::instance = nullptr;
    }
    if (LayoutLoader::instance == layouts_.get()) {
        LayoutLoader::instance = nullptr;
    }
    if (SceneManager::instance == scenes_.get()) {
        SceneManager::instance = nullptr;
    }
    if (instance == this) {
        instance = nullptr;
    }
}

std::filesystem::path Engine::GeneratedDir() const {
    return GeneratedDirFor(config_.generatedDir);
}

std::filesystem::path Engine::GeneratedDirFor(const std::filesystem::path& configured) {
    if (!configured.empty()) {
        return configured;
    }
    if (const char* env = std::getenv("MANNA_GENERATED_DIR")) {
        return env;
    }
    return MANNA_DEFAULT_GENERATED_DIR;
}

// On false, what was already created is left for the destructor, which checks the window, the
// renderer and sdlStarted_. The signal hint comes before SDL_Init, which would otherwise install
// SDL's own handlers for SIGINT and SIGTERM.
bool Engine::Init(std::string& error) {
    // Only what the game uses: no joystick, haptic or game controller start-up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    Uint32 systems = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (!config_.headless) {
        systems |= SDL_INIT_VIDEO;
    }
    if (SDL_Init(systems) != 0) {
        error = std::string("could not start SDL: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("Engine:Init", std::string("fonts unavailable: ") + TTF_GetError());
    }

    if (config_.headless) {
        bool sized = config_.outputWidth > 0 && config_.outputHeight > 0;
        offscreen_ = std::make_unique<OffscreenTarget>(
            sized ? config_.outputWidth : static_cast<int>(kCanvasWidth),
            sized ? config_.outputHeight : static_cast<int>(kCanvasHeight));
        renderer_ = nullptr;
        if (!offscreen_->GetRenderer()) {
            error = "could not create the offscreen renderer";
            return false;
        }
    } else {
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        WindowRect place = PlaceWindow();
        window_ = SDL_CreateWindow(config_.title.c_str(), place.x, place.y, place.w, place.h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("could not open the game window: ") + SDL_GetError();
            return false;
        }
        NoteWindowPlace();
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            Log::Warn("Engine:Init", "no hardware renderer, drawing in software");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            error = std::string("could not create a renderer: ") + SDL_GetError();
            return false;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // Work posted to the queue must end a sleep in SDL_WaitEventTimeout. HandleEvent ignores
        // this event type; its arrival alone lets an unpaused Run go on to Step, which drains the
        // queue.
        queue_.SetWakeup([] {
            SDL_Event e{};
            e.type = WakeEventType();
            SDL_PushEvent(&e);
        });
    }

    SDL_Renderer* target = config_.headless ? offscreen_->GetRenderer() : renderer_;
    sprites_->SetRenderer(target);
    layouts_->nativeSize = [this](const std::string& sprite) {
        return sprites_->NativeSize(sprite);
    };
    fonts_ = std::make_unique<FontCache>();
    textRenderer_ = std::make_unique<TextRenderer>(target, *fonts_);
    drawer_ = std::make_unique<Renderer>(target, *sprites_, *textRenderer_);
    if (config_.headless) {
        drawer_->outputFormat = SDL_PIXELFORMAT_RGBA32;
    }

    if (config_.audio && !config_.headless) {
        audio_ = std::make_unique<MixerAudio>(queue_, GeneratedDir() / "audio");
    } else {
        audio_ = std::make_unique<NullAudio>();
    }
    return true;
}

// A size given in the config wins and is centred on the first usable display. Next comes the saved
// place, if Restore accepts it for the displays present now, and last a fit to that first display.
WindowRect Engine::PlaceWindow() const {
    std::vector<WindowRect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) {
            displays.push_back({r.x, r.y, r.w, r.h});
        }
    }
    WindowRect primary = displays.empty() ? WindowRect{0, 0, 1280, 800} : displays.front();
    if (config_.windowWidth > 0 && config_.windowHeight > 0) {
        return {primary.x + (primary.w - config_.windowWidth) / 2,
                primary.y + (primary.h - config_.windowHeight) / 2, config_.windowWidth,
                config_.windowHeight};
    }
    if (!config_.windowFile.empty()) {
        if (auto saved = WindowGeometry::Load(config_.windowFile)) {
            if (auto restored = WindowGeometry::Restore(*saved, displays)) {
                return *restored;
            }
        }
    }
    return WindowGeometry::Fit(primary);
}

void Engine::NoteWindowPlace() {
    Uint32 flags = SDL_GetWindowFlags(window_);
    // Keeps the last ordinary place, which these states would otherwise overwrite. SDL's desktop
    // full screen flag contains the plain full screen bit, so one test covers both.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) {
        return;
    }
    WindowRect place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.w, &place.h);
    // The position is the inside of the window's frame, but a new window is placed by its
    // frame: kept as the frame's, or the window creeps by its title bar every run.
    int top = 0;
    int left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        // With borders of 30 on top and 1 on the left, an inside at (100, 130) is kept as (99,
        // 100). The size stays that of the inside, as SDL_CreateWindow expects.
        place.x -= left;
        place.y -= top;
    }
    windowPlace_ = place;
}

void Engine::ToggleFullscreen() {
    if (!window_) {
        return;
    }
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warn("Engine:Fullscreen", SDL_GetError());
    }
}

void Engine::UpdateBehaviours(float dt, float unscaledDt) {
    Node* root = scenes_->Current();
    if (!root) {
        return;
    }
    // Collect first: behaviours may create or destroy nodes while they run.
    updating_.clear();
    // The walk is finished before the first Update runs, so a behaviour that leads to another use
    // of walk_ cannot disturb it.
    std::vector<Node*>& stack = walk_;
    stack.assign(1, root);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->IsActiveSelf() || n->IsDestroyed()) {
            continue;
        }
        for (const auto& c : n->Components()) {
            if (c->WantsUpdate()) {
                updating_.push_back(c.get());
            }
        }
        const auto& children = n->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    // State is checked again because an earlier Update in this pass may have destroyed a node or
    // switched off an ancestor, hence the test of the whole hierarchy. Step collects destroyed
    // nodes only after this pass.
    for (Component* c : updating_) {
        Node* n = c->GetNode();
        if (n && !n->IsDestroyed() && n->IsActiveInHierarchy()) {
            c->Update(dt, unscaledDt);
        }
    }
}

// One frame in a fixed order: posted work, tweens, delayed calls, frame listeners, behaviours,
// then scene changes and the removal of destroyed nodes. Those last two come late so that the
// earlier parts do not lose a node or scene they are working on.
void Engine::Step(float frameSeconds) {
    // A stall of 5 s counts as 1 s; with timeScale 0.5 that is 0.5 s of scaled time. A negative
    // frame time or time scale counts as 0, so neither clock runs backwards.
    unscaledDeltaTime_ = std::clamp(frameSeconds, 0.0f, kMaxFrameSeconds);
    deltaTime_ = unscaledDeltaTime_ * std::max(0.0f, timeScale);
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;

    queue_.Drain();
    // Decoration under a freezing layer is not drawn, so it is not stepped either.
    tweens_->Update(deltaTime_, unscaledDeltaTime_, CoveredUnder(ShownFreezer()));
    scheduler_->Update(deltaTime_, unscaledDeltaTime_);
    // By index: a listener may add or remove listeners while it runs.
    for (size_t i = 0; i < frameListeners_.size(); ++i) {
        // Null where a listener was removed. The bound is read on each pass, so one added during
        // the walk is called in this same frame.
        if (FrameListener* listener = frameListeners_[i]) {
            listener->OnFrame(deltaTime_, unscaledDeltaTime_);
        }
    }
    std::erase(frameListeners_, nullptr);
    UpdateBehaviours(deltaTime_, unscaledDeltaTime_);
    scenes_->ApplyPending();
    Node::CollectGarbage();
    // Not before the first frame is shown: that one waits for nothing it does not show.
    if (sprites_ && frameShown_) {
        sprites_->LoadQueued(kPreloadsPerFrame);
        GiveBackAfterLoading();
    }
}

void Engine::GiveBackAfterLoading() {
    // Decoding pictures (and, at start, reading the content) frees megabytes the C library
    // keeps for later: once the pictures have stopped coming for a moment, they go back.
    size_t loaded = sprites_->LoadedCount();
    // Each change of the count moves the deadline, so memory goes back once per burst and not
    // between pictures. A trimAt_ of 0 means nothing is due: if the count changes at 20 s, the
    // trim comes at 20 s plus kTrimAfterSeconds, and trimAt_ returns to 0.
    if (loaded != spritesSeen_) {
        spritesSeen_ = loaded;
        trimAt_ = unscaledTime_ + kTrimAfterSeconds;
    } else if (trimAt_ > 0.0 && unscaledTime_ >= trimAt_) {
        trimAt_ = 0.0;
        HeapTrim::GiveBackFree();
    }
}

// Hands the names to the cache's queue; Step calls LoadQueued on it each frame once a first frame
// has been shown. Inactive nodes below the subtree's root are left out.
void Engine::PreloadInSteps(const Node& subtree) {
    if (sprites_) {
        sprites_->QueuePreload(SpritesOf(subtree, nullptr, true));
    }
}

void Engine::ReleaseSprites(const Node& subtree) {
    if (!sprites_) {
        return;
    }
    // Inactive nodes count on both sides: pictures of hidden parts are released too, and a hidden
    // node elsewhere in the tree still keeps its picture. If the subtree uses a and b and the rest
    // uses b and c, only a is released.
    std::vector<std::string> names = SpritesOf(subtree, nullptr, false);
    const Node* root = &subtree;
    while (root->Parent()) {
        root = root->Parent();
    }
    std::vector<std::string> kept = SpritesOf(*root, &subtree, false);
    std::sort(kept.begin(), kept.end());
    std::erase_if(names, [&](const std::string& name) {
        return std::binary_search(kept.begin(), kept.end(), name);
    });
    sprites_->Release(names);
}

FrameListenerRegistration Engine::AddFrameListener(FrameListener* listener) {
    if (!listener || std::find(frameListeners_.begin(), frameListeners_.end(), listener) !=
                         frameListeners_.end()) {
        return {};
    }
    frameListeners_.push_back(listener);
    return FrameListenerRegistration(*this, alive_.Ref(), *listener);
}

void Engine::RemoveFrameListener(FrameListener* listener) {
    // Cleared rather than erased, so a frame walking the list keeps its place.
    std::replace(frameListeners_.begin(), frameListeners_.end(), listener,
                 static_cast<FrameListener*>(nullptr));
}

// True when something was drawn. False before Init has built the drawing parts, or when the drawer
// reports that it drew nothing.
bool Engine::Render(bool force) {
    SDL_Renderer* target = config_.headless ? offscreen_->GetRenderer() : renderer_;
    if (!target || !drawer_) {
        return false;
    }
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(target, &w, &h);
    Viewport viewport = Viewport::Fit(w, h);
    sprites_->SetScale(viewport.scale);
    bool drawn = true;
    if (Node* root = scenes_->Current()) {
        drawn = drawer_->Render(*root, viewport, force);
    } else {
        // Without a scene the screen is cleared to black and drawn stays true, so the clear is
        // presented and counts as the first frame.
        SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
        SDL_RenderClear(target);
    }
    if (drawn && !config_.headless) {
        SDL_RenderPresent(renderer_);
    }
    if (drawn && !frameShown_) {
        sprites_->DropAhead();  // what the first frame did not show
    }
    frameShown_ = frameShown_ || drawn;
    return drawn;
}

const Node* Engine::ShownFreezer() const {
    // The topmost shown freezing layer (a modal dialog).
    const Node* freezer = nullptr;
    if (Node* root = scenes_->Current()) {
        std::vector<Node*>& stack = walk_;
        stack.assign(1, root);
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (!n->IsActiveSelf()) {
                continue;
            }
            if (n->freezesBelow &&
                (!freezer || n->EffectiveDrawOrder() >= freezer->EffectiveDrawOrder())) {
                freezer = n;
            }
            for (const auto& child : n->Children()) {
                stack.push_back(child.get());
            }
        }
    }
    return freezer;
}

// Returns an empty function when nothing freezes, so callers test it before calling. The result
// holds the bare freezer pointer and is for use at once, while that node exists.
std::function<bool(const Node&)> Engine::CoveredUnder(const Node* freezer) {
    if (!freezer) {
        return {};
    }
    // Drawn before the layer and not a part of it.
    return [freezer](const Node& node) {
        // With the layer at order 100, a node of order 10 elsewhere is covered, but one inside the
        // layer is not, whatever its order. A node of equal order is not covered either.
        for (const Node* n = &node; n; n = n->Parent()) {
            if (n == freezer) {
                return false;
            }
        }
        return node.EffectiveDrawOrder() < freezer->EffectiveDrawOrder();
    };
}

Motion Engine::VisibleMotion() const {
    if (scenes_->HasPending() || queue_.HasPending()) {
        return Motion::Full;
    }
    Node* root = scenes_->Current();
    // Ambient decoration under a shown freezing layer is not drawn.
    std::function<bool(const Node&)> covered = CoveredUnder(ShownFreezer());
    std::vector<Node*>& stack = walk_;
    Motion motion = tweens_->VisibleMotion(covered);
    if (motion == Motion::Full || !root) {
        return motion;
    }
    // ShownFreezer has finished with walk_ by now; calling it after this assignment would wipe the
    // walk.
    stack.assign(1, root);
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (!n->IsActiveSelf() || n->alpha <= 0.0f) {
            continue;
        }
        for (const auto& c : n->Components()) {
            if (c->IsAnimating()) {
                // Real animation wins at once, even under a freezing layer; only ambient
                // components are tested for cover. As Full returns directly, motion can only rise
                // from None to Ambient here.
                if (!c->IsAmbient()) {
                    return Motion::Full;
                }
                if (!covered || !covered(*n)) {
                    motion = Motion::Ambient;
                }
            }
        }
        for (const auto& child : n->Children()) {
            stack.push_back(child.get());
        }
    }
    return motion;
}

std::optional<double> Engine::NextFrameIn() const {
    switch (VisibleMotion()) {
        case Motion::Full:
            return kFrameSeconds;
        case Motion::Ambient:
            return kAmbientFrameSeconds;
        case Motion::None:
            break;
    }
    // An overdue call gives 0 and a distant one is cut to kIdleSeconds. No value at all means that
    // neither motion nor a delayed call asks for a frame.
    if (auto due = scheduler_->NextDueIn()) {
        return std::clamp(static_cast<double>(*due), 0.0, kIdleSeconds);
    }
    return std::nullopt;
}

Vec2 Engine::WindowToCanvas(int x, int y) const {
    int ww = 0;
    int wh = 0;
    int pw = 0;
    int ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    // Mouse events count window units while the renderer counts pixels: a window 1280 units wide
    // with 2560 pixels gives a ratio of 2. A width of 0 cannot be divided by, so it gets 1.
    float ratio = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    return Viewport::Fit(pw, ph).WindowToCanvas(static_cast<float>(x), static_cast<float>(y),
                                                ratio);
}

void Engine::PointerDown(float cx, float cy) {
    if (Node* root = scenes_->Current()) {
        input_->PointerDown(*root, {cx, cy});
    }
}

void Engine::PointerMove(float cx, float cy) {
    if (Node* root = scenes_->Current()) {
        input_->PointerMove(*root, {cx, cy});
    }
}

void Engine::PointerUp(float cx, float cy) {
    if (Node* root = scenes_->Current()) {
        input_->PointerUp(*root, {cx, cy});
    }
}

void Engine::Key(const KeyEvent& key) {
    Node* root = scenes_->Current();
    bool handled = root && input_->Key(*root, key);
    if (!handled && onUnhandledKey) {
        onUnhandledKey(key);
    }
}

void Engine::SetPaused(bool paused) {
    // Minimizing a window can report both the loss of focus and the minimizing; only the first
    // gets through, so audio and onPause see one call per change.
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (audio_) {
        if (paused) {
            audio_->PauseAll();
        } else {
            audio_->ResumeAll();
        }
    }
    if (onPause) {
        onPause(paused);
    }
}

void Engine::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_MOVED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    NoteWindowPlace();
                    redrawAll_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    redrawAll_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also sends touches as mouse events; taking them here would deliver a tap twice,
            // as the finger events below handle it already.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                Vec2 p = WindowToCanvas(e.button.x, e.button.y);
                PointerDown(p.x, p.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID) {
                Vec2 p = WindowToCanvas(e.motion.x, e.motion.y);
                PointerMove(p.x, p.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                Vec2 p = WindowToCanvas(e.button.x, e.button.y);
                PointerUp(p.x, p.y);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int pw = 0;
            int ph = 0;
            SDL_GetRendererOutputSize(renderer_, &pw, &ph);
            // SDL gives finger positions as fractions of the window, so they are scaled to pixels
            // first: 0.5 of 2560 is 1280. They do not need the ratio that mouse positions do.
            Vec2 p = Viewport::Fit(pw, ph).ScreenToCanvas(e.tfinger.x * static_cast<float>(pw),
                                                          e.tfinger.y * static_cast<float>(ph));
            if (e.type == SDL_FINGERDOWN) {
                PointerDown(p.x, p.y);
            } else if (e.type == SDL_FINGERMOTION) {
                PointerMove(p.x, p.y);
            } else {
                PointerUp(p.x, p.y);
            }
            break;
        }
        case SDL_KEYDOWN: {
            KeyEvent key;
            key.key = KeyFromSdl(e.key.keysym.sym);
            key.repeat = e.key.repeat != 0;
            key.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            key.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            // Full screen belongs to the window, not to a screen of the game.
            if (key.key == Key::F11) {
                // Holding the key would otherwise flip the mode back and forth. The break below
                // keeps F11 from the scene and from onUnhandledKey.
                if (!key.repeat) {
                    ToggleFullscreen();
                }
                break;
            }
            Key(key);
            break;
        }
        case SDL_TEXTINPUT:
            input_->TextInput(e.text.text);
            break;
        default:
            break;
    }
}

int Engine::PumpEvents(bool waitForEvent, int timeoutMs) {
    int handled = 0;
    SDL_Event e;
    // Blocks for the first event at most, up to timeoutMs; whatever else has arrived is then taken
    // without waiting, so one call handles the whole backlog.
    if (waitForEvent && SDL_WaitEventTimeout(&e, timeoutMs)) {
        HandleEvent(e);
        ++handled;
    }
    while (SDL_PollEvent(&e)) {
        HandleEvent(e);
        ++handled;
    }
    return handled;
}

void Engine::Run() {
    using ClockT = std::chrono::steady_clock;
    auto last = ClockT::now();
    auto quitting = [this] { return quit_ || (quitRequested && quitRequested()); };
    while (!quitting()) {
        // Nothing that can be seen moves: sleep until an event arrives or the next delayed
        // call is due. Ambient decoration alone runs at the reduced frame rate.
        Motion motion = paused_ ? Motion::None : VisibleMotion();
        bool idle = motion == Motion::None;
        int timeoutMs = static_cast<int>(kIdleSeconds * 1000.0);
        // With the next call due in 0.25 s the wait is 250 ms. With none due, or while paused, it
        // is kIdleSeconds, after which quitRequested is asked again.
        if (idle && !paused_) {
            if (auto next = NextFrameIn()) {
                timeoutMs = static_cast<int>(*next * 1000.0);
            }
        }
        auto frameStart = ClockT::now();
        PumpEvents(idle, timeoutMs);
        // Checked again because the events just handled may have asked to quit; no further frame
        // is then stepped or drawn.
        if (quitting()) {
            break;
        }
        auto now = ClockT::now();
        float elapsed = std::chrono::duration<float>(now - last).count();
        // Moved on before the pause check, so time spent paused is not handed to the first Step
        // after it.
        last = now;
        if (paused_) {
            continue;
        }
        Step(elapsed);
        // A frame that shows nothing new draws nothing.
        Render(redrawAll_);
        redrawAll_ = false;
        double frameSeconds = motion == Motion::Ambient ? kAmbientFrameSeconds : kFrameSeconds;
        auto spent = std::chrono::duration<double>(ClockT::now() - frameStart).count();
        // An idle pass already slept in PumpEvents. Otherwise only what is left of the frame is
        // slept, counted from before the events: 6 ms of work leaves the frame length less 6 ms.
        if (!idle && spent < frameSeconds) {
            SDL_Delay(static_cast<Uint32>((frameSeconds - spent) * 1000.0));
        }
    }
}

bool Engine::SaveScreenshot(const std::filesystem::path& file, std::string& error) {
    // A window's back buffer holds nothing once presented: draw it again.
    Render(!config_.headless);
    bool ok = config_.headless ? offscreen_->SaveScreenshot(file)
                               : OffscreenTarget::SaveRendererScreenshot(renderer_, file);
    if (!ok) {
        error = "could not write the screenshot " + file.string();
    }
    return ok;
}

}  // namespace manna
