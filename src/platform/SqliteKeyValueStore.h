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
// Open never fails and never gives up a file that may be healthy:
// - A damaged file (SQLite finds it corrupt or not a database, it fails the integrity check,
//   or its table is not the store's) is moved aside to "<name>.damaged-<yyyyMMddHHmmss>"
//   (with its -wal/-shm; the time is clock's) and replaced by a fresh one.
// - A file that cannot be written (a full disk, no permission, an I/O error) stays where it
//   is: its rows are read when it can be read, and the run keeps its changes in memory, so
//   the next start that can write finds the progress.
// - A WAL file without its database would be deleted by SQLite; it is moved aside instead.
// If no database can be used at all the store runs on memory only. Each case logs one Error
// line.
class SqliteKeyValueStore : public CachedKeyValueStore {
public:
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& file,
                                                     const Clock& clock);
    // A store on memory holding the rows of file, which is never written (a data directory
    // that cannot be written). Logs an Error when the file exists but cannot be read.
    static std::unique_ptr<SqliteKeyValueStore> OpenReadOnly(const std::filesystem::path& file);

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // False when running on memory only (then File() is not written).
    bool IsPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file found at open was moved; empty if none was.
    const std::filesystem::path& MovedAsideTo() const { return movedAsideTo_; }

protected:
    bool Commit(const std::vector<KeyValueCache::Change>& changes) override;

private:
    struct ConnectResult {
        bool ok = false;
        // The file is damaged (not merely out of reach): only then is it moved aside.
        bool damaged = false;
        std::string reason;
    };
    enum class Access {
        ReadWrite,
        ReadOnly,
        // Reads the main file as it is, without the WAL and its shared memory, which a
        // read-only directory or a full disk may not provide.
        Immutable,
    };

    explicit SqliteKeyValueStore(std::filesystem::path file);
    // Opens the file for writing (created when absent) and loads every row.
    ConnectResult Connect();
    // Loads every row without writing anything, then closes the file again.
    ConnectResult ReadRows();
    // Opens db_ and runs the integrity check.
    ConnectResult OpenChecked(Access access);
    ConnectResult LoadRows();
    enum class Step { Open, Schema };
    // Closes db_; the failure counts as damage for corruption, and at Step::Schema also for
    // a table that is not the store's.
    ConnectResult Fail(int code, std::string reason, Step step = Step::Open);
    void Disconnect();
    // Moves the file and its -wal/-shm aside, named after now; returns the new main file name
    // or empty. A WAL that cannot be moved is removed when removeStuckWal, so that it is
    // never replayed into a fresh database.
    std::filesystem::path MoveAside(const DateTime& now, bool removeStuckWal) const;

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
