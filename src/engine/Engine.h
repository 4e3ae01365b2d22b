#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/FrameListenerRegistration.h"
#include "engine/KeyEvent.h"
#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/TweenSystem.h"
#include "engine/WindowGeometry.h"

namespace manna {

class AudioBackend;
class FrameListener;
class FontCache;
class InputRouter;
class LayoutLoader;
class MainThreadQueue;
class Node;
class OffscreenTarget;
class Renderer;
class Scheduler;
class SceneManager;
class SpriteCache;
class TextRenderer;
class TweenSystem;
struct Viewport;

struct EngineConfig {
    bool headless = false;
    std::filesystem::path assetsDir;  // holds layouts/, sprites/, config/, content/
    // Assets the build makes from tools/ (audio/, packed content); empty = the build's own.
    std::filesystem::path generatedDir;
    // Window size in screen points asked for (the command line); 0 = the place kept from the
    // last run when it is on a display, else fitted to the display (WindowGeometry).
    int windowWidth = 0;
    int windowHeight = 0;
    std::string title = "Manna";
    bool audio = true;  // false = the null audio backend
    // Where the window's place is kept between runs; empty = not kept.
    std::filesystem::path windowFile{};
    // Headless output in pixels, letterboxed like a window of that size; 0 = the canvas.
    int outputWidth = 0;
    int outputHeight = 0;
};

// The game engine: one thread, one frame at a time. Each frame pumps input and the
// main-thread queue, advances tweens and delayed calls by the scaled frame time, runs the
// behaviours of the current scene, switches scenes, frees destroyed nodes and draws.
class Engine {
public:
    static Engine* instance;

    Engine(EngineConfig config, MainThreadQueue& queue);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Starts the SDL subsystems the game uses and the window (or the offscreen target).
    // Returns false with a one-line reason when that is impossible.
    bool Init(std::string& error);

    // --- time ------------------------------------------------------------------------
    float timeScale = 1.0f;  // 0 freezes game time
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    uint64_t FrameCount() const { return frameCount_; }

    // --- systems ---------------------------------------------------------------------
    TweenSystem& Tweens() { return *tweens_; }
    Scheduler& GetScheduler() { return *scheduler_; }
    SceneManager& Scenes() { return *scenes_; }
    InputRouter& Input() { return *input_; }
    LayoutLoader& Layouts() { return *layouts_; }
    AudioBackend& Audio() { return *audio_; }
    // Null until Init has made the renderer.
    SpriteCache* Sprites() { return drawer_ ? sprites_.get() : nullptr; }
    // The sprite cache before Init, for SpriteCache::DecodeAhead only.
    SpriteCache& AheadSprites() { return *sprites_; }
    TextRenderer* Texts() { return textRenderer_.get(); }
    const EngineConfig& Config() const { return config_; }
    // Where the build put the generated assets: the configured directory, else
    // $MANNA_GENERATED_DIR, else the build tree's own.
    std::filesystem::path GeneratedDir() const;
    // The generated directory an engine configured with `configured` uses: that one when set,
    // else MANNA_GENERATED_DIR, else the build's.
    static std::filesystem::path GeneratedDirFor(const std::filesystem::path& configured);
    bool IsHeadless() const { return config_.headless; }

    // Steps the listener every frame, before the behaviours, in the order added, until the
    // returned registration goes; one removed during a frame is not called again. A listener
    // added twice (or null) gets an empty registration and is stepped once.
    [[nodiscard]] FrameListenerRegistration AddFrameListener(FrameListener* listener);

    // Queues the pictures of the subtree's active parts (the subtree itself may be hidden) to
    // be decoded one a frame, so a view shown later does not decode all of its pictures in the
    // frame that shows it.
    void PreloadInSteps(const Node& subtree);
    static constexpr size_t kPreloadsPerFrame = 1;
    // Frees the pictures of a subtree that will not be shown again (a view shown once), but
    // for those that the rest of the current scene shows too.
    void ReleaseSprites(const Node& subtree);

