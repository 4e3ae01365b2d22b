/*
 * Backs a key-value cache with a single SQLite table. Open tries Connect, which checks the file,
 * prepares the write statements and loads the rows; when that fails it either reads the rows
 * without writing, through ReadRows, or sends the file to MoveAside and connects once more.
 * Failures inside these steps end in Fail, which closes the handle, so a non-null db_ after
 * opening means that changes are written to the file. From then on Commit writes each batch of
 * changes in one transaction, or accepts it unwritten when there is no database.
 */
#include "platform/SqliteKeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace manna {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "KeyValueStore:Open";

// These tags are stored in the type column of existing files: with other numbers, LoadRows would
// skip old rows or read them as the other type.
constexpr int kTypeInt = 0;
constexpr int kTypeString = 1;

// The text must be taken while db is still open, as the message belongs to the handle. An extended
// code carries its primary code in the low byte: 778 (SQLITE_IOERR_WRITE) & 0xff is 10
// (SQLITE_IOERR), so the tests below hold for the detailed codes too.
std::string ErrorText(sqlite3* db, int code) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    text += " (code " + std::to_string(code);
    // What the file system said, for the failures it causes ("No space left on device").
    const int primary = code & 0xff;
    const int system = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (system != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
                        primary == SQLITE_FULL || primary == SQLITE_PERM)) {
        text += std::string(", ") + std::strerror(system);
    }
    return text + ")";
}

// Steps a statement that returns no rows and resets it.
int StepDone(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    // The statements are reused, and binding to one that was stepped but not reset fails with
    // SQLITE_MISUSE.
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// Runs a pragma that answers one row and gives its first column as text.
int PragmaText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW ? SQLITE_OK : rc;
}

