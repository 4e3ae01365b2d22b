// The level-pack decoder on any bytes: unscrambled, then read as a pack, as the game reads a
// downloaded one. A pack that opens must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ContentPack.h"
#include "game/content/EDTCommon.h"
#include "game/content/LevelPack.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    manna::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    manna::LevelPack::Read(bytes, "EnglishLevel", &errors);
    const std::string plain = manna::EDTCommon::DecryptionFile(manna::EDTCommon::KEY, bytes);
    manna::LevelPack::Read(plain, "EnglishLevel", &errors);

    std::string error;
    if (std::optional<manna::ContentPack> pack = manna::ContentPack::Open(bytes, error)) {
        if (pack->Serialize() != bytes) {
            __builtin_trap();
        }
    }
    return 0;
}
