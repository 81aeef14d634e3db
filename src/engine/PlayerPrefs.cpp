#include "engine/PlayerPrefs.hpp"

#include "engine/Log.hpp"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps each value's own storage class
// (INTEGER, REAL or TEXT) and that class is the type a reader must ask for.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)";

constexpr const char* STATEMENT_SQL[] = {
    "SELECT value FROM prefs WHERE key = ?1",
    "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

enum class OpenResult { OK, DAMAGED, FAILED };

// Unbinds and rewinds a statement on every way out, so no read transaction is left open.
struct StatementReset {
    sqlite3_stmt* stmt;
    ~StatementReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

std::string ErrorOf(sqlite3* handle) {
    return handle != nullptr ? sqlite3_errmsg(handle) : "out of memory";
}

bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) {
        return false;
    }
    // An empty view may have no data pointer, and SQLite binds a null pointer as NULL.
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_STATIC is safe: every statement is unbound before the text goes away.
    return sqlite3_bind_text(stmt, index, data, static_cast<int>(text.size()), SQLITE_STATIC) ==
           SQLITE_OK;
}

void LogFailure(sqlite3* handle, std::string_view action, std::string_view key) {
    Log("PlayerPrefs: cannot " + std::string(action) + " \"" + EscapeForLog(key) +
        "\": " + ErrorOf(handle));
}

// Runs a statement that returns no rows, logging a failure.
void RunWrite(sqlite3* handle, sqlite3_stmt* stmt, std::string_view action, std::string_view key) {
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        LogFailure(handle, action, key);
    }
}

OpenResult Exec(sqlite3* handle, const char* sql, std::string& error) {
    const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        return OpenResult::OK;
    }
    error = ErrorOf(handle);
    return IsDamage(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
}

// SQLite reports little of a damaged file until a page is read; the store is small, so check
// every page once at open instead of failing piecemeal later.
OpenResult QuickCheck(sqlite3* handle, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
    }
    OpenResult result = OpenResult::OK;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string verdict = text != nullptr ? text : "";
        if (verdict != "ok") {
            error = verdict;
            result = OpenResult::DAMAGED;
        }
    } else {
        error = ErrorOf(handle);
        result = IsDamage(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
    }
    sqlite3_finalize(stmt);
    return result;
}

// Opens and sets up one store file; on anything but OK the handle is closed and error says why.
OpenResult OpenFile(const std::string& path, sqlite3*& out, std::string& error) {
    out = nullptr;
    sqlite3* handle = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = ErrorOf(handle);
        sqlite3_close(handle);
        return IsDamage(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
    }
    // A second copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(handle, 2000);
    // WAL with synchronous=NORMAL: a commit is in the log file when the call returns, so killing
    // the process never loses it; only a power cut or OS crash can drop the last commits, in
    // exchange for no fsync per write.
    OpenResult result = Exec(handle, "PRAGMA journal_mode=WAL", error);
    if (result == OpenResult::OK) {
        result = Exec(handle, "PRAGMA synchronous=NORMAL", error);
    }
    if (result == OpenResult::OK) {
        result = Exec(handle, CREATE_TABLE, error);
    }
    if (result == OpenResult::OK) {
        result = QuickCheck(handle, error);
    }
    if (result != OpenResult::OK) {
        sqlite3_close(handle);
        return result;
    }
    out = handle;
    return OpenResult::OK;
}

// Renames a damaged store (and its write-ahead log, under the name SQLite would look for) to a
// free "<path>.damaged" name. Earlier damaged copies are kept too: they may hold progress.
bool MoveAside(const std::string& path, std::string& aside) {
    namespace fs = std::filesystem;
    std::error_code ec;
    aside = path + ".damaged";
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
        aside = path + ".damaged." + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        return false;
    }
    if (fs::exists(path + "-wal", ec)) {
        fs::rename(path + "-wal", aside + "-wal", ec);
    }
    // The shared-memory index is rebuilt from the log; a stale one must not meet the fresh file.
    fs::remove(path + "-shm", ec);
    return true;
}

} // namespace

bool PlayerPrefs::Open(const std::string& path) {
    Close();
    sqlite3* handle = nullptr;
    std::string error;
    OpenResult result = OpenFile(path, handle, error);
    if (result == OpenResult::DAMAGED) {
        std::string aside;
        if (!MoveAside(path, aside)) {
            error = "damaged (" + error + ") and cannot be moved aside";
            result = OpenResult::FAILED;
        } else {
            Log("PlayerPrefs: " + path + " is damaged (" + error + "); moved it to " + aside +
                " and started a fresh store");
            result = OpenFile(path, handle, error);
        }
    }
    if (result != OpenResult::OK) {
        Log("PlayerPrefs: cannot open " + path + ": " + error);
        OpenInMemory();
        return false;
    }
    db = handle;
    return true;
}

