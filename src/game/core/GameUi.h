#pragma once

#include <string>

#include "game/core/AudioEffect.h"

namespace manna {

// The few calls every screen and dialog makes into the process-wide managers: texts of the
// current language, sound effects and analytics events.
class GameUi {
public:
    // The current language's text of key; "????" when missing.
    static std::string TextByKey(const char* key);
    // The text of a numeric text id; "????" when missing.
    static std::string TextById(int id);
    // text with every occurrence of from replaced by to; an empty from changes nothing.
    static std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
    static void PlayEffect(AudioEffect effect);
    // The click sound.
    static void PlayClick() { PlayEffect(AudioEffect::Click); }
    // An analytics event without parameters.
    static void LogEvent(const std::string& name);
    // "asset:add" for goods paid without the player store's own event (props, wheel prizes):
    // the goods id as the parameter key, the amount as its value.
    static void LogAssetAdd(int goodsId, int num);
};

}  // namespace manna
