#pragma once

#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace manna {

// Silent audio for headless runs and tests. Every call is recorded in `calls`:
// "music:<path>" (":loop" appended when looping), "stop-music", "pause-music",
// "resume-music", "music-volume:<v>", "effect:<path>", "effects-volume:<v>",
// "stop-effects", "pause-all", "resume-all".
class NullAudio : public AudioBackend {
public:
    std::vector<std::string> calls;
    std::string music;  // current track, empty when none
    bool musicLoop = false;
    bool musicPaused = false;
    bool allPaused = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    // Stands for a device by default; false plays the part of a machine without one.
    bool canPlay = true;

    void PlayMusic(const std::string& path, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsMusicPlaying() const override { return !music.empty(); }
    void SetMusicVolume(float volume) override;
    void PlayEffect(const std::string& path) override;
    void SetEffectsVolume(float volume) override;
    void StopAllEffects() override;
    void PauseAll() override;
    void ResumeAll() override;
    void SetMusicFinished(std::function<void()> callback) override;
    bool CanPlay() const override { return canPlay; }

    // Simulates the current track reaching its end: a looping track starts over (returns
    // false), any other stops and the finished callback runs (returns true).
    bool FinishMusic();

private:
    std::function<void()> finished_;
};

}  // namespace manna
