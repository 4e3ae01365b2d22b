#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace manna {

// Where the chapter pictures a player keeps end up, and how they get there: the album is the
// user's pictures folder (as `xdg-user-dir PICTURES` finds it: $XDG_PICTURES_DIR, else the
// XDG_PICTURES_DIR line of user-dirs.dirs, else ~/Pictures), or the data directory when there
// is none or it cannot be made. A picture is written as PNG from its sprite's pixels, into a
// temporary file renamed into place. Runs made by scenarios and tests keep their album in the
// data directory (sandboxed), never in the player's folder.
class ShareAlbum {
public:
    static inline ShareAlbum* instance = nullptr;

    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    static constexpr const char* kSandboxFolder = "Pictures";
    static constexpr const char* kShareFolder = "share";

    // dataDir: the game's data directory; sandboxed: the album is dataDir/Pictures.
    ShareAlbum(std::filesystem::path dataDir, bool sandboxed, std::string packageName);
    ~ShareAlbum();
    ShareAlbum(const ShareAlbum&) = delete;
    ShareAlbum& operator=(const ShareAlbum&) = delete;

    // The pictures folder the environment names; empty when it names none (no HOME either).
    static std::filesystem::path PicturesDir(const Environment& env);
    // The album directory, created when missing; the data directory when that fails (logged).
    std::filesystem::path AlbumPath() const;
    // The album file of a chapter's picture: album/<package>_<chapter - 1>.png.
    std::filesystem::path SavePath(int chapter) const;
    // The share image beside the data: dataDir/share/<package>_<chapter - 1>.png.
    std::filesystem::path SharePath(int chapter) const;
    // Writes the sprite's picture as PNG to file; false with the reason (logged by callers).
    bool WritePicture(const std::string& sprite, const std::filesystem::path& file,
                      std::string& error) const;

    // The process environment (getenv); tests replace it.
    Environment environment;

private:
    std::string FileName(int chapter) const;

    std::filesystem::path dataDir_;
    bool sandboxed_;
    std::string packageName_;
};

}  // namespace manna
