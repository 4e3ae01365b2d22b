#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

// The content server's manifest, written by `manna-content manifest` and read by the update:
//   {"ResVer": "1.0.3",
//    "ResList": [{"path": "LvAssets/englishlevel", "size": 5120, "sha256": "9f86..."}]}
// Every file names its size and SHA-256, so a download is checked before it is used. A path
// is relative, '/'-separated, and stays inside the update directory.
struct UpdateManifest {
    struct File {
        std::string path;
        uint64_t size = 0;
        std::string sha256;  // lower-case hex
    };

    static constexpr const char* kFileName = "manifest.json";
    // More files or bytes than this and the manifest is refused as a whole.
    static constexpr size_t kMaxFiles = 4096;
    static constexpr uint64_t kMaxBytes = 512ull * 1024 * 1024;

    std::string ResVer;
    bool hasResList = false;
    std::vector<File> ResList;

    // nullopt with `error` (one line) when the text is not a manifest: not JSON, no "ResVer"
    // text, a "ResList" that is not a list of files each with path, size and sha256, an
    // unsafe path, a path twice, or more than the caps. `updDir` is where the files would
    // go: a path that would leave it (through a symbolic link too) is refused.
    static std::optional<UpdateManifest> Parse(std::string_view text,
                                               const std::filesystem::path& updDir,
                                               std::string& error);
    // nullopt when `path` is relative, '/'-separated, has no empty, "." or ".." segment, no
    // backslash or NUL, and resolves inside `updDir`; else why not.
    static std::optional<std::string> PathProblem(std::string_view path,
                                                  const std::filesystem::path& updDir);
    // The manifest as JSON text ending in a newline.
    std::string ToJson() const;
};

}  // namespace manna
