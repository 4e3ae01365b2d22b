/*
 * Checks one contract of typed values, deletion, flush and discard against both the memory and the
 * SQLite store, then what only the SQLite store can show: values surviving a reopen, a fallback to
 * memory and a killed writer process. StoreKind carries a factory that the shared fixture calls
 * for each test with a fresh directory. Throughout, Flush sets the state that DiscardUnflushed
 * returns to. The persistence tests destroy one store before opening the next on the same file.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/FakeClock.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

using StoredValue = KeyValueStore::StoredValue;

const FakeClock kClock;  // names a damaged file moved aside

// Behaviour every KeyValueStore shares, run against each implementation.
struct StoreKind {
    // Becomes the suffix of the generated test names, so it must be unique and made of letters and
    // digits.
    const char* name;
    // Receives the test's directory for stores that need a file; the memory store ignores it.
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> make;
};

class StoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store_ = GetParam().make(dir_); }

    // Declared before store_, so the store is destroyed first, while its directory still exists.
    TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(StoreContract, ValuesAreTypedAndVisibleAtOnce) {
    KeyValueStore& s = *store_;
    EXPECT_EQ(s.GetInt("missing", 7), 7);
    EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
    EXPECT_FALSE(s.HasKey("missing"));
    EXPECT_FALSE(s.Get("missing").has_value());

    s.SetInt("coins", 250);
    s.SetString("name", "Ruth");
    EXPECT_EQ(s.GetInt("coins"), 250);
    EXPECT_EQ(s.GetString("name"), "Ruth");
    // A key of the other type reads as the default.
    EXPECT_EQ(s.GetString("coins", "none"), "none");
    // Nothing is converted between types: a string read as an int gives the caller's default.
    EXPECT_EQ(s.GetInt("name", -1), -1);
    EXPECT_EQ(s.Get("coins"), StoredValue::OfInt(250));
    EXPECT_EQ(s.Get("name"), StoredValue::OfString("Ruth"));

    // Overwriting changes the type.
    s.SetString("coins", "many");
    // A key holds one value, so the string has replaced the int 250 rather than being stored
    // beside it.
    EXPECT_EQ(s.GetInt("coins", -1), -1);
    EXPECT_EQ(s.GetString("coins"), "many");

    s.SetInt("min", INT_MIN);
    s.SetInt("max", INT_MAX);
    // The empty string is a valid key. The value's 13 bytes are "nul", a NUL, "inside", a space
    // and a two-byte character, so a store that stopped at the NUL would return only 3.
    s.SetString("", std::string("nul\0inside \xc3\xa9", 13));
    EXPECT_EQ(s.GetInt("min"), INT_MIN);
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
    EXPECT_EQ(s.GetString(""), std::string("nul\0inside \xc3\xa9", 13));
    // Keys come back sorted, not in the order they were set.
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"", "coins", "max", "min", "name"}));
}

TEST_P(StoreContract, DeleteKeyAndDeleteAll) {
    KeyValueStore& s = *store_;
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    // Flushed first, so the deletions below act on committed values and not just on pending
    // writes.
    s.Flush();
    s.DeleteKey("a");
    s.DeleteKey("never-set");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 9), 9);
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"b"});
    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
    s.SetInt("c", 3);
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"c"});
}

TEST_P(StoreContract, DiscardUnflushedRevertsToLastFlush) {
    KeyValueStore& s = *store_;
    s.SetInt("kept", 1);
    s.SetString("doomed", "x");
    s.Flush();

    s.SetInt("kept", 2);
    // A second unflushed write to the same key: the discard must go back to the flushed 1, not to
    // the 2 in between.
    s.SetInt("kept", 3);
    s.DeleteKey("doomed");
    s.SetInt("fresh", 4);
    s.DiscardUnflushed();
    EXPECT_EQ(s.GetInt("kept"), 1);
    EXPECT_EQ(s.GetString("doomed"), "x");
    EXPECT_FALSE(s.HasKey("fresh"));

    // DeleteAll is pending like any other change until a flush, so a discard brings both keys
    // back.
    s.DeleteAll();
    s.DiscardUnflushed();
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"doomed", "kept"}));

    // Nothing to discard right after a flush.
    s.SetInt("kept", 5);
    s.Flush();
    s.DiscardUnflushed();
    EXPECT_EQ(s.GetInt("kept"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContract,
    ::testing::Values(
        StoreKind{"Memory", [](const TempDir&) { return std::make_unique<MemoryKeyValueStore>(); }},
        StoreKind{"Sqlite",
                  [](const TempDir& dir) {
                      return SqliteKeyValueStore::Open(dir / "store.db", kClock);
                  }}),
    [](const auto& p) { return std::string(p.param.name); });

// --- persistence of the SQLite store ---

class SqliteStoreTest : public ::testing::Test {
protected:
    // Each call opens the same file, so callers let the previous store go out of scope first.
    std::unique_ptr<SqliteKeyValueStore> Open() { return SqliteKeyValueStore::Open(file_, kClock); }

    LogCapture log_;
    TempDir dir_;
    // Initialised from dir_, so it must stay declared after it.
    std::filesystem::path file_ = dir_ / "store.db";
};

TEST_F(SqliteStoreTest, FlushedValuesSurviveReopen) {
    {
        auto s = Open();
        // A store that had fallen back to memory would lose everything at the end of this block,
        // and the checks after the reopen would mislead.
        ASSERT_TRUE(s->IsPersistent());
        s->SetInt("level", 12);
        s->SetString("level", "twelve");  // the later type wins
        s->SetString("name", "Boaz");
        s->SetInt("gone", 1);
        s->Flush();
        // Removed in a later flush than the one that stored it, so the reopen also proves that
        // deletions reach the file.
        s->DeleteKey("gone");
        s->Flush();
        s->SetInt("discarded", 1);
        s->DiscardUnflushed();
    }
    auto s = Open();
    EXPECT_EQ(s->Get("level"), StoredValue::OfString("twelve"));
    EXPECT_EQ(s->GetString("name"), "Boaz");
    EXPECT_EQ(s->Keys(), (std::vector<std::string>{"level", "name"}));
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(SqliteStoreTest, DestroyWithoutFlushCommits) {
    {
        auto s = Open();
        s->SetInt("a", 1);
        s->SetInt("b", 2);
        s->Flush();
        // Neither this nor the next write is flushed. The destructor commits both, so "c" is the
        // only key left after the reopen.
        s->DeleteAll();
        s->SetInt("c", 3);
    }
    auto s = Open();
    EXPECT_EQ(s->Keys(), std::vector<std::string>{"c"});
    EXPECT_EQ(s->GetInt("c"), 3);
}

TEST_F(SqliteStoreTest, UnwritableLocationRunsOnMemory) {
    // A regular file where the directory should be: nothing can be created below it.
    std::FILE* blocker = std::fopen((dir_ / "blocker").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);

    // A regular file in the path blocks creation even for root, which permission bits would not.
    auto s = SqliteKeyValueStore::Open(dir_ / "blocker" / "sub" / "store.db", kClock);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_EQ(log_.Errors().size(), 1u);
    s->SetInt("a", 1);
    s->Flush();
    // Flush and discard keep their meaning in memory: the 2 is dropped and the flushed 1 returns.
    s->SetInt("a", 2);
    s->DiscardUnflushed();
    EXPECT_EQ(s->GetInt("a"), 1);
}

// Opens its own connection without the create flag, so a missing file yields "cannot open" instead
// of a new, empty database. Otherwise returns the first row of the check, which is "ok" for a
// sound file.
std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        }
        // Comes after the text is copied, since finalizing frees it, and before the close, which
        // sqlite3_close refuses while a statement is open. Finalizing a null statement does
        // nothing.
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return verdict;
}

// A child sets and flushes key i in a loop, acknowledging each i through a pipe, and is
// killed at a random moment. Every acknowledged value must be there afterwards.
TEST_F(SqliteStoreTest, AcknowledgedFlushesSurviveKill9) {
    std::random_device seed;
    std::mt19937 rng(seed());
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            auto s = SqliteKeyValueStore::Open(file_, kClock);
            // Each round starts its own range of keys (0, 1000000, 2000000), so values from an
            // earlier round cannot satisfy a later one.
            for (int i = round * 1000000;; ++i) {
                s->SetInt("k" + std::to_string(i), i);
                s->SetString("last", std::to_string(i));
                s->Flush();
                // Sent only after Flush has returned, so a number in the pipe means that its key
                // should already be durable.
                if (write(fds[1], &i, sizeof(i)) != static_cast<ssize_t>(sizeof(i))) {
                    // Leaves without running destructors or exit handlers, which in this forked
                    // copy belong to the parent's test run.
                    _exit(1);
                }
            }
        }
        // With the parent's copy of the write end still open, the draining read below would never
        // see the end of the pipe and would block forever.
        close(fds[1]);
        const auto deadline =
            std::chrono::steady_clock::now() +
            std::chrono::milliseconds(std::uniform_int_distribution(50, 300)(rng));
        int acknowledged = -1;
        int count = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            int value = 0;
            if (read(fds[0], &value, sizeof(value)) != static_cast<ssize_t>(sizeof(value))) {
                break;
            }
            acknowledged = value;
            ++count;
        }
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing is writing to the pipe or the database when
        // they are examined.
        waitpid(child, &status, 0);
        // Values written after the last read may also be durable; drain them too.
        int value = 0;
        while (read(fds[0], &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value))) {
            acknowledged = value;
            ++count;
        }
        close(fds[0]);
        // Death by signal shows that the child was cut off in its loop and did not leave through
        // _exit.
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GT(count, 0) << "the child never acknowledged a flush";

        EXPECT_EQ(IntegrityCheck(file_), "ok");
        auto s = Open();
        ASSERT_TRUE(s->IsPersistent());
        for (int i = round * 1000000; i <= acknowledged; ++i) {
            ASSERT_EQ(s->GetInt("k" + std::to_string(i), -1), i) << "round " << round;
        }
        // May be ahead of the acknowledged number: killed between flushing 42 and writing it to
        // the pipe, the child leaves "last" at 42 with 41 acknowledged.
        EXPECT_GE(std::stoi(s->GetString("last", "-1")), acknowledged);
    }
    EXPECT_TRUE(log_.Errors().empty());
}

}  // namespace
}  // namespace manna
