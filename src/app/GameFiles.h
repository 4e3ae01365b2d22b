#pragma once

#include <filesystem>

namespace manna {

// Where the game's own files are: layouts, sprites, config and content (the assets), and what
// the build makes of them (sounds, the sprites' PNGs, level packs). The game only reads them.
// They are looked for, in this order:
//   1. in $MANNA_DATA_DIR, when it is set;
//   2. installed: in ../share/manna beside the program's directory (/usr/bin/manna reads
//      /usr/share/manna), when that folder exists;
//   3. in the build tree the program was built in: the sources' assets/ and the build's
//      generated/.
// An installed folder holds the assets and the generated files side by side, so both paths
// are that folder in cases 1 and 2.
class GameFiles {
public:
    static constexpr const char* kDataDirVariable = "MANNA_DATA_DIR";

    std::filesystem::path assetsDir;
    std::filesystem::path generatedDir;

    // For this process: its executable and environment.
    static GameFiles Locate();
    // For `executable`, with `dataDirVariable` the value of MANNA_DATA_DIR (null: unset).
    static GameFiles Locate(const std::filesystem::path& executable, const char* dataDirVariable);
    // The installed folder that belongs to `executable`: ../share/manna beside its directory.
    static std::filesystem::path InstalledDir(const std::filesystem::path& executable);
};

}  // namespace manna
