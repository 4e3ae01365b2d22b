#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/FakeClock.h"
#include "platform/FileSystem.h"
#include "platform/SqliteKeyValueStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

namespace fs = std::filesystem;

// Names the files moved aside.
const FakeClock kClock{DateTime{2026, 12, 23, 9, 30, 5}};

// Writes a healthy store with enough rows to span many pages.
void WriteHealthyStore(const fs::path& file, int rows) {
    auto s = SqliteKeyValueStore::Open(file, kClock);
    for (int i = 0; i < rows; ++i) {
        s->SetString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
    s->Flush();
}

void Truncate(const fs::path& file) {
    fs::resize_file(file, fs::file_size(file) / 2 + 100);
}

// Overwrites the header of a b-tree page in the middle of the file.
void FlipMiddlePage(const fs::path& file) {
    const auto pages = fs::file_size(file) / 4096;
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(pages / 2 * 4096));
    for (int i = 0; i < 32; ++i) {
        f.put(static_cast<char>(0xA5 ^ i));
    }
}

void WriteGarbage(const fs::path& file) {
    std::ofstream(file, std::ios::binary) << std::string(5000, 'x') << "this is not a database";
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

class StoreRecovery : public ::testing::TestWithParam<Damage> {
protected:
    LogCapture log_;
    TempDir dir_;
    fs::path file_ = dir_ / "store.db";
};

TEST_P(StoreRecovery, DamagedFileIsMovedAsideAndReplaced) {
    WriteHealthyStore(file_, 2000);
    GetParam().apply(file_);
    const auto damagedBytes = FileSystem::ReadFile(file_);
    ASSERT_TRUE(damagedBytes);

    auto s = SqliteKeyValueStore::Open(file_, kClock);
    ASSERT_TRUE(s->IsPersistent());
    EXPECT_TRUE(s->Keys().empty());

    const auto errors = log_.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[KeyValueStore:Open]"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(file_.string()), std::string::npos) << errors[0];

    // The damaged file is kept, untouched, under the .damaged- name.
    const fs::path aside = s->MovedAsideTo();
    EXPECT_EQ(aside.parent_path(), dir_.Path());
    EXPECT_EQ(aside.filename(), "store.db.damaged-20261223093005");
    EXPECT_EQ(FileSystem::ReadFile(aside), damagedBytes);

    // The fresh store works and persists.
    s->SetInt("after", 1);
    s.reset();
    s = SqliteKeyValueStore::Open(file_, kClock);
    EXPECT_EQ(s->GetInt("after"), 1);
    EXPECT_TRUE(s->MovedAsideTo().empty());
    EXPECT_EQ(log_.Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, StoreRecovery,
                         ::testing::Values(Damage{"Truncated", Truncate},
                                           Damage{"FlippedMiddlePage", FlipMiddlePage},
                                           Damage{"NotADatabase", WriteGarbage}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StoreRecoveryMisc, HealthyFileIsNeverMovedAside) {
    LogCapture log;
    TempDir dir;
    WriteHealthyStore(dir / "store.db", 50);
    for (int i = 0; i < 2; ++i) {
        auto s = SqliteKeyValueStore::Open(dir / "store.db", kClock);
        EXPECT_EQ(s->Keys().size(), 50u);
        EXPECT_TRUE(s->MovedAsideTo().empty());
    }
    EXPECT_TRUE(log.Errors().empty());
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
        ++files;
    }
    EXPECT_EQ(files, 1);  // the WAL and shared-memory files are gone after a clean close
}

TEST(StoreRecoveryMisc, RepeatedDamageGetsDistinctNames) {
    LogCapture log;
    TempDir dir;
    const fs::path file = dir / "store.db";
    WriteGarbage(file);
    auto first = SqliteKeyValueStore::Open(file, kClock)->MovedAsideTo();
    WriteGarbage(file);
    auto second = SqliteKeyValueStore::Open(file, kClock)->MovedAsideTo();
    EXPECT_EQ(first.filename(), "store.db.damaged-20261223093005");
    EXPECT_EQ(second.filename(), "store.db.damaged-20261223093005-2");  // the same second
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_EQ(log.Errors().size(), 2u);
}

// Data committed to the WAL but never checkpointed, then the WAL is lost (a stale -shm stays):
// the main file is still consistent, so the store opens it as it was at the last checkpoint
// rather than discarding it.
TEST(StoreRecoveryMisc, LostWalFallsBackToLastCheckpoint) {
    LogCapture log;
    TempDir dir;
    const fs::path file = dir / "store.db";
    WriteHealthyStore(file, 100);  // checkpointed by the clean close

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto s = SqliteKeyValueStore::Open(file, kClock);
        s->SetString("key0", "changed");
        s->SetInt("only-in-wal", 1);
        s->Flush();
        _exit(0);  // no destructor, no checkpoint
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(dir / "store.db-wal"));
    fs::remove(dir / "store.db-wal");

    auto s = SqliteKeyValueStore::Open(file, kClock);
    ASSERT_TRUE(s->IsPersistent());
    EXPECT_TRUE(s->MovedAsideTo().empty());
    EXPECT_EQ(s->Keys().size(), 100u);
    EXPECT_EQ(s->GetString("key0"), std::string(100, 'a'));
    EXPECT_FALSE(s->HasKey("only-in-wal"));
    s->SetInt("after", 2);
    s.reset();
    EXPECT_EQ(SqliteKeyValueStore::Open(file, kClock)->GetInt("after"), 2);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace manna
