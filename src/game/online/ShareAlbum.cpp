/*
 * Works out where chapter pictures are stored and writes them there as PNG files. SavePath leads
 * to the user's pictures folder, or to a folder inside the data folder when sandboxed; SharePath
 * leads to a separate share folder in the data folder. Either path can be given to WritePicture,
 * which finds the sprite's source file, decodes it and writes it anew. The folder search falls
 * back step by step and ends at the data folder.
 */
#include "game/online/ShareAlbum.h"

#include <SDL_image.h>

#include <cstdlib>
#include <sstream>

#include "engine/Engine.h"
#include "engine/PictureFile.h"
#include "engine/SpriteCache.h"
#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace manna {

namespace {

// The value of KEY="..." in a user-dirs.dirs text, $HOME expanded; empty when absent.
std::string UserDirsValue(const std::string& text, const std::string& key,
                          const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        line = line.substr(start);
        // rfind with position 0 tests only the start of the line, and the '=' keeps longer names
        // with the same beginning from matching.
        if (line.rfind(key + "=", 0) != 0) {
            continue;
        }
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // With home "/home/a", "$HOME/Pictures" becomes "/home/a/Pictures"; 5 is the length of
        // "$HOME".
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        }
        found = value;  // the last line wins, as the shell reads it
    }
    return found;
}

// The same folder, however its text ends ("/home/a/" and "/home/a").
bool SamePlace(const std::string& a, const std::string& b) {
    auto normal = [](const std::string& text) {
        std::string out = std::filesystem::path(text).lexically_normal().string();
        while (out.size() > 1 && out.back() == '/') {
            out.pop_back();
        }
        return out;
    };
    return normal(a) == normal(b);
}

}  // namespace

// Environment lookups go through a stored function, which tells an unset variable (nullopt) from
// an empty one. The newest album becomes the shared instance.
ShareAlbum::ShareAlbum(std::filesystem::path dataDir, bool sandboxed, std::string packageName)
    : environment([](const std::string& name) -> std::optional<std::string> {
          const char* value = std::getenv(name.c_str());
          return value ? std::optional<std::string>(value) : std::nullopt;
      }),
      dataDir_(std::move(dataDir)),
      sandboxed_(sandboxed),
      packageName_(std::move(packageName)) {
    instance = this;
}

ShareAlbum::~ShareAlbum() {
    // If a newer album has taken over the instance, destroying the older one leaves it in place.
    if (instance == this) {
        instance = nullptr;
    }
}

// Tries the environment variable, then the user-dirs.dirs file, then "Pictures" in the home
// folder. Only absolute paths count at each step, so the result never depends on the working
// directory; it is empty when nothing fits.
std::filesystem::path ShareAlbum::PicturesDir(const Environment& env) {
    auto value = [&env](const char* name) { return env ? env(name).value_or("") : ""; };
    std::string direct = value("XDG_PICTURES_DIR");
    if (!direct.empty() && std::filesystem::path(direct).is_absolute()) {
        return direct;
    }
    std::string home = value("HOME");
    std::filesystem::path config = value("XDG_CONFIG_HOME");
    // A missing or relative XDG_CONFIG_HOME means ".config" in the home folder.
    if (config.empty() || !config.is_absolute()) {
        config = home.empty() ? std::filesystem::path() : std::filesystem::path(home) / ".config";
    }
    if (!config.empty()) {
        std::string error;
        std::optional<std::string> text =
            BoundedRead::File(config / "user-dirs.dirs", BoundedRead::Kind::Config, error);
        // An unreadable file is no failure here; the search goes on to the home folder and the
        // error text is dropped.
        if (text) {
            std::string dir = UserDirsValue(*text, "XDG_PICTURES_DIR", home);
            // A pictures folder that is the home itself means none is set up.
            if (!dir.empty() && std::filesystem::path(dir).is_absolute() && !SamePlace(dir, home)) {
                return dir;
            }
        }
    }
    if (home.empty() || !std::filesystem::path(home).is_absolute()) {
        return {};
    }
    return std::filesystem::path(home) / "Pictures";
}

std::filesystem::path ShareAlbum::AlbumPath() const {
    // In a sandbox the environment is not consulted at all, so nothing lands in the user's own
    // folders.
    std::filesystem::path dir = sandboxed_ ? dataDir_ / kSandboxFolder : PicturesDir(environment);
    if (dir.empty()) {
        return dataDir_;
    }
    // The folder is made while the path is being worked out, so SavePath can change the disk even
    // if no picture is written afterwards.
    if (!FileSystem::MakeDirs(dir)) {
        Log::Warn("ShareAlbum:AlbumPath",
                  "the pictures folder " + dir.string() + " cannot be made; using the data folder");
        return dataDir_;
    }
    return dir;
}

// The number in the name is one below the chapter: chapter 5 gives a name ending in "_4.png". A
// chapter has the same name in both folders.
std::string ShareAlbum::FileName(int chapter) const {
    return packageName_ + "_" + std::to_string(chapter - 1) + ".png";
}

std::filesystem::path ShareAlbum::SavePath(int chapter) const {
    return AlbumPath() / FileName(chapter);
}

std::filesystem::path ShareAlbum::SharePath(int chapter) const {
    return dataDir_ / kShareFolder / FileName(chapter);
}

// Returns false with the cause in error if any step fails; the target file is touched only after
// the whole picture has been encoded.
bool ShareAlbum::WritePicture(const std::string& sprite, const std::filesystem::path& file,
                              std::string& error) const {
    Engine* engine = Engine::instance;
    SpriteCache* sprites = engine ? engine->Sprites() : nullptr;
    if (sprite.empty() || !sprites) {
        error = "no picture to write";
        return false;
    }
    std::optional<std::filesystem::path> source = sprites->SourceFile(sprite);
    if (!source) {
        error = "the picture " + sprite + " is missing";
        return false;
    }
    SDL_Surface* surface = IMG_Load(source->string().c_str());
    if (!surface) {
        error = "the picture " + sprite + " cannot be read: " + IMG_GetError();
        return false;
    }
    // The picture is encoded again and not copied, so the content fits the ".png" name whatever
    // format the source has.
    std::optional<std::string> png = PictureFile::EncodePng(*surface, error);
    // Freed before the result is tested, so the failing path releases the surface too.
    SDL_FreeSurface(surface);
    if (!png) {
        return false;
    }
    // The result is not looked at: if the folder cannot be made, the write below fails and reports
    // it.
    FileSystem::MakeDirs(file.parent_path());
    if (!FileSystem::WriteFileAtomic(file, *png)) {
        error = "the picture could not be put in place";
        return false;
    }
    return true;
}

}  // namespace manna
