/*
 * Plays no sound: it writes each play, stop, pause, resume and volume call into a list and keeps
 * the state those calls leave behind. FinishMusic plays the part of a track reaching its end and
 * runs the hook kept by SetMusicFinished; neither of the two is written to the list.
 */
#include "engine/NullAudio.h"

#include <algorithm>
#include <cstdio>

namespace manna {
namespace {

std::string VolumeCall(const char* what, float volume) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s:%g", what, static_cast<double>(volume));
    return buffer;
}

}  // namespace

void NullAudio::PlayMusic(const std::string& path, bool loop) {
    calls.push_back("music:" + path + (loop ? ":loop" : ""));
    music = path;
    musicLoop = loop;
    musicPaused = false;
}

void NullAudio::StopMusic() {
    calls.emplace_back("stop-music");
    music.clear();
    musicPaused = false;
}

void NullAudio::PauseMusic() {
    calls.emplace_back("pause-music");
    // With no track set the call is still recorded, but nothing counts as paused.
    musicPaused = !music.empty();
}

void NullAudio::ResumeMusic() {
    calls.emplace_back("resume-music");
    musicPaused = false;
}

void NullAudio::SetMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    // The clamped value is recorded, so a request for 1.5 reads "music-volume:1".
    calls.push_back(VolumeCall("music-volume", musicVolume));
}

void NullAudio::PlayEffect(const std::string& path) {
    calls.push_back("effect:" + path);
}

void NullAudio::SetEffectsVolume(float volume) {
    effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    calls.push_back(VolumeCall("effects-volume", effectsVolume));
}

void NullAudio::StopAllEffects() {
    calls.emplace_back("stop-effects");
}

void NullAudio::PauseAll() {
    calls.emplace_back("pause-all");
    allPaused = true;
}

void NullAudio::ResumeAll() {
    calls.emplace_back("resume-all");
    allPaused = false;
}

void NullAudio::SetMusicFinished(std::function<void()> callback) {
    finished_ = std::move(callback);
}

bool NullAudio::FinishMusic() {
    if (music.empty() || musicLoop) {
        return false;
    }
    // Cleared before the callback runs, so a track the callback starts with PlayMusic is not wiped
    // afterwards.
    music.clear();
    musicPaused = false;
    if (finished_) {
        // Copy: the callback may replace itself (start the next track, set a new hook).
        auto callback = finished_;
        callback();
    }
    return true;
}

}  // namespace manna
