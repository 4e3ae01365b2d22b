/*
 * Turns the audio configuration JSON into an AudioConfig and keeps whatever is usable. Load reads
 * the size-limited file text and hands it to Parse, which checks the root and then takes each
 * field by itself, so a bad field costs only its own clips. Problems go to the log, and the caller
 * gets a config in either case, at worst an empty one.
 */
#include "game/core/AudioConfig.h"

#include <nlohmann/json.hpp>

#include "platform/BoundedRead.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"

namespace manna {
namespace {

constexpr const char* kTag = "AudioConfig:Load";

using nlohmann::json;

// Rejected entries leave no gap: ["a", 3, "b"] gives a at 0 and b at 1, while the log names [1]. A
// playlist index is therefore not an index into the file.
std::vector<std::string> ReadPlaylist(const json& document, const char* field,
                                      const std::string& source) {
    std::vector<std::string> clips;
    auto it = document.find(field);
    if (it == document.end()) {
        Log::Error(kTag, source + ": missing field '" + field + "'");
        return clips;
    }
    if (!it->is_array()) {
        Log::Error(kTag, source + ": field '" + field + "' is not a list of clips");
        return clips;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        // The type test must come first, since get_ref throws on a value that is not a string.
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
            Log::Error(kTag, source + ": field '" + field + "[" + std::to_string(i) +
                                 "]' is not a clip path, skipped");
            continue;
        }
        clips.push_back(entry.get<std::string>());
    }
    return clips;
}

}  // namespace

AudioConfig AudioConfig::Load(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = BoundedRead::File(file, BoundedRead::Kind::Config, error);
    if (!text) {
        Log::Error(kTag, file.string() + ": " + error + ", no music or sounds");
        return {};
    }
    return Parse(*text, file.string());
}

AudioConfig AudioConfig::Parse(std::string_view text, const std::string& source) {
    AudioConfig config;
    std::string error;
    // Text that does not parse becomes a null value, so it leaves through the same exit as a root
    // of the wrong type.
    const json document = JsonFile::Parse(text, error).value_or(json());
    if (!document.is_object()) {
        Log::Error(kTag, source + ": not a JSON object" +
                             (error.empty() ? "" : " (" + error + ")") + ", no music or sounds");
        return config;
    }
    config.BgClip = ReadPlaylist(document, "BgClip", source);
    config.CeBgClip = ReadPlaylist(document, "CeBgClip", source);
    // Field i fills only slot i, so a missing field does not shift the other effects. An empty
    // string is accepted here without a log line and plays nothing later.
    for (std::size_t i = 0; i < kAudioEffectCount; ++i) {
        const char* field = kAudioEffectClipFields[i];
        auto it = document.find(field);
        if (it == document.end()) {
            Log::Error(kTag, source + ": missing field '" + field + "'");
        } else if (!it->is_string()) {
            Log::Error(kTag, source + ": field '" + field + "' is not a clip path");
        } else {
            config.effectClips[i] = it->get<std::string>();
        }
    }
    return config;
}

}  // namespace manna
