// The game's content and configuration readers on any text. The first byte picks the reader;
// the rest is the file. Bad records are reported and skipped, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/AudioConfig.h"
#include "game/core/LanguageTextConfig.h"
#include "game/core/LevelConfig.h"
#include "game/rewards/DialyRewardConfig.h"
#include "game/rewards/LuckyWheelConfig.h"
#include "game/services/SdkConfig.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The fuzzer calls this once before any input, so reports of bad records do not flood stderr
    // on every run.
    manna::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no reader to pick, and size - 1 below would wrap around to a
    // huge length.
    if (size == 0) {
        return 0;
    }
    // The view points into the fuzzer's own buffer, which is not null-terminated and lasts only
    // for this call.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> errors;
    std::string error;
    // The remainder maps every byte value to a reader: 7 gives 1, the texts, while 5 and 11 both
    // reach the default.
    switch (data[0] % 6) {
        case 0:
            manna::LevelConfig::Parse(text, "levels.json", &errors);
            break;
        case 1:
            manna::LanguageTextConfig::Parse(text, "texts.json", &errors);
            break;
        case 2:
            manna::AudioConfig::Parse(text, "AudioManager.json");
            break;
        case 3:
            manna::LuckyWheelConfig::Parse(text, "LuckyWheelConfig.json", &errors);
            break;
        case 4:
            manna::DialyRewardConfig::Parse(text, "DialyRewardConfig.json", &errors);
            break;
        default:
            // Redacted runs on the same text whether or not Parse accepted it, so it has to cope
            // with malformed input as well.
            manna::SdkConfig::Parse(std::string(text), error);
            manna::SdkConfig::Redacted(std::string(text));
            break;
    }
    return 0;
}
