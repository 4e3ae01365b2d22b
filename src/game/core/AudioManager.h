#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/FrameListener.h"
#include "game/core/AudioConfig.h"
#include "game/core/AudioEffect.h"

namespace manna {

class AudioBackend;
class KeyValueStore;
class Random;

// Background music that rotates at random through a playlist, and short sound effects, each
// behind a persistent switch. The music player is modelled here on top of the backend: one
// loaded clip that is stopped, playing or paused. Tracks play without looping; when one ends
// (and music is on) the next frame starts another track of the playlist in use. A clip that
// does not start (missing or broken file, no audio device) is skipped for the rest of the
// process, so a broken playlist ends in silence, never in a retry loop.
class AudioManager : public FrameListener {
public:
    static AudioManager* instance;

    static constexpr const char* kMusicStatusKey = "MusicStatus";
    static constexpr const char* kSoundStatusKey = "SoundStatus";

    AudioManager(KeyValueStore& store, AudioBackend& backend, Random& random, AudioConfig config);
    ~AudioManager() override;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Effects play once, only while sound is on; an id without a clip plays nothing.
    void PlayAudioEffect(AudioEffect effect);
    void PlayAudioEffect(int effect);
    void PlaySoundEffect(const std::string& clip);
    void PlaySound(const std::string& clip);

    // Every operation that starts music follows the music switch: with music on it starts the
    // player when it is not playing, with music off it pauses the player when it is playing.
    void PlayBackgroundMusic();
    void PlayBackgroundMusicInCE();
    // Remembers the current clip, stops, and plays `clip` from its start.
    void PlayMusic(const std::string& clip);
    // Only when nothing is playing: remembers the current clip and plays `clip`.
    void ReplayMusic(const std::string& clip);
    // Plays the remembered clip again from its start and forgets it; without one, the
    // background music.
    void PlayPreMusic();

    // On exactly when the stored value is 1; an absent key reads as on.
    bool MusicStatus() const;
    void SetMusicStatus(bool on);
    bool SoundStatus() const;
    void SetSoundStatus(bool on);

    // The next-track rotation.
    void OnFrame(float dt, float unscaledDt) override;

    const AudioConfig& Config() const { return m_config; }
    // The clip loaded in the music player; empty before the first.
    const std::string& CurrentClip() const { return m_sClip; }
    const std::string& PreAudioClip() const { return m_preAudioClip; }
    // Index of the current track in BgClip / CeBgClip; -1 before the first choice.
    int BgIndex() const { return m_nBgIndex; }
    int CeBgIndex() const { return m_cBgIndex; }
    bool IsInCE() const { return isInCE; }
    // The loaded clip is sounding (started, not paused, not ended).
    bool IsMusicPlaying() const;
    bool IsMusicPaused() const;
    // The clip did not start once and is skipped from now on.
    bool IsClipFailed(const std::string& clip) const { return m_failedClips.contains(clip); }

private:
    enum class PlayerState { Stopped, Playing, Paused };

    // Puts `clip` in the player; a different clip stops the current one first.
    void LoadClip(const std::string& clip);
    void ApplyMusicSwitch();
    void StartPlayer();
    void PausePlayer();
    void StopPlayer();
    bool IsPlayable(const std::string& clip) const;
    // A random playable index other than `current`; `current` itself when it is the only
    // playable one; -1 when there is none.
    int ChooseIndex(const std::vector<std::string>& playlist, int current);

    KeyValueStore& m_store;
    AudioBackend& m_backend;
    Random& m_random;
    AudioConfig m_config;

    std::string m_sClip;
    PlayerState m_state = PlayerState::Stopped;
    std::string m_preAudioClip;
    int m_nBgIndex = -1;
    int m_cBgIndex = -1;
    bool isInCE = false;
    std::set<std::string> m_failedClips;
};

}  // namespace manna
