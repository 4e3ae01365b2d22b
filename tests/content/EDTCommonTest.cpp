#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "game/content/EDTCommon.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "support/TempDir.h"

namespace manna {
namespace {

namespace fs = std::filesystem;

// 600 bytes of every value, so the key wraps more than once.
std::string Plain() {
    std::string plain;
    for (int i = 0; i < 600; ++i) {
        plain += static_cast<char>((i * 7 + 3) & 0xFF);
    }
    return plain;
}

uint8_t Byte(const std::string& s, size_t i) {
    return static_cast<uint8_t>(s[i]);
}

TEST(EDTCommonTest, SeedFivePutsTheSeedFirstAndWalksTheKeyFromIt) {
    const EDTCommon::Key& key = EDTCommon::KEY;
    const std::string plain = Plain();
    Random random;
    const std::string out = EDTCommon::EncryptionFile(key, std::string_view(plain), 5, random);
    ASSERT_EQ(out.size(), plain.size() + 1);
    EXPECT_EQ(Byte(out, 0), 5);
    EXPECT_EQ(Byte(out, 1), Byte(plain, 0) ^ key[5]);
    EXPECT_EQ(Byte(out, 252), Byte(plain, 251) ^ key[0]);
    for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(Byte(out, i + 1), Byte(plain, i) ^ key[(5 + i) % 256]) << i;
    }
    EXPECT_EQ(EDTCommon::DecryptionFile(key, std::string_view(out)), plain);
}

TEST(EDTCommonTest, RoundTripsWhateverTheSeed) {
    const std::string plain = Plain();
    Random random{7};
    Random twin{7};  // what the seeds out of range must be drawn as
    for (int seed : {5, 0, 255, -1, 300}) {
        SCOPED_TRACE(seed);
        for (int run = 0; run < 20; ++run) {
            std::string out =
                EDTCommon::EncryptionFile(EDTCommon::KEY, std::string_view(plain), seed, random);
            int used = Byte(out, 0);
            if (seed >= 0 && seed <= 255) {
                EXPECT_EQ(used, seed);
            } else {
                EXPECT_EQ(used, twin.Range(0, 255));  // drawn from the given source, 0..254
            }
            EXPECT_EQ(EDTCommon::DecryptionFile(EDTCommon::KEY, std::string_view(out)), plain);
        }
    }
    // An empty input is its seed alone; a zero-byte input has no seed and decodes to nothing.
    EXPECT_EQ(EDTCommon::EncryptionFile(EDTCommon::KEY, std::string_view(), 9, random),
              std::string(1, '\x09'));
    EXPECT_EQ(EDTCommon::DecryptionFile(EDTCommon::KEY, std::string_view("\x09", 1)), "");
    EXPECT_EQ(EDTCommon::DecryptionFile(EDTCommon::KEY, std::string_view()), "");
}

// Every vector width's whole windows, the bytes before the first aligned store and the byte
// tail, decoded into a new buffer and within the input's own. Encoding writes one byte past an
// allocation's start, so its stores begin off the alignment; seeds near 255 wrap the key there;
// 16 and 29 bytes outgrow a short string's inline buffer.
TEST(EDTCommonTest, DecodesEveryLengthAroundTheWindowsInANewBufferAndInPlace) {
    Random random{3};
    for (int seed : {0, 200, 255}) {
        for (size_t size : {size_t{1}, size_t{15}, size_t{16}, size_t{29}, size_t{64}, size_t{255},
                            size_t{256}, size_t{257}, size_t{511}, size_t{4096 + 17}}) {
            SCOPED_TRACE(std::to_string(seed) + " " + std::to_string(size));
            std::string plain(size, '\0');
            for (size_t i = 0; i < size; ++i) {
                plain[i] = static_cast<char>((i * 131 + 7) & 0xFF);
            }
            std::string out =
                EDTCommon::EncryptionFile(EDTCommon::KEY, std::string_view(plain), seed, random);
            ASSERT_EQ(out.size(), size + 1);
            size_t wrong = 0;
            for (size_t i = 0; i < size; ++i) {
                wrong += static_cast<uint8_t>(out[1 + i]) !=
                         (static_cast<uint8_t>(plain[i]) ^
                          EDTCommon::KEY[(static_cast<size_t>(seed) + i) & 0xFF]);
            }
            EXPECT_EQ(wrong, 0u) << "encoded bytes off the definition";
            EXPECT_EQ(EDTCommon::DecryptionFile(EDTCommon::KEY, std::string_view(out)), plain);
            EXPECT_EQ(EDTCommon::DecryptionFile(EDTCommon::KEY, std::move(out)), plain);
        }
    }
    EXPECT_EQ(EDTCommon::DecryptionFile(EDTCommon::KEY, std::string("\x09")), "");
    EXPECT_EQ(EDTCommon::DecryptionFile(EDTCommon::KEY, std::string()), "");
}

TEST(EDTCommonTest, FileOverloads) {
    TempDir dir;
    Random random;
    const std::string plain = Plain();
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "plain", plain));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "empty", ""));

    std::optional<std::string> scrambled =
        EDTCommon::EncryptionFile(EDTCommon::KEY, dir / "plain", 77, random);
    ASSERT_TRUE(scrambled.has_value());
    EXPECT_EQ(Byte(*scrambled, 0), 77);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "scrambled", *scrambled));
    EXPECT_EQ(EDTCommon::DecryptionFile(EDTCommon::KEY, dir / "scrambled"), plain);

    // Encoding into a file uses a random seed and dates the file 2017-12-01 00:00:00.
    ASSERT_TRUE(EDTCommon::EncryptionFile(EDTCommon::KEY, dir / "out", dir / "plain", random));
    ASSERT_TRUE(EDTCommon::DecryptionFile(EDTCommon::KEY, dir / "back", dir / "out"));
    EXPECT_EQ(FileSystem::ReadFile(dir / "back"), plain);
    std::tm tm{};
    tm.tm_year = 117;
    tm.tm_mon = 11;
    tm.tm_mday = 1;
    tm.tm_isdst = -1;
    struct stat st {};
    ASSERT_EQ(stat((dir / "out").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, std::mktime(&tm));

    // Missing and zero-byte inputs.
    EXPECT_EQ(EDTCommon::DecryptionFile(EDTCommon::KEY, dir / "absent"), std::nullopt);
    EXPECT_EQ(EDTCommon::DecryptionFile(EDTCommon::KEY, dir / "empty"), std::nullopt);
    EXPECT_FALSE(EDTCommon::DecryptionFile(EDTCommon::KEY, dir / "x", dir / "empty"));
    EXPECT_FALSE(EDTCommon::DecryptionFile(EDTCommon::KEY, dir / "x", dir / "absent"));
    EXPECT_FALSE(fs::exists(dir / "x"));
    EXPECT_EQ(EDTCommon::EncryptionFile(EDTCommon::KEY, dir / "absent", 5, random), std::nullopt);
    EXPECT_FALSE(EDTCommon::EncryptionFile(EDTCommon::KEY, dir / "x", dir / "absent", random));
    EXPECT_EQ(EDTCommon::EncryptionFile(EDTCommon::KEY, dir / "empty", 3, random),
              std::string(1, '\x03'));
}

}  // namespace
}  // namespace manna
