#pragma once

#include <functional>
#include <string>

namespace manna {

// Music and sound effects. Paths are relative to the backend's audio directory. Volumes run
// from 0 (silent) to 1. One music track plays at a time; effects overlap.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a track from the beginning, replacing the current one.
    virtual void PlayMusic(const std::string& path, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    // True from PlayMusic until the track ends or is stopped; a paused track still counts.
    virtual bool IsMusicPlaying() const = 0;
    virtual void SetMusicVolume(float volume) = 0;

    virtual void PlayEffect(const std::string& path) = 0;
    virtual void SetEffectsVolume(float volume) = 0;
    virtual void StopAllEffects() = 0;

    // The app went to the background / came back: everything pauses and resumes as it was
    // (music paused before PauseAll stays paused after ResumeAll).
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;

    // Called on the main thread when a track that does not loop reaches its end (not when it
    // is stopped or replaced).
    virtual void SetMusicFinished(std::function<void()> callback) = 0;

    // False when there is no device to play on (no sound card): every call is silent, and a
    // player need not start, or give up on, any track.
    virtual bool CanPlay() const { return true; }
};

}  // namespace manna
