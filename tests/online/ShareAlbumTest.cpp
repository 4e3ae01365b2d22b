/*
 * Checks where a share picture lands on disk: PicturesDir works the folder out from an environment
 * lookup and the user-dirs.dirs file, and SavePath and AlbumPath build on that folder. The files
 * are real ones in a temporary directory, while environment reads go through lambdas, so the
 * results do not hang on the machine's own variables. The second test keeps one album and swaps
 * its lookup between calls, so each expectation belongs to the lookup assigned last before it.
 */
#include "game/online/ShareAlbum.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace manna {
namespace {

// The pictures folder as `xdg-user-dir PICTURES` finds it, from a made-up environment.
TEST(ShareAlbumTest, ThePicturesFolderFollowsTheXdgUserDirs) {
    TempDir dir;
    std::string home = (dir / "home").string();
    std::filesystem::path config = dir / "home" / ".config";
    ASSERT_TRUE(FileSystem::MakeDirs(config));
    ASSERT_TRUE(FileSystem::MakeDirs(dir / "cfg"));
    // This file names a folder that no other case expects. In the XDG_CONFIG_HOME case both files
    // exist, so "/elsewhere/Bilder" shows which of the two was read.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "cfg" / "user-dirs.dirs",
                                            "XDG_PICTURES_DIR=\"/elsewhere/Bilder\"\n"));

    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::string userDirs;  // the text of ~/.config/user-dirs.dirs; empty = no file
        std::string expected;
    };
    const Case cases[] = {
        {"the variable itself", {{"HOME", home}, {"XDG_PICTURES_DIR", "/pics"}}, "", "/pics"},
        {"a relative variable is ignored",
         {{"HOME", home}, {"XDG_PICTURES_DIR", "pics"}},
         "",
         home + "/Pictures"},
        {"user-dirs.dirs with $HOME",
         {{"HOME", home}},
         "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n",
         home + "/Fotos"},
        {"the last line wins",
         {{"HOME", home}},
         "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n",
         home + "/B"},
        {"a commented line does not count",
         {{"HOME", home}},
         "#XDG_PICTURES_DIR=\"$HOME/Fotos\"\n",
         home + "/Pictures"},
        {"the home itself means none is set",
         {{"HOME", home}},
         "XDG_PICTURES_DIR=\"$HOME/\"\n",
         home + "/Pictures"},
        {"XDG_CONFIG_HOME is where the file is",
         {{"HOME", home}, {"XDG_CONFIG_HOME", (dir / "cfg").string()}},
         "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n",
         "/elsewhere/Bilder"},
        {"no file", {{"HOME", home}}, "", home + "/Pictures"},
        {"no home", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one config folder, so the previous case's file has to go first. Without
        // this, "no file" would still find the "$HOME/Fotos" line written for the case before it.
        FileSystem::Remove(config / "user-dirs.dirs");
        if (!c.userDirs.empty()) {
            ASSERT_TRUE(FileSystem::WriteFileAtomic(config / "user-dirs.dirs", c.userDirs));
        }
        // A name missing from the map reads as an unset variable, not as one set to an empty
        // string.
        auto env = [&c](const std::string& name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        EXPECT_EQ(ShareAlbum::PicturesDir(env).string(), c.expected);
    }
}

TEST(ShareAlbumTest, TheAlbumIsMadeAndFallsBackToTheDataFolder) {
    TempDir dir;
    ShareAlbum album(dir / "data", false, "io.manna.Manna");
    album.environment = [&dir](const std::string& name) -> std::optional<std::string> {
        if (name == "XDG_PICTURES_DIR") {
            return (dir / "Pictures").string();
        }
        return std::nullopt;
    };
    // The folder does not exist yet, so SavePath has to create it on the way. The number in the
    // file name is one below the argument: 3 gives _2.
    EXPECT_EQ(album.SavePath(3), dir / "Pictures" / "io.manna.Manna_2.png");
    EXPECT_TRUE(FileSystem::Exists(dir / "Pictures"));

    // A pictures folder that cannot be made (a file stands there): the data folder.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "blocked", "x"));
    // The new lookup goes into the same album, so AlbumPath must ask again and not keep the folder
    // found above.
    album.environment = [&dir](const std::string& name) -> std::optional<std::string> {
        return name == "XDG_PICTURES_DIR" ? std::optional<std::string>((dir / "blocked").string())
                                          : std::nullopt;
    };
    EXPECT_EQ(album.AlbumPath(), dir / "data");
    // Without a home nor a variable: the data folder too.
    album.environment = [](const std::string&) { return std::nullopt; };
    EXPECT_EQ(album.AlbumPath(), dir / "data");

    // Scenario and test runs never reach the player's folder.
    ShareAlbum sandboxed(dir / "data", true, "io.manna.Manna");
    sandboxed.environment = album.environment;
    // A sandboxed album uses its own folder below the data folder, not the data folder itself as
    // the fallback does.
    EXPECT_EQ(sandboxed.SavePath(1),
              dir / "data" / ShareAlbum::kSandboxFolder / "io.manna.Manna_0.png");
}

}  // namespace
}  // namespace manna
