/*
 * Keeps background music going and plays one-shot effects through a single AudioBackend. A music
 * request puts a clip in the player with LoadClip, then ApplyMusicSwitch starts or pauses it as
 * the stored switch says; OnFrame picks the next track once nothing is playing. m_state holds what
 * was last asked of the player and is read together with the backend's own answer, because a track
 * can end by itself. The store, backend and random source are held by reference and must outlive
 * the manager.
 */
#include "game/core/AudioManager.h"

#include <utility>

#include "engine/AudioBackend.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

AudioManager* AudioManager::instance = nullptr;

AudioManager::AudioManager(KeyValueStore& store, AudioBackend& backend, Random& random,
                           AudioConfig config)
    : m_store(store), m_backend(backend), m_random(random), m_config(std::move(config)) {
    instance = this;
    // The callback captures this, so the destructor has to remove it from the backend. An end
    // reported while paused or stopped leaves the state as it is.
    m_backend.SetMusicFinished([this] {
        if (m_state == PlayerState::Playing) {
            m_state = PlayerState::Stopped;
        }
    });
}

AudioManager::~AudioManager() {
    m_backend.SetMusicFinished(nullptr);
    // A manager created later may have taken over the pointer; it must not be cleared then.
    if (instance == this) {
        instance = nullptr;
    }
}

void AudioManager::PlayAudioEffect(AudioEffect effect) {
    PlayAudioEffect(static_cast<int>(effect));
}

void AudioManager::PlayAudioEffect(int effect) {
    if (effect < 0 || static_cast<std::size_t>(effect) >= kAudioEffectCount) {
        return;
    }
    PlaySoundEffect(m_config.effectClips[static_cast<std::size_t>(effect)]);
}

void AudioManager::PlaySoundEffect(const std::string& clip) {
    // The switch is read from the store on each call, so a change applies from the next effect on;
    // one that is already sounding is not cut off.
    if (clip.empty() || !SoundStatus()) {
        return;
    }
    m_backend.PlayEffect(clip);
}

void AudioManager::PlaySound(const std::string& clip) {
    PlaySoundEffect(clip);
}

void AudioManager::PlayBackgroundMusic() {
    if (isInCE && IsMusicPlaying()) {
        StopPlayer();
    }
    // The index is kept between calls, so asking again goes on with the same track. Passing -1 as
    // the current index excludes no entry from the choice.
    if (m_nBgIndex < 0) {
        m_nBgIndex = ChooseIndex(m_config.BgClip, -1);
    }
    if (m_nBgIndex < 0 || static_cast<std::size_t>(m_nBgIndex) >= m_config.BgClip.size()) {
        return;
    }
    LoadClip(m_config.BgClip[static_cast<std::size_t>(m_nBgIndex)]);
    ApplyMusicSwitch();
}

void AudioManager::PlayBackgroundMusicInCE() {
    isInCE = true;
    // Stopping first makes the track start from its beginning even when the same clip is already
    // loaded; LoadClip alone would let it run on.
    if (IsMusicPlaying()) {
        StopPlayer();
    }
    if (m_cBgIndex < 0) {
        m_cBgIndex = ChooseIndex(m_config.CeBgClip, -1);
    }
    if (m_cBgIndex < 0 || static_cast<std::size_t>(m_cBgIndex) >= m_config.CeBgClip.size()) {
        return;
    }
    LoadClip(m_config.CeBgClip[static_cast<std::size_t>(m_cBgIndex)]);
    ApplyMusicSwitch();
}

void AudioManager::PlayMusic(const std::string& clip) {
    // Must run before LoadClip overwrites m_sClip. Only one clip is remembered: with A loaded,
    // PlayMusic(B) and then PlayMusic(C) leave B to return to, not A.
    m_preAudioClip = m_sClip;
    StopPlayer();
    LoadClip(clip);
    ApplyMusicSwitch();
}

void AudioManager::ReplayMusic(const std::string& clip) {
    if (IsMusicPlaying()) {
        return;
    }
    m_preAudioClip = m_sClip;
    LoadClip(clip);
    ApplyMusicSwitch();
}

void AudioManager::PlayPreMusic() {
    StopPlayer();
    if (m_preAudioClip.empty()) {
        PlayBackgroundMusic();
        return;
    }
    // The exchange empties the memory while handing the clip over, so a second call in a row goes
    // to the background music.
    LoadClip(std::exchange(m_preAudioClip, std::string()));
    ApplyMusicSwitch();
}

bool AudioManager::MusicStatus() const {
    return m_store.GetInt(kMusicStatusKey, 1) == 1;
}

void AudioManager::SetMusicStatus(bool on) {
    // Stored before the music is touched, because ApplyMusicSwitch reads the switch back from the
    // store.
    m_store.SetInt(kMusicStatusKey, on ? 1 : 0);
    m_store.Flush();
    PlayBackgroundMusic();
}

