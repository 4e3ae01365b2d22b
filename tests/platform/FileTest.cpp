/*
 * Runs path resolution, whole-file writes, directory helpers and the event journal against real
 * temporary directories, so symlinks and failures come from the file system itself rather than
 * from a mock. The path cases share a fixture that lays out links in and out of a base directory,
 * while the other tests create their own TempDir where they need one. Where errors are counted, a
 * LogCapture is constructed ahead of the calls under test. The data directory test changes the
 * process environment and has to put it back before it ends.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "platform/EventJournal.h"
#include "platform/FileSystem.h"
#include "platform/SafePath.h"

namespace manna {
namespace {

namespace fs = std::filesystem;

class SafePathTest : public ::testing::Test {
protected:
    // The base sits one level below the temporary directory, so its siblings can serve as targets
    // outside it that really exist.
    void SetUp() override {
        base_ = dir_ / "base";
        fs::create_directories(base_ / "sub");
        fs::create_directories(dir_ / "base-sibling");
        fs::create_directories(dir_ / "outside");
        fs::create_symlink(dir_ / "outside", base_ / "escape");
        fs::create_symlink("sub", base_ / "inner");                 // relative, stays inside
        fs::create_symlink("../base-sibling", base_ / "sideways");  // prefix-lookalike dir
        // The target does not exist, and an existence check that follows links reports the link
        // itself as missing. Code relying on that alone would take it for a new file name, and a
        // write would land outside the base.
        fs::create_symlink(dir_ / "outside" / "nothing", base_ / "dangling");
    }

    TempDir dir_;
    fs::path base_;
};

TEST_F(SafePathTest, ResolvesInsideAndRefusesEscapes) {
    struct Case {
        std::string relative;
        std::optional<std::string> expected;  // relative to base; nullopt = refused
    };
    // Empty, "." and "sub/.." all name the base itself and are refused. "sub/../../base/x" ends up
    // back inside the base but climbs above it on the way, so it is refused too, while "..pic" is
    // an ordinary name. "inner/pic.png" keeps the link's name in the result instead of becoming
    // "sub/pic.png". The explicit length of 3 keeps the NUL in the string, which would otherwise
    // end at "a".
    const Case cases[] = {
        {"pic.png", "pic.png"},
        {"sub/pic.png", "sub/pic.png"},
        {"./sub//pic.png", "sub/pic.png"},
        {"sub/../pic.png", "pic.png"},
        {"new/dir/file", "new/dir/file"},
        {"inner/pic.png", "inner/pic.png"},
        {"..pic", "..pic"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"sub/..", std::nullopt},
        {"..", std::nullopt},
        {"../x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"sub/../../base/x", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
        {"escape", std::nullopt},
        {"escape/file", std::nullopt},
        {"sideways/file", std::nullopt},
        {"dangling", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto resolved = SafePath::Resolve(base_, c.relative);
        if (c.expected) {
            // An ASSERT, because the next line dereferences the result.
            ASSERT_TRUE(resolved.has_value()) << c.relative;
            EXPECT_EQ(*resolved, base_ / *c.expected) << c.relative;
        } else {
            // The streamed message is evaluated only when the expectation fails, which is when
            // there is a path to dereference.
            EXPECT_FALSE(resolved.has_value()) << c.relative << " -> " << resolved->string();
        }
    }
}

// The base comes first. A plain string prefix test would accept "/data/abc" under "/data/ab", and
// a trailing slash must not stop a directory from counting as within itself.
TEST(SafePath, IsWithinComparesWholeComponents) {
    EXPECT_TRUE(SafePath::IsWithin("/data/ab", "/data/ab/c"));
    EXPECT_TRUE(SafePath::IsWithin("/data/ab/", "/data/ab"));
    EXPECT_FALSE(SafePath::IsWithin("/data/ab", "/data/abc"));
    EXPECT_FALSE(SafePath::IsWithin("/data/ab", "/data"));
}

TEST(FileSystem, WriteFileAtomicReplacesWholeFile) {
    LogCapture log;
    TempDir dir;
    const fs::path file = dir / "manifest.json";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(file, "first version, longer"));
    // Shorter than the first content, so bytes left over from an overwrite in place would show.
    // The length of 6 carries the NUL and the three bytes after it.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(file, std::string("v2\0bin", 6)));
    EXPECT_EQ(FileSystem::ReadFile(file), std::string("v2\0bin", 6));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);  // no temp file left behind
    // Checked before the failing write below, so the single error counted there can only come from
    // that write.
    EXPECT_TRUE(log.Errors().empty());

    // Into a missing directory: refused, logged once, nothing created.
    EXPECT_FALSE(FileSystem::WriteFileAtomic(dir / "missing" / "f", "x"));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_FALSE(FileSystem::ReadFile(dir / "missing" / "f").has_value());
    EXPECT_FALSE(FileSystem::ReadFile(dir.Path()).has_value());  // a directory is not a file
}

TEST(FileSystem, DirectoryHelpers) {
    TempDir dir;
    const fs::path deep = dir / "a" / "b" / "c";
    EXPECT_TRUE(FileSystem::MakeDirs(deep));
    // Repeating the call on a directory that already exists still succeeds.
    EXPECT_TRUE(FileSystem::MakeDirs(deep));
    EXPECT_TRUE(FileSystem::IsWritableDir(deep));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(deep / "f", "x"));
    EXPECT_FALSE(FileSystem::IsWritableDir(deep / "f"));
    // "f" is a regular file, so no directory can be made beneath it.
    EXPECT_FALSE(FileSystem::MakeDirs(deep / "f" / "g"));
    EXPECT_TRUE(FileSystem::Rename(deep / "f", dir / "g"));
    // The source was moved away by the previous call, so there is nothing left to rename.
    EXPECT_FALSE(FileSystem::Rename(deep / "f", dir / "h"));
    EXPECT_TRUE(FileSystem::Remove(dir / "g"));
    EXPECT_TRUE(FileSystem::Remove(dir / "g"));   // already gone
    EXPECT_FALSE(FileSystem::Remove(dir / "a"));  // not empty
    EXPECT_TRUE(FileSystem::RemoveAll(dir / "a"));
    EXPECT_FALSE(FileSystem::Exists(dir / "a"));
}

TEST(FileSystem, DefaultDataDirFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into a string because a later setenv may invalidate the pointer from getenv. The
    // optional keeps an unset variable apart from one set to an empty value.
    const std::optional<std::string> savedXdg =
        oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> savedHome =
        oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(FileSystem::DefaultDataDir(), fs::path("/xdg/data/manna"));
    // A relative value is treated like an unset one, so the result falls back to the path under
    // HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(FileSystem::DefaultDataDir(), fs::path("/home/player/.local/share/manna"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FileSystem::DefaultDataDir(), fs::path("/home/player/.local/share/manna"));

    // The checks above are all EXPECT; an ASSERT would return early and leave the changed
    // environment to later tests.
    savedXdg ? setenv("XDG_DATA_HOME", savedXdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", savedHome->c_str(), 1) : unsetenv("HOME");
}

TEST(EventJournal, AppendsOrderedJsonLines) {
    TempDir dir;
    // The "logs" directory does not exist yet; the journal has to create it for the file to be
    // readable below.
    const fs::path file = dir / "logs" / "events.jsonl";
    {
        EventJournal journal(file);
        journal.Append("2026-01-01 00:00:00", "analytics", "level_start", {{"level", 3}});
        journal.Append("2026-01-01 00:00:05", "attribution", "install", nullptr);
        ASSERT_EQ(journal.Entries().size(), 2u);
        EXPECT_EQ(journal.Entries()[0].params["level"], 3);
        // Null params are recorded as an empty object.
        EXPECT_EQ(journal.Entries()[1].params, nlohmann::json::object());
        // Clears the entries held in memory only. The lines already written stay in the file,
        // which is why Load finds them later.
        journal.Clear();
        EXPECT_TRUE(journal.Entries().empty());
        // Bytes that are not UTF-8 are replaced rather than thrown on.
        journal.Append("2026-01-01 00:00:09", "analytics", "bad\xff", {{"name", "x\xfe"}});
        EXPECT_EQ(journal.Entries().size(), 1u);
    }
    {
        EventJournal reopened(file);  // appends after what is there
        reopened.Append("2026-01-02 00:00:00", "analytics", "resume", {{"a", "b"}});
    }

    const auto text = FileSystem::ReadFile(file);
    ASSERT_TRUE(text);
    // Compared as text to pin the key order: a default nlohmann::json object would sort its keys
    // and put "backend" before "time".
    EXPECT_EQ(
        text->substr(0, text->find('\n')),
        R"({"time":"2026-01-01 00:00:00","backend":"analytics","name":"level_start","params":{"level":3}})");
    const auto entries = EventJournal::Load(file);
    // Two entries before Clear, one after it and one from the reopened journal make 4.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].backend, "attribution");
    EXPECT_EQ(entries[2].name, "bad\xef\xbf\xbd");
    EXPECT_EQ(entries[3].name, "resume");
    EXPECT_EQ(entries[3].params, (nlohmann::json{{"a", "b"}}));
}

TEST(EventJournal, MemoryOnlyAndUnopenableFile) {
    EventJournal memory{fs::path()};
    memory.Append("t", "b", "n", {{"k", 1}});
    EXPECT_EQ(memory.Entries().size(), 1u);

    LogCapture log;
    TempDir dir;
    EventJournal broken(dir.Path());  // a directory cannot be opened as the file
    broken.Append("t", "b", "n", {});
    EXPECT_EQ(broken.Entries().size(), 1u);
    // The count spans construction and Append, so the failed open is reported once and the append
    // adds no second error.
    EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace manna
