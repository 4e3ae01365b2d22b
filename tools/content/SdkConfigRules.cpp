/*
 * Checks the service keys file in two passes. The first reads the known keys through a
 * ContentReader, which gathers the type errors, and hands those to the context. The second looks
 * at what was read: the entries of AttributionEvents, then the length and alphabet of the SDK key
 * and the ad unit ids. Its messages give lengths, event names and JSON type names, not the texts
 * themselves.
 */
#include "tools/content/SdkConfigRules.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/ContentReader.h"
#include "platform/JsonFile.h"
#include "tools/content/ConfigFields.h"

namespace manna {

namespace {

constexpr const char* kSwitches[] = {"IsDebug", "CloudDbEnabled", "CloudEventEnabled",
                                     "CloudDataEnabled", "CloudEnabled"};
constexpr const char* kTexts[] = {
    "AnalyticsKey", "AttributionKey", "WebHost",          "DefaultShareLink", "DefaultMoreGames",
    "AppTxt",       "AdSdkKey",       "RewardedAdUnitId", "InterAdUnitId",    "BannerAdUnitId"};
// A name here must also stand in kTexts: Check looks the value up with texts[key], which makes an
// empty string for a name that was not read, and an empty id passes.
constexpr const char* kAdUnits[] = {"RewardedAdUnitId", "InterAdUnitId", "BannerAdUnitId"};

// The cast matters: the cctype functions are undefined for a negative char, which a non-ASCII byte
// can be. An empty text gives true.
bool AllOf(const std::string& text, bool (*good)(unsigned char)) {
    return std::all_of(text.begin(), text.end(),
                       [good](char c) { return good(static_cast<unsigned char>(c)); });
}

bool KeyChar(unsigned char c) {
    return std::isalnum(c) || c == '_';
}

bool LowerHex(unsigned char c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}

}  // namespace

void SdkConfigRules::Check(ValidationContext& context, const ContentFile& file) {
    ContentReader reader(file.name);
    if (!ConfigFields::Open(context, file, reader)) {
        return;
    }
    ContentReader::Record root(reader, reader.Root(), "");
    bool flag = false;
    for (const char* key : kSwitches) {
        root.OptionalBool(key, flag);
    }
    std::map<std::string, std::string> texts;
    for (const char* key : kTexts) {
        root.OptionalString(key, texts[key]);
    }
    // The game also takes the events written as an object rather than as its JSON text.
    nlohmann::json events;
    if (auto it = reader.Root().find("AttributionEvents"); it != reader.Root().end()) {
        if (it->is_string()) {
            std::string error;
            // A discarded value marks text that does not parse. It is neither null nor an object,
            // so the check below reports it, while null stands for nothing to check.
            events = JsonFile::Parse(it->get<std::string>(), error)
                         .value_or(nlohmann::json(nlohmann::json::value_t::discarded));
        } else if (it->is_object()) {
            events = *it;
        } else {
            // Fail comes before ReportReaderLines so that this error goes out with the reader's
            // others; events stays null and is not reported again.
            root.Fail("AttributionEvents",
                      std::string("must be a string (the JSON text of an object), not ") +
                          it->type_name());
        }
    }
    context.ReportReaderLines(file, reader.Errors());

    if (!events.is_null()) {
        if (!events.is_object()) {
            context.ReportPath(file, "AttributionEvents",
                               "is not the JSON text of an object of event names and tokens");
        } else {
            for (auto it = events.begin(); it != events.end(); ++it) {
                if (!it->is_string()) {
                    context.ReportPath(
                        file, "AttributionEvents",
                        "the token of '" + it.key() + "' must be a string, not " + it->type_name());
                }
            }
        }
    }
    // The values may be secrets: the messages give their length only.
    auto length = [](const std::string& value, size_t wanted) {
        // An 85-character SDK key gets its length added to the message; one of 86 with a '-' does
        // not, since there the fault is a character and not the length.
        return value.size() == wanted
                   ? std::string()
                   : " (has " + ConfigFields::Count(value.size(), "character") + ")";
    };
    const std::string& sdkKey = texts["AdSdkKey"];
    if (!sdkKey.empty() && (sdkKey.size() != kAdSdkKeyLength || !AllOf(sdkKey, KeyChar))) {
        context.ReportPath(file, "AdSdkKey",
                           "must be " + std::to_string(kAdSdkKeyLength) +
                               " letters, digits or '_'" + length(sdkKey, kAdSdkKeyLength));
    }
    for (const char* key : kAdUnits) {
        const std::string& id = texts[key];
        if (!id.empty() && (id.size() != kAdUnitIdLength || !AllOf(id, LowerHex))) {
            context.ReportPath(file, key,
                               "must be " + std::to_string(kAdUnitIdLength) +
                                   " lower-case hexadecimal digits" + length(id, kAdUnitIdLength));
        }
    }
}

}  // namespace manna
