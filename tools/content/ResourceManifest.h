#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

// The content server's manifest, `manna-content manifest DIR VERSION [--out FILE]`, in the
// form the game reads (game/content/UpdateManifest.h):
//   {"ResVer": "1.0.3", "ResList": [{"path": "LvAssets/englishlevel", "size": 5120,
//                                    "sha256": "9f86..."}, ...]}
// ResList holds every file under DIR, by relative '/'-separated path, sorted, leaving out
// the manifest itself.
class ResourceManifest {
public:
    static constexpr const char* kFileName = "manifest.json";

    // nullopt when `version` is major.minor.patch in decimal that the game's version number
    // (major * 10,000,000 + minor * 10,000 + patch) holds without overlap; else the problem.
    static std::optional<std::string> CheckVersion(std::string_view version);
    // Every regular file under dir as a sorted relative path, except those in `exclude`. A
    // file the manifest cannot name safely is left out and told in `problems`, one line each
    // naming it: a name that is not valid UTF-8 (shown with its bytes escaped, \xNN), or a
    // symbolic link that leads out of dir (a server would publish the file it points to).
    static std::vector<std::string> List(const std::filesystem::path& dir,
                                         const std::vector<std::filesystem::path>& exclude,
                                         std::vector<std::string>& problems);
    // The manifest text (JSON, ending in a newline) of `files` under dir, each with its size
    // and SHA-256. nullopt with `error` set (one line per file) when a file cannot be read,
    // has a path the game refuses, or the list is over the game's caps.
    static std::optional<std::string> Build(const std::filesystem::path& dir,
                                            const std::string& version,
                                            const std::vector<std::string>& files,
                                            std::string& error);
    // Writes the manifest of dir to outFile (dir/manifest.json when empty), which is left out
    // of the list, as is dir/manifest.json. False with `error` set when the version is refused,
    // dir is not a directory, a file cannot be listed (one line per file) or the manifest
    // cannot be written; nothing is written then.
    static bool Write(const std::filesystem::path& dir, const std::string& version,
                      const std::filesystem::path& outFile, std::string& error,
                      size_t* listed = nullptr);
};

}  // namespace manna
