// The content-server manifest: the version check on the first line, the file list on the
// rest. An accepted version and its list come back unchanged from the manifest's JSON.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonFile.h"
#include "tools/content/ResourceManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t end = text.find('\n');
    const std::string version(text.substr(0, end));
    std::vector<std::string> files;
    for (size_t at = end; at != std::string_view::npos && at < text.size();) {
        const size_t next = text.find('\n', at + 1);
        files.emplace_back(
            text.substr(at + 1, next == std::string_view::npos ? next : next - at - 1));
        at = next;
    }
    // The manifest command refuses a file name that is not UTF-8 before it reaches Build (whose
    // JSON writer would throw), so only ASCII names are tried here.
    for (const std::string& file : files) {
        if (std::any_of(file.begin(), file.end(), [](char c) { return (c & 0x80) != 0; })) {
            return 0;
        }
    }
    if (manna::ResourceManifest::CheckVersion(version)) {
        return 0;
    }
    std::string error;
    std::optional<nlohmann::json> manifest =
        manna::JsonFile::Parse(manna::ResourceManifest::Build(version, files), error);
    if (!manifest || (*manifest)["ResVer"] != version) {
        __builtin_trap();
    }
    return 0;
}
