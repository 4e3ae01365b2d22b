#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace manna {

// File helpers that never throw: failures come back as false / nullopt (and, for writes,
// one log line).
class FileSystem {
public:
    // $XDG_DATA_HOME/manna when that is set to an absolute path, else $HOME/.local/share/manna.
    static std::filesystem::path DefaultDataDir();

    // The whole file, with no size cap: for files the program wrote itself. Files the game and
    // its tools take in are read through BoundedRead, with the cap of their kind.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path);
    // Writes to a temp file in the same directory, syncs it and renames it over `path`, so a
    // reader sees either the old or the new content, never a torn file. The file gets `mode`
    // (less the umask) from its creation on.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                                unsigned mode = 0644);
    // The permission bits of the file at path (0777 at most); `fallback` when there is none.
    // An output made from one input takes the input's, so it is no more readable than it.
    static unsigned ModeOf(const std::filesystem::path& path, unsigned fallback = 0600);
    // True when the directory exists afterwards.
    static bool MakeDirs(const std::filesystem::path& path);
    static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // True when nothing is left at `path` afterwards (including when nothing was there).
    static bool Remove(const std::filesystem::path& path);
    // Removes a directory tree; true when nothing is left at `path` afterwards.
    static bool RemoveAll(const std::filesystem::path& path);
    static bool Exists(const std::filesystem::path& path);
    static bool IsWritableDir(const std::filesystem::path& path);
};

}  // namespace manna
