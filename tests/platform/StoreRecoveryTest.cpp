#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

fs::path WithWal(const fs::path& file) {
    fs::path wal = file;
    wal += "-wal";
    return wal;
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

// A child commits to the WAL and dies before any checkpoint: the WAL holds data the main file
// does not.
void WriteUncheckpointedWal(const fs::path& file) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto s = SqliteKeyValueStore::Open(file, kClock);
        s->SetInt("only-in-wal", 1);
        s->Flush();
        _exit(0);  // no destructor, no checkpoint
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(WithWal(file)));
}

// SQLite deletes a WAL it finds without a database; the store keeps it for whoever looks.
TEST(StoreRecoveryMisc, WalWithoutItsDatabaseIsMovedAsideNotDeleted) {
    LogCapture log;
    TempDir dir;
    const fs::path file = dir / "store.db";
    WriteUncheckpointedWal(file);
    fs::remove(file);
    const auto walBytes = FileSystem::ReadFile(WithWal(file));

    auto s = SqliteKeyValueStore::Open(file, kClock);
    ASSERT_TRUE(s->IsPersistent());
    EXPECT_TRUE(s->Keys().empty());
    EXPECT_EQ(s->MovedAsideTo().filename(), "store.db.damaged-20261223093005-wal");
    EXPECT_EQ(FileSystem::ReadFile(s->MovedAsideTo()), walBytes);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("WAL file " + WithWal(file).string() + " has no database"),
              std::string::npos)
        << errors[0];
}

// Runs f while writes past `bytes` fail with EFBIG, as they do on a full disk.
void WithFileSizeLimit(rlim_t bytes, const std::function<void()>& f) {
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit limited = saved;
    limited.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    f();
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
}

// Runs f while path has the given mode, then gives it back its own.
void WithMode(const fs::path& path, mode_t mode, const std::function<void()>& f) {
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    f();
    chmod(path.c_str(), st.st_mode & 07777);
}

// A fault that strikes a healthy file: while it lasts the store cannot write the file.
struct Fault {
    const char* name;
    bool bindsRoot;  // permissions do not
    bool readable;   // the rows can still be read meanwhile
    std::function<void(const fs::path& file, const std::function<void()>& during)> apply;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class StoreFault : public ::testing::TestWithParam<Fault> {
protected:
    LogCapture log_;
    TempDir dir_;
    fs::path file_ = dir_ / "store.db";
};

TEST_P(StoreFault, HealthyFileIsKeptAndServesTheNextStart) {
    const Fault& fault = GetParam();
    if (!fault.bindsRoot && geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    WriteHealthyStore(file_, 200);
    const auto bytes = FileSystem::ReadFile(file_);
    ASSERT_TRUE(bytes);

    fault.apply(file_, [&] {
        auto s = SqliteKeyValueStore::Open(file_, kClock);
        EXPECT_FALSE(s->IsPersistent());
        EXPECT_TRUE(s->MovedAsideTo().empty());
        EXPECT_EQ(s->Keys().size(), fault.readable ? 200u : 0u);
        if (fault.readable) {
            EXPECT_EQ(s->GetString("key1"), std::string(100, 'b'));
        }
        // The run goes on in memory.
        s->SetInt("this-run", 1);
        s->Flush();
        EXPECT_EQ(s->GetInt("this-run"), 1);
    });

    const auto errors = log_.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[KeyValueStore:Open] cannot open database " + file_.string()),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("the file is kept as it is"), std::string::npos) << errors[0];
    EXPECT_EQ(FileSystem::ReadFile(file_), bytes);
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << entry.path();
    }

    // The fault is gone: the progress is there again and can be written.
    auto s = SqliteKeyValueStore::Open(file_, kClock);
    ASSERT_TRUE(s->IsPersistent());
    EXPECT_EQ(s->Keys().size(), 200u);
    EXPECT_FALSE(s->HasKey("this-run"));
    s->SetInt("after", 1);
    s.reset();
    EXPECT_EQ(SqliteKeyValueStore::Open(file_, kClock)->GetInt("after"), 1);
    EXPECT_EQ(log_.Errors().size(), 1u) << ::testing::PrintToString(log_.Errors());
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFault,
                         ::testing::Values(
                             // The WAL's shared memory alone needs 32 KB.
                             Fault{"FullDisk", true, true,
                                   [](const fs::path&, const std::function<void()>& during) {
                                       WithFileSizeLimit(16 * 1024, during);
                                   }},
                             Fault{"UnreadableFile", false, false,
                                   [](const fs::path& file, const std::function<void()>& during) {
                                       WithMode(file, 0, during);
                                   }},
                             Fault{"ReadOnlyFile", false, true,
                                   [](const fs::path& file, const std::function<void()>& during) {
                                       WithMode(file, 0444, during);
                                   }},
                             Fault{"ReadOnlyDirectory", false, true,
                                   [](const fs::path& file, const std::function<void()>& during) {
                                       WithMode(file.parent_path(), 0555, during);
                                   }}),
                         [](const auto& p) { return std::string(p.param.name); });

// A data directory the game may not write: the progress is read, the file never written.
TEST(StoreRecoveryMisc, ReadOnlyOpenReadsAndNeverWrites) {
    LogCapture log;
    TempDir dir;
    const fs::path file = dir / "store.db";
    WriteHealthyStore(file, 20);
    const auto bytes = FileSystem::ReadFile(file);

    auto s = SqliteKeyValueStore::OpenReadOnly(file);
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_EQ(s->Keys().size(), 20u);
    s->SetInt("this-run", 1);
    s->Flush();
    s.reset();
    EXPECT_EQ(FileSystem::ReadFile(file), bytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    EXPECT_TRUE(SqliteKeyValueStore::OpenReadOnly(dir / "absent.db")->Keys().empty());
    EXPECT_FALSE(fs::exists(dir / "absent.db"));
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace manna
