/*
 * Plays one music track and short effects through SDL_mixer, loading each file on first use and
 * keeping it until the backend is destroyed. If the device fails to open, open_ stays false and
 * the playback calls return early. The end of a track travels from SDL_mixer's hook through a
 * shared Hook and the main-thread queue to OnFinished, which compares generations before calling
 * the callback. Two pause flags, one for the music alone and one for everything, together decide
 * whether a resume call makes the track audible.
 */
#include "engine/MixerAudio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/SafePath.h"

namespace manna {

// The queue is a plain pointer, so the queue must outlive any track end that can still be
// reported. The two atomics are what the mixer's thread reads while the main thread writes them.
struct MixerAudio::Hook {
    MainThreadQueue* queue = nullptr;
    MixerAudio* owner = nullptr;          // touched on the main thread only
    std::atomic<bool> halting{false};     // set while we stop or replace the track ourselves
    std::atomic<unsigned> generation{0};  // bumped by every PlayMusic
};

namespace {

// SDL_mixer's music hook takes no user data: the live backend is kept here.
std::mutex gHookMutex;
// Weak, so this global never keeps a destroyed backend's state alive; the hook simply finds
// nothing to lock.
std::weak_ptr<MixerAudio::Hook> gHook;

// Sends file descriptor 2 to /dev/null while alive. ALSA writes a screen of its own errors
// there when no sound card exists; SDL reports the failure that matters through its error.
class StderrMuted {
public:
    // Flushing first sends text that is already buffered to the real stderr. If any step fails,
    // descriptor 2 is put back and output stays visible.
    StderrMuted() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
            Restore();
        }
        // After dup2, descriptor 2 holds its own reference to /dev/null, so this one can go at
        // once.
        if (null >= 0) {
            close(null);
        }
    }
    ~StderrMuted() { Restore(); }
    StderrMuted(const StderrMuted&) = delete;
    StderrMuted& operator=(const StderrMuted&) = delete;

private:
    // The flush comes before dup2 so that text buffered while muted still goes to /dev/null.
    // Setting saved_ to -1 makes a second call do nothing, as when the constructor has already
    // restored.
    void Restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }
    int saved_ = -1;
};

// Maps 0..1 to SDL_mixer's 0..128 and clamps what lies outside: 0.5 gives 64, 1.7 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudio::MixerAudio(MainThreadQueue& queue, std::filesystem::path audioDir)
    : dir_(std::move(audioDir)), hook_(std::make_shared<Hook>()) {
    hook_->queue = &queue;
    hook_->owner = this;
    std::string failure;
    {
        StderrMuted muted;
        // If the audio subsystem is already up, it belongs to someone else; ownsAudioSubsystem_
        // stays false and the destructor leaves it running.
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                failure = std::string("no audio, playing silent: ") + SDL_GetError();
            } else {
                ownsAudioSubsystem_ = true;
            }
        }
        if (failure.empty() && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            failure = std::string("no audio device, playing silent: ") + Mix_GetError();
        }
    }
    // Logged only after the muted block has ended, as a warning written to stderr inside it would
    // be lost.
    if (!failure.empty()) {
        Log::Warn("MixerAudio:Open", failure);
        return;
    }
    // Decoders only once there is a device to play on.
    mixInit_ = true;
    // Missing OGG support is only a warning: the device stays open and other formats can still
    // play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warn("MixerAudio:Open", std::string("no OGG support: ") + Mix_GetError());
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    {
        std::lock_guard lock(gHookMutex);
        gHook = hook_;
    }
    // SDL_mixer takes a plain function pointer, so the lambda captures nothing and finds the
    // backend through gHook.
    Mix_HookMusicFinished([] {
        // Mixer thread (end of a track) or inside Mix_HaltMusic (we stopped it ourselves).
        std::shared_ptr<Hook> hook;
        {
            std::lock_guard lock(gHookMutex);
            hook = gHook.lock();
        }
        if (!hook || hook->halting.load()) {
            return;
        }
        // Read now, not when the posted work runs, so that OnFinished can tell whether another
        // track was started or stopped in between.
        unsigned generation = hook->generation.load();
        std::weak_ptr<Hook> weak = hook;
        hook->queue->Post([weak, generation] {
            if (auto h = weak.lock(); h && h->owner) {
                h->owner->OnFinished(generation);
            }
        });
    });
}

