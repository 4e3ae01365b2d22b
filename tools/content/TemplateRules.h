#pragma once

#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// The packaged templates of the two managers, every field with its type.
//
// DataManager.json (the player store's template): positive prop prices and Deadline; IsZDK
// and ResIsNative given; the sprite tables sized for what indexes them (3 goods icons, at
// least 12 avatars, 9 achievement pictures in colour and in grey, at least one share
// background, 1 to 6 background and button themes with every list of a theme kind the same
// length) and every sprite in them existing; at least 2 font themes (font 1 is the default),
// text and outline colours alike in number; FaithPanelTemplate named and FaithObjectSprite an
// existing sprite.
//
// AudioManager.json: BgClip and CeBgClip lists of clip paths, not empty, and a clip path
// (empty: none) for every sound effect. Whether the sound generator makes a clip is not
// checked here.
class TemplateRules {
public:
    static void CheckDataManager(ValidationContext& context, const ContentFile& file);
    static void CheckAudio(ValidationContext& context, const ContentFile& file);

    static constexpr const char* kDataManagerFile = "DataManager.json";
    static constexpr const char* kAudioFile = "AudioManager.json";
};

}  // namespace manna
