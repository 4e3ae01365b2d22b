#include "platform/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <utility>

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace manna {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTag = "KeyValueStore:Open";

constexpr int kTypeInt = 0;
constexpr int kTypeString = 1;

std::string ErrorText(sqlite3* db, int code) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (code " + std::to_string(code) + ")";
}

// Steps a statement that returns no rows and resets it.
int StepDone(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path result = file;
    result += suffix;
    return result;
}

// The file is in use or the machine is short of memory: not damage, so never moved aside.
bool IsTransient(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(fs::path file) : file_(std::move(file)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Flush();
    Disconnect();
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const fs::path& file,
                                                               const Clock& clock) {
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(file));
    if (file.has_parent_path()) {
        FileSystem::MakeDirs(file.parent_path());
    }

    ConnectResult result = store->Connect();
    if (result.ok) {
        return store;
    }

    const bool present = FileSystem::Exists(file) || FileSystem::Exists(WithSuffix(file, "-wal")) ||
                         FileSystem::Exists(WithSuffix(file, "-shm"));
    if (!present || IsTransient(result.code)) {
        Log::Error(kTag, "cannot open database " + file.string() + " (" + result.reason +
                             "); running on memory only");
        return store;
    }

    const fs::path aside = store->MoveAside(clock.Now());
    if (aside.empty()) {
        Log::Error(kTag, "database " + file.string() + " unusable (" + result.reason +
                             ") and cannot be moved aside; running on memory only");
        return store;
    }
    store->movedAsideTo_ = aside;
    Log::Error(kTag, "database " + file.string() + " damaged (" + result.reason +
                         "), moved aside to " + aside.string());

    result = store->Connect();
    if (!result.ok) {
        Log::Error(kTag, "cannot create a fresh database " + file.string() + " (" + result.reason +
                             "); running on memory only");
    }
    return store;
}

SqliteKeyValueStore::ConnectResult SqliteKeyValueStore::Connect() {
    ConnectResult result;
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code, std::string reason) {
        result.code = code;
        result.reason = std::move(reason);
        Disconnect();
        return result;
    };
    if (rc != SQLITE_OK) {
        return fail(rc, ErrorText(db_, rc));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);

    // The check runs before anything writes to the file, so a damaged file is moved aside as
    // it was found.
    {
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc, ErrorText(db_, rc));
        }
        rc = sqlite3_step(check);
        std::string verdict;
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(check, 0);
            verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) {
            return fail(rc, ErrorText(db_, rc));
        }
        if (verdict != "ok") {
            return fail(SQLITE_CORRUPT, "integrity check: " + verdict);
        }
    }

    {
        sqlite3_stmt* mode = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc, ErrorText(db_, rc));
        }
        rc = sqlite3_step(mode);
        std::string journal;
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(mode, 0);
            journal = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(mode);
        if (rc != SQLITE_ROW) {
            return fail(rc, ErrorText(db_, rc));
        }
        if (journal != "wal") {
            // Some file systems cannot share WAL memory; the rollback journal is still safe.
            Log::Warn(kTag, "journal mode is " + journal + " for " + file_.string());
        }
    }

    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS kv ("
        " key TEXT PRIMARY KEY NOT NULL,"
        " type INTEGER NOT NULL,"
        " ivalue INTEGER,"
        " svalue TEXT) WITHOUT ROWID;";
    rc = sqlite3_exec(db_, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, ErrorText(db_, rc));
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
    for (const Statement& statement : statements) {
        rc = sqlite3_prepare_v3(db_, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, statement.target,
                                nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc, ErrorText(db_, rc));
        }
    }

    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, ivalue, svalue FROM kv", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, ErrorText(db_, rc));
    }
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
        return fail(rc, ErrorText(db_, rc));
    }
    if (skipped > 0) {
        Log::Warn(kTag, std::to_string(skipped) + " unreadable rows skipped in " + file_.string());
    }
    cache_ = std::move(loaded);
    result.ok = true;
    return result;
}

void SqliteKeyValueStore::Disconnect() {
    for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &erase_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

fs::path SqliteKeyValueStore::MoveAside(const DateTime& now) const {
    const std::string stamp = DateText::FormatStamp(now);
    const fs::path dir = file_.parent_path();
    fs::path target;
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
    // A stale WAL left next to a fresh database would be replayed into it, so one that
    // cannot be moved must at least be removed.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = WithSuffix(file_, suffix);
        if (FileSystem::Exists(from) && !FileSystem::Rename(from, WithSuffix(target, suffix)) &&
            !FileSystem::Remove(from)) {
            return {};
        }
    }
    return target;
}

bool SqliteKeyValueStore::Commit(const std::vector<KeyValueCache::Change>& changes) {
    if (db_ == nullptr) {
        return true;
    }
    int rc = StepDone(begin_);
    for (size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i) {
        const auto& [key, value] = changes[i];
        sqlite3_stmt* statement = value.has_value() ? upsert_ : erase_;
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
        const std::string reason = ErrorText(db_, rc);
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
