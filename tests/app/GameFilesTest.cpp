// Where the game finds its own files: MANNA_DATA_DIR, then the installed folder beside the
// program, then the build tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameFiles.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace manna {
namespace {

namespace fs = std::filesystem;

// Only the installed folder is created under the temporary root; the program files are plain paths
// that are never written. The installed rows can therefore pass without an executable on disk.
TEST(GameFilesTest, TheVariableThenTheInstalledFolderThenTheBuildTree) {
    TempDir root;
    const fs::path installed = root / "usr" / "share" / "manna";
    ASSERT_TRUE(FileSystem::MakeDirs(installed));
    const fs::path program = root / "usr" / "bin" / "manna";
    const fs::path elsewhere = root / "opt" / "manna";
    const fs::path assets = MANNA_DEFAULT_ASSET_DIR;
    const fs::path generated = MANNA_DEFAULT_GENERATED_DIR;

    struct Case {
        const char* name;
        fs::path executable;
        const char* variable;
        fs::path assetsDir;
        fs::path generatedDir;
    };
    // The program at usr/bin/manna leads to usr/share/manna, which exists here. The one at
    // opt/manna has no such folder beside it, so both build tree directories are expected, and
    // these may differ from each other, unlike in the other rows.
    const Case cases[] = {
        {"the variable first", program, "/srv/manna", "/srv/manna", "/srv/manna"},
        {"installed", program, nullptr, installed, installed},
        {"an empty variable is unset", program, "", installed, installed},
        {"no installed folder: the build tree", elsewhere, nullptr, assets, generated},
        {"no executable known: the build tree", {}, nullptr, assets, generated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFiles files = GameFiles::Locate(c.executable, c.variable);
        EXPECT_EQ(files.assetsDir, c.assetsDir);
        EXPECT_EQ(files.generatedDir, c.generatedDir);
    }
    // The program's name and its folder are dropped before share/manna is added, so the folder
    // need not be called bin.
    EXPECT_EQ(GameFiles::InstalledDir("/usr/games/manna"), fs::path("/usr/share/manna"));
}

}  // namespace
}  // namespace manna
