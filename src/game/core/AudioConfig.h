#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/AudioEffect.h"

namespace manna {

// The clips of AudioManager: the normal and the challenge playlists and one clip per effect.
// Paths are relative to the audio directory (the generated audio/, made by manna-sounds at build
// time); an empty path means no clip.
struct AudioConfig {
    std::vector<std::string> BgClip;
    std::vector<std::string> CeBgClip;
    std::array<std::string, kAudioEffectCount> effectClips;  // indexed by AudioEffect

    // Reads {"BgClip": [...], "CeBgClip": [...], "ClickClip": "...", ...}. A file that cannot
    // be read or parsed, and every missing or mistyped field, is logged naming the file and
    // the field; what is valid is kept, the rest stays empty. Never throws.
    static AudioConfig Load(const std::filesystem::path& file);
    // The same from text; `source` names it in the log.
    static AudioConfig Parse(std::string_view text, const std::string& source);
};

}  // namespace manna