bool AudioManager::SoundStatus() const {
    return m_store.GetInt(kSoundStatusKey, 1) == 1;
}

void AudioManager::SetSoundStatus(bool on) {
    m_store.SetInt(kSoundStatusKey, on ? 1 : 0);
    m_store.Flush();
}

void AudioManager::OnFrame(float /*dt*/, float /*unscaledDt*/) {
    // A paused player is not playing: with music on it gets a new track, so switching music
    // on by any path never leaves silence; with music off nothing starts.
    if (!MusicStatus() || !m_backend.CanPlay() || IsMusicPlaying()) {
        return;
    }
    const std::vector<std::string>& playlist = isInCE ? m_config.CeBgClip : m_config.BgClip;
    // A reference, so the choice below is written back to the index of the playlist in use.
    int& index = isInCE ? m_cBgIndex : m_nBgIndex;
    const int next = ChooseIndex(playlist, index);
    if (next < 0) {
        return;  // nothing playable: stay silent
    }
    // The index moves on even if the clip then fails to start. Each frame tries at most one clip,
    // so three broken clips take three frames and the fourth finds nothing playable.
    index = next;
    // In a playlist with one playable track the choice can be the clip already loaded; LoadClip
    // then changes nothing and StartPlayer plays it again.
    LoadClip(playlist[static_cast<std::size_t>(next)]);
    StartPlayer();
}

bool AudioManager::IsMusicPlaying() const {
    return m_state == PlayerState::Playing && m_backend.IsMusicPlaying();
}

bool AudioManager::IsMusicPaused() const {
    // A pause counts only while the backend still holds the track. Otherwise StartPlayer plays the
    // clip from its start instead of resuming.
    return m_state == PlayerState::Paused && m_backend.IsMusicPlaying();
}

void AudioManager::LoadClip(const std::string& clip) {
    if (clip == m_sClip) {
        return;  // the same track goes on as it is (playing, paused or stopped)
    }
    // Without this stop a paused old track would still count as paused, and StartPlayer would
    // resume it under the new clip's name.
    StopPlayer();
    m_sClip = clip;
}

void AudioManager::ApplyMusicSwitch() {
    if (MusicStatus()) {
        if (!IsMusicPlaying()) {
            StartPlayer();
        }
    } else if (IsMusicPlaying()) {
        PausePlayer();
    }
}

void AudioManager::StartPlayer() {
    // Without a device no track can start, and none is given up on for it.
    if (!m_backend.CanPlay() || !IsPlayable(m_sClip)) {
        return;
    }
    if (IsMusicPaused()) {
        m_backend.ResumeMusic();
        m_state = PlayerState::Playing;
        return;
    }
    // Nothing of ours sounds here; clear anything left so the check below sees this clip only.
    if (m_backend.IsMusicPlaying()) {
        m_backend.StopMusic();
    }
    m_backend.PlayMusic(m_sClip, false);
    // Whether the clip started is judged by asking the backend right after the call. Nothing
    // removes entries from m_failedClips.
    if (!m_backend.IsMusicPlaying()) {
        m_failedClips.insert(m_sClip);
        m_state = PlayerState::Stopped;
        Log::Warn("AudioManager:PlayMusic", m_sClip + ": did not start, skipped from now on");
        return;
    }
    m_state = PlayerState::Playing;
}

void AudioManager::PausePlayer() {
    m_backend.PauseMusic();
    m_state = PlayerState::Paused;
}

void AudioManager::StopPlayer() {
    if (m_state == PlayerState::Stopped) {
        return;
    }
    m_backend.StopMusic();
    m_state = PlayerState::Stopped;
}

bool AudioManager::IsPlayable(const std::string& clip) const {
    return !clip.empty() && !m_failedClips.contains(clip);
}

// Counts the candidates first, then walks to the picked one, so no list has to be built. With four
// clips, current 1 and clip 2 failed, the candidates are 0 and 3; a pick of 1 passes over 0 and
// returns 3.
int AudioManager::ChooseIndex(const std::vector<std::string>& playlist, int current) {
    const int size = static_cast<int>(playlist.size());
    int candidates = 0;
    for (int i = 0; i < size; ++i) {
        candidates += i != current && IsPlayable(playlist[static_cast<std::size_t>(i)]) ? 1 : 0;
    }
    if (candidates == 0) {
        const bool currentPlayable = current >= 0 && current < size &&
                                     IsPlayable(playlist[static_cast<std::size_t>(current)]);
        return currentPlayable ? current : -1;
    }
    int pick = m_random.Range(0, candidates);
    for (int i = 0; i < size; ++i) {
        // The decrement must stay last in the condition: it then runs only for candidates, and
        // skipped entries do not use up the pick.
        if (i != current && IsPlayable(playlist[static_cast<std::size_t>(i)]) && pick-- == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace manna