    // --- the loop ----------------------------------------------------------------------
    // One frame of logic with a frame time of dt seconds (unscaled); once a frame has been
    // drawn, ends by decoding the next queued pictures (PreloadInSteps).
    void Step(float dt);
    // Draws the current scene to the window or the offscreen target and presents it; a frame
    // that would show what is already shown is skipped (false) unless force is set.
    bool Render(bool force = false);
    // Runs the windowed game until the window closes, Quit is called or quitRequested says so.
    void Run();
    void Quit() { quit_ = true; }
    // Full screen on the window's display and back (F11); nothing headless.
    void ToggleFullscreen();
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error);

    // True when anything would change the picture without new input.
    bool IsAnimating() const { return VisibleMotion() != Motion::None; }
    // What changes the picture without new input: only what can be seen counts (nodes that
    // are active and not fully transparent), ambient decoration apart from play animation.
    Motion VisibleMotion() const;
    // Seconds of real time until the loop should run the next frame: 1/60 while a play
    // animation runs, 1/30 for ambient decoration alone, else when the next delayed call is
    // due (at most kIdleSeconds; null when nothing is scheduled).
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kAmbientFrameSeconds = 1.0 / 30.0;
    static constexpr double kIdleSeconds = 0.5;
    std::optional<double> NextFrameIn() const;
    // The drawer of the last frame: what it drew (Renderer::Stats), for measuring.
    Renderer* Drawer() { return drawer_.get(); }

    // Called with true when the app goes to the background (minimised, focus lost) and with
    // false when it comes back. The app flushes the store and pauses audio here.
    std::function<void(bool paused)> onPause;
    // Keys not taken by the screen (Esc for back when no behaviour handled it, ...).
    std::function<void(const KeyEvent&)> onUnhandledKey;
    // Asked at every pass of Run (paused or not): true ends it as closing the window does.
    std::function<bool()> quitRequested;

    // Feeds input directly (scenario runner, tests), in canvas coordinates.
    void PointerDown(float cx, float cy);
    void PointerMove(float cx, float cy);
    void PointerUp(float cx, float cy);
    void Key(const KeyEvent& key);

private:
    // The topmost shown freezing layer (Node::freezesBelow), null when none is shown.
    const Node* ShownFreezer() const;
    // Whether a node lies under that layer; empty for no layer.
    static std::function<bool(const Node&)> CoveredUnder(const Node* freezer);
    friend class FrameListenerRegistration;
    void RemoveFrameListener(FrameListener* listener);

    // Handles pending events, first waiting up to timeoutMs for one; returns how many.
    int PumpEvents(bool waitForEvent, int timeoutMs);
    void HandleEvent(const SDL_Event& e);
    void UpdateBehaviours(float dt, float unscaledDt);
    void SetPaused(bool paused);
    Vec2 WindowToCanvas(int x, int y) const;
    // Where the window opens: the asked size, the kept place or a fitted one.
    WindowRect PlaceWindow() const;
    // Notes the window's place while it is neither full screen nor maximised.
    void NoteWindowPlace();

    EngineConfig config_;
    MainThreadQueue& queue_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    // The window's last place in normal state, kept at the end of the run.
    std::optional<WindowRect> windowPlace_;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<OffscreenTarget> offscreen_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<LayoutLoader> layouts_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<SpriteCache> sprites_;
    // Gives freed memory back once no picture has loaded for kTrimAfterSeconds.
    void GiveBackAfterLoading();
    static constexpr double kTrimAfterSeconds = 1.0;
    size_t spritesSeen_ = 0;
    double trimAt_ = 0.0;
    bool frameShown_ = false;  // a first frame has been drawn
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<TextRenderer> textRenderer_;
    std::unique_ptr<Renderer> drawer_;
    // Reused every frame so the walks over the tree allocate nothing.
    std::vector<class Component*> updating_;
    std::vector<FrameListener*> frameListeners_;
    mutable std::vector<Node*> walk_;

    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    uint64_t frameCount_ = 0;
    bool quit_ = false;
    bool paused_ = false;
    // The window was uncovered or resized: its picture must be drawn again.
    bool redrawAll_ = false;
    // Tells registrations whether this engine still exists.
    ActionScope alive_;
};

}  // namespace manna