// Only these say the file itself is damaged; anything else (a full disk, a permission, an
// I/O error, a busy lock) may strike a healthy file.
bool IsCorruption(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsEmptyOrAbsent(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec || size == 0;
}

// A WAL holding frames next to a database that is missing or empty: SQLite deletes such a
// WAL when it opens the database.
bool IsOrphanWal(const fs::path& file) {
    return !IsEmptyOrAbsent(WithSuffix(file, "-wal")) && IsEmptyOrAbsent(file);
}

// A "file:" URI naming path that opens it immutable: read as it is, no WAL, no locks.
std::string ImmutableUri(const fs::path& path) {
    // Bytes outside the plain set become %XX, since a '?' or '#' left as it is would end the path:
    // "/a b?.db" gives "file:/a%20b%3F.db?immutable=1". The loop reads unsigned chars so that
    // bytes above 0x7f, as in UTF-8 names, give valid indexes into kHex.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    std::string uri = "file:";
    for (const unsigned char c : (ec ? path : absolute).string()) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(fs::path file) : file_(std::move(file)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // The order matters: once Disconnect has cleared db_, Commit reports success without writing,
    // and the last changes would be lost.
    Flush();
    Disconnect();
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const fs::path& file,
                                                               const Clock& clock) {
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(file));
    if (file.has_parent_path()) {
        FileSystem::MakeDirs(file.parent_path());
    }
    const fs::path wal = WithSuffix(file, "-wal");

    // This has to come before the first Connect, since opening the database is what deletes the
    // WAL.
    if (IsOrphanWal(file)) {
        const fs::path aside = store->MoveAside(clock.Now(), false);
        if (aside.empty()) {
            Log::Error(kTag, "WAL file " + wal.string() + " has no database " + file.string() +
                                 " and cannot be moved aside; running on memory only");
            return store;
        }
        store->movedAsideTo_ = WithSuffix(aside, "-wal");
        Log::Error(kTag, "WAL file " + wal.string() + " has no database " + file.string() +
                             ", moved aside to " + store->movedAsideTo_.string() +
                             "; starting a fresh store");
    }

    ConnectResult result = store->Connect();
    if (result.ok) {
        return store;
    }

    const bool present = FileSystem::Exists(file) || FileSystem::Exists(wal) ||
                         FileSystem::Exists(WithSuffix(file, "-shm"));
    if (!present) {
        Log::Error(kTag, "cannot open database " + file.string() + " (" + result.reason +
                             "); running on memory only");
        return store;
    }

    if (!result.damaged) {
        // The file may well be healthy: keep it for the next start and run on what it holds.
        const ConnectResult read = store->ReadRows();
        if (!read.damaged) {
            std::string what = "; it cannot be read either (" + read.reason + ")";
            if (read.ok) {
                what = "; " + std::to_string(store->Keys().size()) + " values read from it" +
                       (read.reason.empty() ? "" : " (" + read.reason + ")");
            }
            Log::Error(kTag, "cannot open database " + file.string() + " for writing (" +
                                 result.reason +
                                 "); the file is kept as it is and this run keeps its changes "
                                 "in memory only" +
                                 what);
            return store;
        }
        // Reading found damage that the failed write access had hidden, so the file is moved aside
        // after all and the log gives this reason.
        result = read;
    }

    // Both Connect and ReadRows leave the file closed on failure, so it can be renamed here. A WAL
    // that cannot follow it is removed, or the fresh database would find it under its own name.
    const fs::path aside = store->MoveAside(clock.Now(), true);
    if (aside.empty()) {
        Log::Error(kTag, "database " + file.string() + " unusable (" + result.reason +
                             ") and cannot be moved aside; running on memory only");
        return store;
    }
    store->movedAsideTo_ = aside;
    Log::Error(kTag, "database " + file.string() + " damaged (" + result.reason +
                         "), moved aside to " + aside.string());

    // The name is free now, so this creates an empty database.
    result = store->Connect();
    if (!result.ok) {
        Log::Error(kTag, "cannot create a fresh database " + file.string() + " (" + result.reason +
                             "); running on memory only");
    }
    return store;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenReadOnly(const fs::path& file) {
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(file));
    if (!FileSystem::Exists(file)) {
        return store;  // nothing saved yet
    }
    const ConnectResult read = store->ReadRows();
    if (!read.ok) {
        Log::Error(kTag, "cannot read database " + file.string() + " (" + read.reason +
                             "); running on memory only");
    }
    return store;
}

// Callers build reason from db_ as an argument, before Disconnect closes the handle here. The step
// decides how a plain SQLITE_ERROR counts: a kv table without an ivalue column makes a prepare
// fail with it at Step::Schema and is damage, while the same code at Step::Open is not. A busy
// lock or a full disk is not damage at either step.
SqliteKeyValueStore::ConnectResult SqliteKeyValueStore::Fail(int code, std::string reason,
                                                             Step step) {
    Disconnect();
    ConnectResult result;
    // A plain error while setting up or reading the table: the table is not the store's.
    result.damaged = IsCorruption(code) || (step == Step::Schema && (code & 0xff) == SQLITE_ERROR);
    result.reason = std::move(reason);
    return result;
}

SqliteKeyValueStore::ConnectResult SqliteKeyValueStore::OpenChecked(Access access) {
    std::string name = file_.string();
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (access) {
        case Access::ReadWrite:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case Access::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case Access::Immutable:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            name = ImmutableUri(file_);
            break;
    }
    // SQLite would open a file it may not write for reading, and create a -wal and -shm
    // beside it that keep their read-only mode after the file gets its own back.
    if (access == Access::ReadWrite && FileSystem::Exists(file_) &&
        ::access(file_.c_str(), W_OK) != 0) {
        return Fail(SQLITE_READONLY,
                    std::string("the file cannot be written: ") + std::strerror(errno));
    }
    // A failed open usually still leaves a handle, which supplies the error text and has to be
    // closed; Fail does that.
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        return Fail(rc, ErrorText(db_, rc));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // The check runs before anything writes to the file, so a damaged file is moved aside as
    // it was found.
    std::string verdict;
    // The check runs as a normal query: it answers "ok" in one row for a sound file and otherwise
    // describes problems, of which the first is kept. A damaged file can thus give SQLITE_OK here,
    // so SQLITE_CORRUPT is passed below to make Fail report damage.
    rc = PragmaText(db_, "PRAGMA quick_check", verdict);
    if (rc != SQLITE_OK) {
        return Fail(rc, ErrorText(db_, rc));
    }
    if (verdict != "ok") {
        return Fail(SQLITE_CORRUPT, "integrity check: " + verdict);
    }
    // SQLite falls back to reading a file it may not write.
    if (access == Access::ReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
        return Fail(SQLITE_READONLY, "the file is read-only");
    }
    ConnectResult result;
    result.ok = true;
    return result;
}

SqliteKeyValueStore::ConnectResult SqliteKeyValueStore::Connect() {
    ConnectResult result = OpenChecked(Access::ReadWrite);
    if (!result.ok) {
        return result;
    }
    {
        std::string journal;
        const int rc = PragmaText(db_, "PRAGMA journal_mode=WAL", journal);
        if (rc != SQLITE_OK) {
            return Fail(rc, ErrorText(db_, rc));
        }
        if (journal != "wal") {
            // Some file systems cannot share WAL memory; the rollback journal is still safe.
            Log::Warn(kTag, "journal mode is " + journal + " for " + file_.string());
        }
    }

    // The synchronous setting belongs to the connection and is made at each open. IF NOT EXISTS
    // leaves a kv table of another shape untouched; that shows when the statements below are
    // prepared.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS kv ("
        " key TEXT PRIMARY KEY NOT NULL,"
        " type INTEGER NOT NULL,"
        " ivalue INTEGER,"
        " svalue TEXT) WITHOUT ROWID;";
    int rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return Fail(rc, ErrorText(db_, rc), Step::Schema);
    }

    struct Statement {
        sqlite3_stmt** target;
        const char* sql;
    };
    const Statement statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT OR REPLACE INTO kv(key, type, ivalue, svalue) VALUES(?1, ?2, ?3, ?4)"},
        {&erase_, "DELETE FROM kv WHERE key = ?1"},
    };
    // Preparing checks the column names against the real table. When one fails, Fail finalizes
    // those already prepared; the rest are still null.
    for (const Statement& statement : statements) {
        rc = sqlite3_prepare_v3(db_, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, statement.target,
                                nullptr);
        if (rc != SQLITE_OK) {
            return Fail(rc, ErrorText(db_, rc), Step::Schema);
        }
    }
    return LoadRows();
}

