/*
 * Checks two guards on files the game loads: JsonFile refuses text nested too deeply, and
 * BoundedRead refuses a file that is too large for its kind or is no regular file. Both return an
 * empty optional and fill an error string, which the tests compare because it tells the reader
 * what was wrong. The size tests use real files in a temporary directory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/JsonFile.h"
#include "support/TempDir.h"

namespace manna {
namespace {

namespace fs = std::filesystem;
using ::testing::StartsWith;

// Wraps inner in depth pairs of brackets: Nested(2, "1") gives "[[1]]".
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonFileTest, RefusesDeeperNestingInOneLine) {
    struct Case {
        const char* label;
        std::string text;
        const char* error;  // null: parses; else the error's beginning
    };
    // Positions in the nesting errors count from 0. With 65 brackets the one too many is at byte
    // 64; after the five bytes of {"a": the object is level 1, so the 64th bracket is too deep and
    // sits at 5 + 63 = 68. The syntax error counts from 1: the stray brace at offset 16 is
    // reported as byte 17.
    const Case cases[] = {
        {"at the limit", Nested(JsonFile::kMaxDepth, "1"), nullptr},
        {"one past the limit", Nested(JsonFile::kMaxDepth + 1),
         "JSON nested deeper than 64 levels at byte 64"},
        {"objects count as levels", "{\"a\":" + Nested(JsonFile::kMaxDepth) + "}",
         "JSON nested deeper than 64 levels at byte 68"},
        // Deep enough to overflow the stack where a value is copied or dumped.
        {"a hundred thousand deep", Nested(100000), "JSON nested deeper than 64 levels"},
        {"brackets inside strings do not count", "[\"" + Nested(100) + "\"]", nullptr},
        {"an escaped quote does not end the string", "[\"\\\"" + Nested(100) + "\"]", nullptr},
        {"syntax error", "{\"w\": 10,\n \"h\": }", "JSON syntax error at byte 17: parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        std::optional<nlohmann::json> value = JsonFile::Parse(c.text, error);
        if (!c.error) {
            EXPECT_TRUE(value.has_value()) << error;
            continue;
        }
        EXPECT_FALSE(value.has_value());
        EXPECT_THAT(error, StartsWith(c.error));
        // The message must stay on one line, even for input that contains a line break itself.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

class BoundedReadTest : public ::testing::Test {
protected:
    // A sparse file of `size` bytes: nothing is written, so a huge one costs no disk.
    fs::path Sized(const std::string& name, std::uintmax_t size) {
        fs::path path = dir_ / name;
        // resize_file needs an existing file, so an empty one is created first.
        FileSystem::WriteFileAtomic(path, "");
        fs::resize_file(path, size);
        return path;
    }

    TempDir dir_;
};

TEST_F(BoundedReadTest, RefusesWhatIsLargerThanItsKindBeforeReading) {
    // The sizes follow the cap, but the expected message spells out 1048577, which is 1024 * 1024
    // + 1. A new layout cap needs a new text there.
    const std::uintmax_t layoutCap = BoundedRead::Cap(BoundedRead::Kind::Layout);
    struct Case {
        const char* label;
        fs::path path;
        BoundedRead::Kind kind;
        const char* error;  // null: read whole
    };
    // Building the table creates the files. 4ull << 30 is 4294967296; the 64-bit type is needed
    // because the result does not fit in 32 bits.
    const Case cases[] = {
        {"a 4 GiB question bank", Sized("bank.json", 4ull << 30), BoundedRead::Kind::Content,
         "is 4294967296 bytes, over the 16 MiB of a question bank or text table"},
        {"a layout of exactly the cap", Sized("full.json", layoutCap), BoundedRead::Kind::Layout,
         nullptr},
        {"a layout one byte over", Sized("over.json", layoutCap + 1), BoundedRead::Kind::Layout,
         "is 1048577 bytes, over the 1 MiB of a layout"},
        {"an empty scenario", Sized("empty.scn", 0), BoundedRead::Kind::Script, nullptr},
        {"a missing file", dir_ / "absent.json", BoundedRead::Kind::Config, "cannot be read"},
        {"a directory", dir_.Path(), BoundedRead::Kind::Config, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        std::optional<std::string> bytes = BoundedRead::File(c.path, c.kind, error);
        if (!c.error) {
            ASSERT_TRUE(bytes.has_value()) << error;
            // For the empty scenario both sizes are 0: an empty file is a successful read with an
            // empty string, not an error.
            EXPECT_EQ(bytes->size(), fs::file_size(c.path));
        } else {
            EXPECT_FALSE(bytes.has_value());
            EXPECT_EQ(error, c.error);
        }
    }
}

// Opening a pipe for reading normally blocks until someone opens it for writing. No one does here,
// so a plain open would hang the test.
TEST_F(BoundedReadTest, RefusesAPipeWithoutWaitingForAWriter) {
    const fs::path fifo = dir_ / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(BoundedRead::File(fifo, BoundedRead::Kind::Config, error).has_value());
    EXPECT_EQ(error, "cannot be read");
}

}  // namespace
}  // namespace manna
