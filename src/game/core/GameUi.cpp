/*
 * Forwards texts, sounds and analytics events to the managers' instance pointers, which must be
 * set before such a call. ReplaceAll needs no manager.
 */
#include "game/core/GameUi.h"

#include "game/core/AudioManager.h"
#include "game/core/LanguageManager.h"
#include "game/core/SdkManager.h"

namespace manna {

std::string GameUi::ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop below would not end.
    if (from.empty()) {
        return text;
    }
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again: "a" to "aa" turns "aba" into "aabaa".
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string GameUi::TextByKey(const char* key) {
    return LanguageManager::instance->GetTextByKey(key, LanguageManager::kMissingText);
}

std::string GameUi::TextById(int id) {
    return LanguageManager::instance->GetTextById(id);
}

void GameUi::PlayEffect(AudioEffect effect) {
    AudioManager::instance->PlayAudioEffect(effect);
}

void GameUi::LogEvent(const std::string& name) {
    SdkManager::instance->LogEvent(name);
}

void GameUi::LogAssetAdd(int goodsId, int num) {
    SdkManager::instance->LogEvent("asset:add", std::to_string(goodsId), num);
}

}  // namespace manna