// The order matters: the hook is removed and playback halted before chunks and music are freed,
// and they are freed before the device closes, because the mixer may still be reading from them.
MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HookMusicFinished(nullptr);
        Halt();
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_) {
            if (chunk) {
                Mix_FreeChunk(chunk);
            }
        }
        for (auto& [name, music] : music_) {
            if (music) {
                Mix_FreeMusic(music);
            }
        }
        Mix_CloseAudio();
    }
    {
        std::lock_guard lock(gHookMutex);
        // A newer backend may have put its own hook here; only this one's entry is cleared.
        if (gHook.lock() == hook_) {
            gHook.reset();
        }
    }
    hook_->owner = nullptr;
    if (mixInit_) {
        Mix_Quit();
    }
    if (ownsAudioSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Failures of effects and music share one set. A name in it returns none without touching the disk
// or logging again, so a file added later is not picked up by this object.
std::optional<std::filesystem::path> MixerAudio::Resolve(const std::string& name) {
    if (failed_.contains(name)) {
        return std::nullopt;
    }
    auto path = SafePath::Resolve(dir_, name);
    std::error_code ec;
    if (!path) {
        Log::Error("MixerAudio:Load", name + ": not a path inside " + dir_.string());
    } else if (!std::filesystem::is_regular_file(*path, ec)) {
        Log::Error("MixerAudio:Load", name + ": no such file " + path->string());
        path.reset();
    }
    if (!path) {
        failed_.insert(name);
    }
    return path;
}

// The map owns the raw pointer; callers must not free it. Only successful loads are stored, while
// failures go to failed_.
Mix_Chunk* MixerAudio::Chunk(const std::string& name) {
    if (auto it = chunks_.find(name); it != chunks_.end()) {
        return it->second;
    }
    auto path = Resolve(name);
    if (!path) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path->string().c_str());
    if (!chunk) {
        Log::Error("MixerAudio:Load", name + ": " + Mix_GetError());
        failed_.insert(name);
        return nullptr;
    }
    chunks_.emplace(name, chunk);
    return chunk;
}

Mix_Music* MixerAudio::Music(const std::string& name) {
    if (auto it = music_.find(name); it != music_.end()) {
        return it->second;
    }
    auto path = Resolve(name);
    if (!path) {
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(path->string().c_str());
    if (!music) {
        Log::Error("MixerAudio:Load", name + ": " + Mix_GetError());
        failed_.insert(name);
        return nullptr;
    }
    music_.emplace(name, music);
    return music;
}

// Mix_HaltMusic runs the finished hook before it returns; the flag makes that hook ignore a stop
// that is not a natural end.
void MixerAudio::Halt() {
    hook_->halting = true;
    Mix_HaltMusic();
    hook_->halting = false;
}

void MixerAudio::OnFinished(unsigned generation) {
    // A track started since this one ended: the news is stale.
    if (generation != hook_->generation.load() || !finished_) {
        return;
    }
    // Called through a copy, since the callback may itself call SetMusicFinished and replace
    // finished_ while it runs.
    auto callback = finished_;
    callback();
}

void MixerAudio::PlayMusic(const std::string& path, bool loop) {
    if (!open_) {
        return;
    }
    Mix_Music* music = Music(path);
    if (!music) {
        return;
    }
    // Reached only once the new file has loaded, so a bad name leaves the current track playing.
    hook_->halting = true;
    Mix_HaltMusic();
    // Example: track 3 ends by itself and its news is queued, then this call moves the generation
    // to 4; OnFinished(3) sees the mismatch and does not report the end.
    ++hook_->generation;
    musicPaused_ = false;
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        Log::Error("MixerAudio:PlayMusic", path + ": " + Mix_GetError());
    } else if (allPaused_) {
        // A track started during PauseAll is loaded but held; ResumeAll lets it sound because
        // musicPaused_ was just cleared.
        Mix_PauseMusic();
    }
    hook_->halting = false;
}

void MixerAudio::StopMusic() {
    if (!open_) {
        return;
    }
    // Also makes stale an end that was posted but not yet handled, so no finished callback follows
    // a stop.
    ++hook_->generation;
    musicPaused_ = false;
    Halt();
}

void MixerAudio::PauseMusic() {
    if (!open_) {
        return;
    }
    musicPaused_ = true;
    Mix_PauseMusic();
}

void MixerAudio::ResumeMusic() {
    if (!open_) {
        return;
    }
    musicPaused_ = false;
    // While everything is paused only the flag changes, and ResumeAll later starts the music.
    if (!allPaused_) {
        Mix_ResumeMusic();
    }
}

// SDL_mixer counts a paused track as playing, so this stays true during a pause.
bool MixerAudio::IsMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0;
}

void MixerAudio::SetMusicVolume(float volume) {
    if (open_) {
        Mix_VolumeMusic(MixVolume(volume));
    }
}

void MixerAudio::PlayEffect(const std::string& path) {
    // Effects asked for during PauseAll are dropped, not queued for later.
    if (!open_ || allPaused_) {
        return;
    }
    if (Mix_Chunk* chunk = Chunk(path)) {
        // No free channel means the effect is dropped, which is fine for short sounds.
        Mix_PlayChannel(-1, chunk, 0);
    }
}

void MixerAudio::SetEffectsVolume(float volume) {
    if (open_) {
        Mix_Volume(-1, MixVolume(volume));
    }
}

void MixerAudio::StopAllEffects() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

void MixerAudio::PauseAll() {
    if (!open_ || allPaused_) {
        return;
    }
    allPaused_ = true;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void MixerAudio::ResumeAll() {
    if (!open_ || !allPaused_) {
        return;
    }
    allPaused_ = false;
    Mix_Resume(-1);
    // Music that was paused on its own stays paused until ResumeMusic.
    if (!musicPaused_) {
        Mix_ResumeMusic();
    }
}

void MixerAudio::SetMusicFinished(std::function<void()> callback) {
    finished_ = std::move(callback);
}

}  // namespace manna
