#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/CachedKeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace manna {

class Clock;
struct DateTime;

// KeyValueStore in one SQLite file (WAL, synchronous=NORMAL: a committed Flush survives the
// process being killed). Every row is loaded at open; reads never touch the database. Flush
// writes the changed keys in one transaction; the destructor flushes what is left.
//
// Open never fails: a file that cannot be opened, is not a database, fails the integrity
// check or has an unusable schema is moved aside to "<name>.damaged-<yyyyMMddHHmmss>" (with
// its -wal/-shm; the time is clock's) and replaced by a fresh one; if no database can be
// created at all the store runs on memory only. Each case logs one Error line.
class SqliteKeyValueStore : public CachedKeyValueStore {
public:
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& file,
                                                     const Clock& clock);

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // False when running on memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file found at open was moved; empty if none was.
    const std::filesystem::path& MovedAsideTo() const { return movedAsideTo_; }

protected:
    bool Commit(const std::vector<KeyValueCache::Change>& changes) override;

private:
    struct ConnectResult {
        bool ok = false;
        int code = 0;
        std::string reason;
    };

    explicit SqliteKeyValueStore(std::filesystem::path file);
    ConnectResult Connect();
    void Disconnect();
    // Moves the file and its -wal/-shm aside, named after now; returns the new main file name
    // or empty.
    std::filesystem::path MoveAside(const DateTime& now) const;

    std::filesystem::path file_;
    std::filesystem::path movedAsideTo_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    bool commitFailing_ = false;
};

}  // namespace manna
