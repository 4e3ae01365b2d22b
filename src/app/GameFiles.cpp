/*
 * Picks the folders to read game data from, falling from the environment variable to the installed
 * folder to the build's own paths.
 */
#include "app/GameFiles.h"

#include <cstdlib>
#include <system_error>

namespace manna {

GameFiles GameFiles::Locate() {
    std::error_code ec;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, an empty path makes the other overload skip the installed
    // folder.
    return Locate(ec ? std::filesystem::path() : executable, std::getenv(kDataDirVariable));
}

GameFiles GameFiles::Locate(const std::filesystem::path& executable, const char* dataDirVariable) {
    // A variable set to nothing counts as unset.
    if (dataDirVariable && *dataDirVariable) {
        return {dataDirVariable, dataDirVariable};
    }
    if (!executable.empty()) {
        std::filesystem::path installed = InstalledDir(executable);
        std::error_code ec;
        if (std::filesystem::is_directory(installed, ec)) {
            return {installed, installed};
        }
    }
    return {MANNA_DEFAULT_ASSET_DIR, MANNA_DEFAULT_GENERATED_DIR};
}

std::filesystem::path GameFiles::InstalledDir(const std::filesystem::path& executable) {
    // Normalizing works on the text alone, without touching the disk.
    return (executable.parent_path() / MANNA_INSTALLED_DATA_DIR).lexically_normal();
}

}  // namespace manna
