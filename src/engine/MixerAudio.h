#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/AudioBackend.h"

namespace manna {

class MainThreadQueue;

// Audio through SDL2_mixer. Files are resolved inside the audio directory (names that would
// leave it are refused) and kept once loaded; a missing or broken file is logged once per
// name. When the audio device cannot be opened (no sound card) it logs one line and stays
// silent; what the system's audio libraries print to stderr while the device is tried is kept
// off the terminal. The end of a track arrives on the mixer's thread and is posted to the
// main-thread queue, so the finished callback always runs on the main thread.
class MixerAudio : public AudioBackend {
public:
    MixerAudio(MainThreadQueue& queue, std::filesystem::path audioDir);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // False when the device could not be opened and every call is silent.
    bool IsOpen() const { return open_; }
    bool CanPlay() const override { return open_; }

    void PlayMusic(const std::string& path, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsMusicPlaying() const override;
    void SetMusicVolume(float volume) override;
    void PlayEffect(const std::string& path) override;
    void SetEffectsVolume(float volume) override;
    void StopAllEffects() override;
    void PauseAll() override;
    void ResumeAll() override;
    void SetMusicFinished(std::function<void()> callback) override;

    static constexpr int kChannels = 16;

    // Shared with the mixer's thread; outlives this object while posted work is pending.
    struct Hook;

private:
    std::optional<std::filesystem::path> Resolve(const std::string& name);
    Mix_Chunk* Chunk(const std::string& name);
    Mix_Music* Music(const std::string& name);
    void Halt();
    void OnFinished(unsigned generation);

    std::filesystem::path dir_;
    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    bool mixInit_ = false;
    bool musicPaused_ = false;
    bool allPaused_ = false;
    std::shared_ptr<Hook> hook_;
    std::function<void()> finished_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::set<std::string> failed_;
};

}  // namespace manna
