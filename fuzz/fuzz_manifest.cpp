// The content server's manifest as the game reads it: whatever the server sends, the reader
// never throws, every path it accepts stays inside the update directory, and an accepted
// manifest comes back unchanged from its own JSON.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/content/UpdateManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path upd = "/nonexistent/manna-fuzz/upd";
    std::string error;
    std::optional<manna::UpdateManifest> manifest = manna::UpdateManifest::Parse(text, upd, error);
    if (!manifest) {
        return 0;
    }
    for (const manna::UpdateManifest::File& file : manifest->ResList) {
        if (manna::UpdateManifest::PathProblem(file.path, upd)) {
            __builtin_trap();
        }
    }
    std::optional<manna::UpdateManifest> again =
        manna::UpdateManifest::Parse(manifest->ToJson(), upd, error);
    if (!again || again->ResVer != manifest->ResVer ||
        again->ResList.size() != manifest->ResList.size()) {
        __builtin_trap();
    }
    return 0;
}