SqliteKeyValueStore::ConnectResult SqliteKeyValueStore::LoadRows() {
    sqlite3_stmt* select = nullptr;
    int rc =
        sqlite3_prepare_v2(db_, "SELECT key, type, ivalue, svalue FROM kv", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        return Fail(rc, ErrorText(db_, rc), Step::Schema);
    }
    // Rows gather in a local cache that replaces cache_ only after the last one, so a read that
    // breaks off halfway leaves cache_ as it was.
    KeyValueCache loaded;
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select, 0);
        const int type = sqlite3_column_int(select, 1);
        if (key == nullptr || (type != kTypeInt && type != kTypeString)) {
            ++skipped;
            continue;
        }
        const std::string name(reinterpret_cast<const char*>(key),
                               static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        if (type == kTypeInt) {
            loaded.Load(name, StoredValue::OfInt(sqlite3_column_int(select, 2)));
        } else {
            const unsigned char* text = sqlite3_column_text(select, 3);
            std::string value;
            if (text != nullptr) {
                value.assign(reinterpret_cast<const char*>(text),
                             static_cast<size_t>(sqlite3_column_bytes(select, 3)));
            }
            loaded.Load(name, StoredValue::OfString(std::move(value)));
        }
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        return Fail(rc, ErrorText(db_, rc));
    }
    if (skipped > 0) {
        Log::Warn(kTag, std::to_string(skipped) + " unreadable rows skipped in " + file_.string());
    }
    cache_ = std::move(loaded);
    ConnectResult result;
    result.ok = true;
    return result;
}

SqliteKeyValueStore::ConnectResult SqliteKeyValueStore::ReadRows() {
    const fs::path wal = WithSuffix(file_, "-wal");
    // Without frames in the WAL the main file holds everything: read it as it is, which
    // creates no -wal or -shm beside it. Frames are read through the WAL when it can be used.
    const bool walHasFrames = !IsEmptyOrAbsent(wal);
    // The second way is tried only when the first fails without damage. For example, with frames
    // in the WAL and a directory where the shared memory cannot be created, ReadOnly fails and
    // Immutable can still give the main file's rows.
    const Access order[] = {walHasFrames ? Access::ReadOnly : Access::Immutable,
                            walHasFrames ? Access::Immutable : Access::ReadOnly};
    ConnectResult result;
    for (const Access access : order) {
        result = OpenChecked(access);
        if (result.ok) {
            result = LoadRows();
        }
        // Closed after a success too: the loaded rows stay in cache_, and db_ is null, which makes
        // the store memory only.
        Disconnect();
        if (result.ok) {
            // A result that is ok and still has a reason means an incomplete read, from the main
            // file alone.
            if (access == Access::Immutable && walHasFrames) {
                result.reason = "the changes in " + wal.string() + " not read";
            }
            return result;
        }
        if (result.damaged) {
            return result;
        }
    }
    return result;
}