void PlayerPrefs::OpenInMemory() {
    Close();
    sqlite3* handle = nullptr;
    std::string error;
    if (sqlite3_open(":memory:", &handle) != SQLITE_OK ||
        Exec(handle, CREATE_TABLE, error) != OpenResult::OK) {
        Log("PlayerPrefs: cannot open an in-memory store: " + ErrorOf(handle));
        sqlite3_close(handle);
        return;
    }
    db = handle;
}

void PlayerPrefs::Close() {
    for (sqlite3_stmt*& stmt : statements) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

bool PlayerPrefs::IsOpen() {
    return db != nullptr;
}

sqlite3* PlayerPrefs::Connection() {
    if (db == nullptr) {
        OpenInMemory();
    }
    return db;
}

sqlite3_stmt* PlayerPrefs::Prepared(Statement which) {
    sqlite3* handle = Connection();
    if (handle == nullptr) {
        return nullptr;
    }
    sqlite3_stmt*& stmt = statements[which];
    if (stmt == nullptr &&
        sqlite3_prepare_v3(handle, STATEMENT_SQL[which], -1, SQLITE_PREPARE_PERSISTENT, &stmt,
                           nullptr) != SQLITE_OK) {
        Log("PlayerPrefs: cannot prepare \"" + std::string(STATEMENT_SQL[which]) +
            "\": " + ErrorOf(handle));
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    return stmt;
}

namespace {

// SQLite's storage classes are 1..5; this stands for any of them.
constexpr int ANY_TYPE = 0;

// Looks a key up and hands its value to read when it has the wanted storage class.
template <typename Read>
void ReadValue(sqlite3* handle, sqlite3_stmt* stmt, std::string_view key, int wantedType,
               Read read) {
    if (stmt == nullptr) {
        return;
    }
    StatementReset reset{stmt};
    if (!BindText(stmt, 1, key)) {
        LogFailure(handle, "read", key);
        return;
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        if (wantedType == ANY_TYPE || sqlite3_column_type(stmt, 0) == wantedType) {
            read(stmt);
        }
    } else if (rc != SQLITE_DONE) {
        LogFailure(handle, "read", key);
    }
}

// Stores one value under key; bindValue binds parameter 2.
template <typename Bind>
void WriteValue(sqlite3* handle, sqlite3_stmt* stmt, std::string_view key, Bind bindValue) {
    if (stmt == nullptr) {
        return;
    }
    StatementReset reset{stmt};
    if (!BindText(stmt, 1, key) || !bindValue(stmt)) {
        LogFailure(handle, "write", key);
        return;
    }
    RunWrite(handle, stmt, "write", key);
}

} // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    sqlite3_stmt* stmt = Prepared(UPSERT_VALUE);
    WriteValue(db, stmt, key,
               [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 2, value) == SQLITE_OK; });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    int result = defaultValue;
    sqlite3_stmt* stmt = Prepared(SELECT_VALUE);
    ReadValue(db, stmt, key, SQLITE_INTEGER, [&result](sqlite3_stmt* s) {
        const sqlite3_int64 stored = sqlite3_column_int64(s, 0);
        // Only an outside edit can store a wider number; it is not an int the game wrote.
        if (stored >= INT_MIN && stored <= INT_MAX) {
            result = static_cast<int>(stored);
        }
    });
    return result;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    sqlite3_stmt* stmt = Prepared(UPSERT_VALUE);
    WriteValue(db, stmt, key, [value](sqlite3_stmt* s) {
        return sqlite3_bind_double(s, 2, static_cast<double>(value)) == SQLITE_OK;
    });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    float result = defaultValue;
    sqlite3_stmt* stmt = Prepared(SELECT_VALUE);
    ReadValue(db, stmt, key, SQLITE_FLOAT, [&result](sqlite3_stmt* s) {
        result = static_cast<float>(sqlite3_column_double(s, 0));
    });
    return result;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* stmt = Prepared(UPSERT_VALUE);
    WriteValue(db, stmt, key, [value](sqlite3_stmt* s) { return BindText(s, 2, value); });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string result(defaultValue);
    sqlite3_stmt* stmt = Prepared(SELECT_VALUE);
    ReadValue(db, stmt, key, SQLITE_TEXT, [&result](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const int bytes = sqlite3_column_bytes(s, 0);
        result.assign(text != nullptr ? text : "", static_cast<size_t>(bytes));
    });
    return result;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    bool found = false;
    sqlite3_stmt* stmt = Prepared(SELECT_VALUE);
    ReadValue(db, stmt, key, ANY_TYPE, [&found](sqlite3_stmt*) { found = true; });
    return found;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    sqlite3_stmt* stmt = Prepared(DELETE_KEY);
    if (stmt == nullptr) {
        return;
    }
    StatementReset reset{stmt};
    if (!BindText(stmt, 1, key)) {
        LogFailure(db, "delete", key);
        return;
    }
    RunWrite(db, stmt, "delete", key);
}

void PlayerPrefs::DeleteAll() {
    sqlite3_stmt* stmt = Prepared(DELETE_ALL);
    if (stmt == nullptr) {
        return;
    }
    StatementReset reset{stmt};
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        Log("PlayerPrefs: cannot delete all keys: " + ErrorOf(db));
    }
}

} // namespace engine
