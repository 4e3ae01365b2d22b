#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace manna {

// Reads whole files with a size cap that fits what they hold, so a huge or endless file is
// refused before any of it is read. Every file the game and its tools read goes through here.
class BoundedRead {
public:
    enum class Kind {
        Layout,     // assets/layouts/*.json
        Config,     // configuration records, sdk_config.json, shapes.json, the audio table
        Content,    // question banks, text tables, countries, names
        Scrambled,  // a scrambled level pack or picture
        Picture,    // a sprite or picture (PNG, JPEG, SVG)
        Manifest,   // the content server's manifest (for the content updates' reader)
        Script,     // a scenario script
        Journal,    // events.jsonl
    };

    // The most bytes a file of `kind` may have.
    static std::uintmax_t Cap(Kind kind);

    // The bytes of the regular file at `path` when the file system gives it at most Cap(kind)
    // bytes (a file that grows past the cap while it is read is refused too). nullopt with
    // `error` set to one line without the path: "cannot be read" (missing, not a regular
    // file, no permission), "is 4294967296 bytes, over the 16 MiB of a question bank or text
    // table". Never throws and never blocks on a pipe or device.
    static std::optional<std::string> File(const std::filesystem::path& path, Kind kind,
                                           std::string& error);
};

}  // namespace manna