void SqliteKeyValueStore::Disconnect() {
    // Statements go before the connection they belong to. Finalizing null does nothing, so this
    // also works after a half-finished Connect or when called twice.
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &erase_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

fs::path SqliteKeyValueStore::MoveAside(const DateTime& now, bool removeStuckWal) const {
    const std::string stamp = DateText::FormatStamp(now);
    const fs::path dir = file_.parent_path();
    fs::path target;
    // With "kv.db" the names tried are "kv.db.damaged-<stamp>", then the same with "-2" up to
    // "-1000". A name counts as free only when its -wal and -shm names are free too, so nothing
    // set aside earlier is mixed in.
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string name = file_.filename().string() + ".damaged-" + stamp;
        if (attempt > 1) {
            name += '-';
            name += std::to_string(attempt);
        }
        target = dir / name;
        if (!FileSystem::Exists(target) && !FileSystem::Exists(WithSuffix(target, "-wal")) &&
            !FileSystem::Exists(WithSuffix(target, "-shm"))) {
            break;
        }
        target.clear();
    }
    if (target.empty()) {
        return {};
    }
    if (FileSystem::Exists(file_) && !FileSystem::Rename(file_, target)) {
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = WithSuffix(file_, suffix);
        // Without removeStuckWal a failed rename is final; with it the file is removed instead,
        // and only if that fails as well does the move count as failed.
        if (FileSystem::Exists(from) && !FileSystem::Rename(from, WithSuffix(target, suffix)) &&
            (!removeStuckWal || !FileSystem::Remove(from))) {
            return {};
        }
    }
    return target;
}

bool SqliteKeyValueStore::Commit(const std::vector<KeyValueCache::Change>& changes) {
    if (db_ == nullptr) {
        return true;
    }
    // IMMEDIATE takes the write lock at the start, so a database locked by another connection
    // fails here, before any change is applied.
    int rc = StepDone(begin_);
    for (size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i) {
        const auto& [key, value] = changes[i];
        sqlite3_stmt* statement = value.has_value() ? upsert_ : erase_;
        // SQLITE_STATIC makes SQLite keep the pointer without a copy; changes outlives the step,
        // and the bindings are cleared right after it.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value.has_value()) {
            if (value->type == StoredValue::Int) {
                sqlite3_bind_int(statement, 2, kTypeInt);
                sqlite3_bind_int(statement, 3, value->i);
                sqlite3_bind_null(statement, 4);
            } else {
                sqlite3_bind_int(statement, 2, kTypeString);
                sqlite3_bind_null(statement, 3);
                sqlite3_bind_text(statement, 4, value->s.data(), static_cast<int>(value->s.size()),
                                  SQLITE_STATIC);
            }
        }
        rc = StepDone(statement);
        sqlite3_clear_bindings(statement);
    }
    if (rc == SQLITE_OK) {
        rc = StepDone(commit_);
    }
    if (rc != SQLITE_OK) {
        // Read before the rollback, which would replace the handle's last error.
        const std::string reason = ErrorText(db_, rc);
        // Autocommit is off only inside a transaction. A failed BEGIN opened none, and SQLite
        // rolls back by itself after some errors; otherwise the transaction must be ended here, or
        // the next BEGIN would fail.
        if (sqlite3_get_autocommit(db_) == 0) {
            StepDone(rollback_);
        }
        // One line per failure streak, not one per flush.
        if (!commitFailing_) {
            Log::Error("KeyValueStore:Flush", "cannot write " + file_.string() + " (" + reason +
                                                  "); changes kept in memory");
        }
        commitFailing_ = true;
        return false;
    }
    if (commitFailing_) {
        Log::Info("KeyValueStore:Flush", "writing " + file_.string() + " works again");
        commitFailing_ = false;
    }
    return true;
}

}  // namespace manna
