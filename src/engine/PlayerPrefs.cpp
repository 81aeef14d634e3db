#include "engine/PlayerPrefs.hpp"

#include "engine/Compat.hpp"
#include "engine/Log.hpp"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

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
    "INSERT OR REPLACE INTO prefs (key, value) SELECT ?2, value FROM prefs WHERE key = ?1",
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
    Log("PlayerPrefs: cannot " + std::string(action) + " \"" + Echo(key) +
        "\": " + ErrorOf(handle));
}

OpenResult Exec(sqlite3* handle, const char* sql, std::string& error) {
    const int rc = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        return OpenResult::OK;
    }
    error = ErrorOf(handle);
    return IsDamage(rc) ? OpenResult::DAMAGED : OpenResult::FAILED;
}

// Runs PRAGMA integrity_check: SQLITE_OK with verdict empty (sound) or saying what is wrong,
// or the error code when the check could not run at all.
int RunIntegrityCheck(sqlite3* handle, std::string& verdict) {
    verdict.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
    }
    if (rc == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        verdict = text != nullptr ? text : "";
        if (verdict == "ok") {
            verdict.clear();
        } else if (verdict.empty()) {
            verdict = "integrity check failed";
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

// The URI that opens path for reading only, trusting that nothing changes it meanwhile: how a
// write-ahead-log store in a write-protected folder can still be read.
std::string ImmutableUri(const std::string& path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || c == '?' || c == '#' || byte < 0x20 || byte >= 0x7F) {
            uri += '%';
            uri += HEX[byte >> 4];
            uri += HEX[byte & 0x0F];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// Opens and sets up one store file. On OK and DAMAGED the handle is left open in `out` (a
// damaged file is still read for its rows); on FAILED it is closed. error says why.
OpenResult OpenFile(const std::string& path, sqlite3*& out, std::string& error) {
    out = nullptr;
    // SQLite takes a file of one byte for an empty database and writes over it; every store it
    // writes holds at least its 100-byte header, so anything shorter but not empty is damage.
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(path, sizeError);
    if (!sizeError && bytes > 0 && bytes < 100) {
        error = "file is not a database";
        return OpenResult::DAMAGED;
    }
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
    // A write-protected file opens for reading only; it is read as it stands.
    const bool readOnly = sqlite3_db_readonly(handle, "main") == 1;
    // WAL with synchronous=NORMAL: a commit is in the log file when the call returns, so killing
    // the process never loses it; only a power cut or OS crash can drop the last commits, in
    // exchange for no fsync per write.
    OpenResult result = OpenResult::OK;
    if (!readOnly) {
        result = Exec(handle, "PRAGMA journal_mode=WAL", error);
        if (result == OpenResult::OK) {
            result = Exec(handle, "PRAGMA synchronous=NORMAL", error);
        }
        if (result == OpenResult::OK) {
            result = Exec(handle, CREATE_TABLE, error);
        }
    }
    if (result == OpenResult::OK) {
        // The store is small: check every page and every index once at open, instead of
        // failing piecemeal later (a damaged index hides rows from every lookup).
        int check = RunIntegrityCheck(handle, error);
        const int primary = check & 0xFF;
        if (readOnly && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN)) {
            sqlite3_close(handle);
            handle = nullptr;
            check = sqlite3_open_v2(ImmutableUri(path).c_str(), &handle,
                                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (check == SQLITE_OK) {
                check = RunIntegrityCheck(handle, error);
            }
        }
        if (check != SQLITE_OK) {
            error = ErrorOf(handle);
            result = IsDamage(check) ? OpenResult::DAMAGED : OpenResult::FAILED;
        } else if (!error.empty()) {
            result = OpenResult::DAMAGED;
        }
    }
    if (result == OpenResult::FAILED) {
        sqlite3_close(handle);
        return result;
    }
    out = handle;
    return result;
}

// Whether a write could be committed: takes the write lock and gives it back.
bool Writable(sqlite3* handle) {
    if (sqlite3_db_readonly(handle, "main") == 1) {
        return false;
    }
    const int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return (rc & 0xFF) != SQLITE_READONLY && (rc & 0xFF) != SQLITE_CANTOPEN;
}

std::string FreshPath(const std::string& path) {
    return path + ".fresh";
}

// A fresh store is built beside a damaged one and renamed into its place once complete. A
// process killed after the damaged file went aside but before that rename leaves only the
// complete fresh file: put it in place. One killed earlier leaves a partial fresh file beside
// the damaged one, which is simply built again.
void FinishInterruptedRepair(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string fresh = FreshPath(path);
    if (!fs::exists(fresh, ec)) {
        return;
    }
    if (fs::exists(path, ec)) {
        fs::remove(fresh, ec);
    } else {
        fs::rename(fresh, path, ec);
    }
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
    // The log goes first: a log left behind would be replayed onto the fresh file.
    if (fs::exists(path + "-wal", ec)) {
        fs::rename(path + "-wal", aside + "-wal", ec);
        if (ec) {
            return false;
        }
    }
    fs::rename(path, aside, ec);
    if (ec) {
        return false;
    }
    // The shared-memory index is rebuilt from the log; a stale one must not meet the fresh file.
    fs::remove(path + "-shm", ec);
    return true;
}

// Builds the fresh store at FreshPath(path) holding every readable row of `damaged`.
bool BuildFreshStore(const std::string& path, sqlite3* damaged, int& carried, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string fresh = FreshPath(path);
    fs::remove(fresh, ec);
    fs::remove(fresh + "-journal", ec);
    sqlite3* handle = nullptr;
    bool ok = sqlite3_open_v2(fresh.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              Exec(handle, CREATE_TABLE, error) == OpenResult::OK;
    if (ok) {
        carried = PlayerPrefs::CarryReadableRows(damaged, handle);
    } else {
        error = ErrorOf(handle);
    }
    // A rollback journal, not WAL: the file is whole once closed and can be renamed alone.
    ok = sqlite3_close(handle) == SQLITE_OK && ok;
    if (!ok) {
        fs::remove(fresh, ec);
    }
    return ok;
}

} // namespace

std::string PlayerPrefs::CheckIntegrity(sqlite3* handle) {
    std::string verdict;
    if (RunIntegrityCheck(handle, verdict) != SQLITE_OK) {
        verdict = ErrorOf(handle);
    }
    return verdict;
}

int PlayerPrefs::CarryReadableRows(sqlite3* from, sqlite3* to) {
    // NOT INDEXED walks the table itself, so a damaged key index hides nothing. A damaged table
    // page stops a scan; the second scan, from the other end, reaches the rows behind it.
    constexpr const char* SCANS[] = {
        "SELECT key, value FROM prefs NOT INDEXED ORDER BY rowid",
        "SELECT key, value FROM prefs NOT INDEXED ORDER BY rowid DESC",
    };
    std::vector<std::pair<std::string, sqlite3_value*>> rows;
    std::map<std::string, size_t, std::less<>> seen;
    for (const char* sql : SCANS) {
        sqlite3_stmt* scan = nullptr;
        if (sqlite3_prepare_v2(from, sql, -1, &scan, nullptr) != SQLITE_OK) {
            sqlite3_finalize(scan);
            break;
        }
        while (sqlite3_step(scan) == SQLITE_ROW) {
            if (sqlite3_column_type(scan, 0) == SQLITE_NULL) {
                continue;
            }
            const auto* key = static_cast<const char*>(sqlite3_column_blob(scan, 0));
            std::string name(key != nullptr ? key : "",
                             static_cast<size_t>(sqlite3_column_bytes(scan, 0)));
            if (seen.find(name) != seen.end()) {
                continue;
            }
            sqlite3_value* value = sqlite3_value_dup(sqlite3_column_value(scan, 1));
            if (value == nullptr) {
                continue;
            }
            seen.emplace(name, rows.size());
            rows.emplace_back(std::move(name), value);
        }
        sqlite3_finalize(scan);
    }
    int carried = 0;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(to, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                           &insert, nullptr) == SQLITE_OK) {
        for (const auto& [key, value] : rows) {
            if (BindText(insert, 1, key) && sqlite3_bind_value(insert, 2, value) == SQLITE_OK &&
                sqlite3_step(insert) == SQLITE_DONE) {
                ++carried;
            }
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(to, "ROLLBACK", nullptr, nullptr, nullptr);
        carried = 0;
    }
    for (auto& row : rows) {
        sqlite3_value_free(row.second);
    }
    return carried;
}

struct PlayerPrefs::Opening {
    std::thread thread;
    std::vector<std::string> lines;
};

void PlayerPrefs::FinishOpening() {
    if (opening == nullptr) return;
    Opening* const finished = opening;
    opening = nullptr;
    finished->thread.join();
    for (const std::string& line : finished->lines)
        Log(line);
    delete finished;
}

void PlayerPrefs::OpenInBackground(const std::string& path) {
    Close();
    if (!HAS_THREADS) {
        OpenNow(path);
        return;
    }
    auto* started = new Opening;
    // The thread touches only what Open sets up; FinishOpening's join hands it to this thread.
    try {
        started->thread = std::thread([started, path] {
            const LogHeldOnThisThread held(started->lines);
            OpenNow(path);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the store opens here and now.
        delete started;
        OpenNow(path);
        return;
    }
    opening = started;
}

bool PlayerPrefs::Open(const std::string& path) {
    FinishOpening();
    return OpenNow(path);
}

bool PlayerPrefs::OpenNow(const std::string& path) {
    CloseNow();
    canSave = true;
    FinishInterruptedRepair(path);
    sqlite3* handle = nullptr;
    std::string error;
    OpenResult result = OpenFile(path, handle, error);
    if (result == OpenResult::DAMAGED) {
        int carried = 0;
        std::string buildError;
        const bool built = handle != nullptr && BuildFreshStore(path, handle, carried, buildError);
        sqlite3_close(handle);
        handle = nullptr;
        std::string aside;
        std::error_code ec;
        if (!MoveAside(path, aside)) {
            std::filesystem::remove(FreshPath(path), ec);
            error = "damaged (" + error + ") and cannot be moved aside";
            result = OpenResult::FAILED;
        } else {
            if (built) {
                std::filesystem::rename(FreshPath(path), path, ec);
            }
            const std::string rows =
                built && !ec ? "carried " + std::to_string(carried) + " readable rows into"
                             : "could carry no row into";
            Log("PlayerPrefs: " + Echo(path) + " is damaged (" + Echo(error) + "); moved it to " +
                Echo(aside) + " and " + rows + " a fresh store");
            result = OpenFile(path, handle, error);
            if (result == OpenResult::DAMAGED) {
                sqlite3_close(handle);
                handle = nullptr;
                result = OpenResult::FAILED;
            }
        }
    }
    if (result != OpenResult::OK) {
        Log("PlayerPrefs: cannot open " + Echo(path) + ": " + error +
            "; progress cannot be saved "
            "this session");
        OpenInMemoryNow();
        canSave = false;
        return false;
    }
    db = handle;
    if (!Writable(handle)) {
        canSave = false;
        Log("PlayerPrefs: " + Echo(path) + " is read-only; progress cannot be saved this session");
    }
    return true;
}

bool PlayerPrefs::CanSave() {
    FinishOpening();
    return canSave;
}

void PlayerPrefs::OpenInMemory() {
    FinishOpening();
    OpenInMemoryNow();
}

void PlayerPrefs::OpenInMemoryNow() {
    CloseNow();
    canSave = true;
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
    FinishOpening();
    CloseNow();
}

void PlayerPrefs::CloseNow() {
    if (transactionDepth > 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        transactionDepth = 0;
        transactionFailed = false;
    }
    for (sqlite3_stmt*& stmt : statements) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
}

bool PlayerPrefs::IsOpen() {
    FinishOpening();
    return db != nullptr;
}

sqlite3* PlayerPrefs::Connection() {
    FinishOpening();
    if (db == nullptr) {
        OpenInMemoryNow();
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
               bool unreadable, Read read) {
    if (stmt == nullptr) {
        return;
    }
    if (unreadable) {
        Log("PlayerPrefs: cannot read \"" + Echo(key) + "\": " + sqlite3_errstr(SQLITE_CORRUPT));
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

} // namespace

bool PlayerPrefs::RunWrite(sqlite3_stmt* stmt, std::string_view action, std::string_view key) {
    if (fault == Fault::DISK_FULL) {
        Log("PlayerPrefs: cannot " + std::string(action) + " \"" + Echo(key) +
            "\": " + sqlite3_errstr(SQLITE_FULL));
        WriteFailed();
        return false;
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        LogFailure(db, action, key);
        WriteFailed();
        return false;
    }
    return true;
}

void PlayerPrefs::WriteFailed() {
    if (transactionDepth > 0) {
        transactionFailed = true;
        return;
    }
    ++failedWrites;
    if (onWriteFailure != nullptr) {
        onWriteFailure();
    }
}

bool PlayerPrefs::BeginTransaction() {
    if (transactionDepth > 0) {
        ++transactionDepth;
        return true;
    }
    sqlite3* handle = Connection();
    if (handle == nullptr) {
        return false;
    }
    // IMMEDIATE takes the write lock before the first read, so what the work reads is still
    // what is stored when its writes land, whatever another copy of the game does meanwhile.
    if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log("PlayerPrefs: cannot start a write: " + ErrorOf(handle));
        WriteFailed();
        return false;
    }
    transactionDepth = 1;
    transactionFailed = false;
    return true;
}

bool PlayerPrefs::EndTransaction(bool commit) {
    if (transactionDepth > 1) {
        --transactionDepth;
        transactionFailed = transactionFailed || !commit;
        return commit && !transactionFailed;
    }
    transactionDepth = 0;
    bool landed = commit && !transactionFailed;
    if (landed && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log("PlayerPrefs: cannot commit a write: " + ErrorOf(db));
        landed = false;
    }
    if (!landed) {
        // After a failed COMMIT SQLite may already have rolled back; a second rollback is
        // harmless.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        WriteFailed();
    }
    transactionFailed = false;
    return landed;
}

void PlayerPrefs::SetWriteFailureHandler(WriteFailureHandler handler) {
    onWriteFailure = handler;
}

int PlayerPrefs::FailedWrites() {
    return failedWrites;
}

void PlayerPrefs::InjectFault(Fault injected) {
    fault = injected;
}

void PlayerPrefs::ResetFailures() {
    onWriteFailure = nullptr;
    failedWrites = 0;
    fault = Fault::NONE;
}

namespace {

// Stores one value under key; bindValue binds parameter 2. False when it cannot be bound.
template <typename Bind>
bool BindValue(sqlite3* handle, sqlite3_stmt* stmt, std::string_view key, Bind bindValue) {
    if (!BindText(stmt, 1, key) || !bindValue(stmt)) {
        LogFailure(handle, "write", key);
        return false;
    }
    return true;
}

} // namespace

template <typename Bind>
void PlayerPrefs::WriteValue(sqlite3_stmt* stmt, std::string_view key, Bind bindValue) {
    if (stmt == nullptr) {
        return;
    }
    StatementReset reset{stmt};
    if (!BindValue(db, stmt, key, bindValue)) {
        WriteFailed();
        return;
    }
    RunWrite(stmt, "write", key);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    sqlite3_stmt* stmt = Prepared(UPSERT_VALUE);
    WriteValue(stmt, key,
               [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 2, value) == SQLITE_OK; });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    int result = defaultValue;
    sqlite3_stmt* stmt = Prepared(SELECT_VALUE);
    ReadValue(db, stmt, key, SQLITE_INTEGER, fault == Fault::VALUES_UNREADABLE,
              [&result](sqlite3_stmt* s) {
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
    WriteValue(stmt, key, [value](sqlite3_stmt* s) {
        return sqlite3_bind_double(s, 2, static_cast<double>(value)) == SQLITE_OK;
    });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    float result = defaultValue;
    sqlite3_stmt* stmt = Prepared(SELECT_VALUE);
    ReadValue(
        db, stmt, key, SQLITE_FLOAT, fault == Fault::VALUES_UNREADABLE,
        [&result](sqlite3_stmt* s) { result = static_cast<float>(sqlite3_column_double(s, 0)); });
    return result;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    sqlite3_stmt* stmt = Prepared(UPSERT_VALUE);
    WriteValue(stmt, key, [value](sqlite3_stmt* s) { return BindText(s, 2, value); });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string result(defaultValue);
    sqlite3_stmt* stmt = Prepared(SELECT_VALUE);
    ReadValue(db, stmt, key, SQLITE_TEXT, fault == Fault::VALUES_UNREADABLE,
              [&result](sqlite3_stmt* s) {
                  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                  const int bytes = sqlite3_column_bytes(s, 0);
                  result.assign(text != nullptr ? text : "", static_cast<size_t>(bytes));
              });
    return result;
}

PlayerPrefs::StoredValue PlayerPrefs::GetStored(std::string_view key) {
    StoredValue result;
    sqlite3_stmt* stmt = Prepared(SELECT_VALUE);
    if (stmt == nullptr) {
        result.type = StoredType::UNREADABLE;
        return result;
    }
    if (fault == Fault::VALUES_UNREADABLE) {
        Log("PlayerPrefs: cannot read \"" + Echo(key) + "\": " + sqlite3_errstr(SQLITE_CORRUPT));
        result.type = StoredType::UNREADABLE;
        return result;
    }
    StatementReset reset{stmt};
    if (!BindText(stmt, 1, key)) {
        result.type = StoredType::UNREADABLE;
        return result;
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        return result;
    }
    if (rc != SQLITE_ROW) {
        LogFailure(db, "read", key);
        result.type = StoredType::UNREADABLE;
        return result;
    }
    switch (sqlite3_column_type(stmt, 0)) {
    case SQLITE_INTEGER:
        result.type = StoredType::INTEGER;
        break;
    case SQLITE_FLOAT:
        result.type = StoredType::FLOAT;
        break;
    case SQLITE_TEXT:
        result.type = StoredType::TEXT;
        break;
    case SQLITE_BLOB:
        result.type = StoredType::BLOB;
        break;
    default:
        result.type = StoredType::NULL_VALUE;
        return result;
    }
    // Asking for the blob keeps a text's or BLOB's bytes as they are; a number gives the text
    // SQLite writes for it.
    const void* bytes = result.type == StoredType::BLOB || result.type == StoredType::TEXT
                            ? sqlite3_column_blob(stmt, 0)
                            : static_cast<const void*>(sqlite3_column_text(stmt, 0));
    const int size = sqlite3_column_bytes(stmt, 0);
    if (bytes != nullptr && size > 0) {
        result.bytes.assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
    }
    return result;
}

bool PlayerPrefs::CopyKey(std::string_view from, std::string_view to) {
    sqlite3_stmt* stmt = Prepared(COPY_VALUE);
    if (stmt == nullptr) {
        return false;
    }
    StatementReset reset{stmt};
    if (!BindText(stmt, 1, from) || !BindText(stmt, 2, to)) {
        LogFailure(db, "copy", from);
        WriteFailed();
        return false;
    }
    if (!RunWrite(stmt, "copy", from)) {
        return false;
    }
    if (sqlite3_changes(db) == 0) {
        Log("PlayerPrefs: cannot copy \"" + Echo(from) + "\": no such key");
        return false;
    }
    return true;
}

std::string PlayerPrefs::Describe(const StoredValue& value) {
    const std::string size = std::to_string(value.bytes.size());
    switch (value.type) {
    case StoredType::ABSENT:
        return "no value";
    case StoredType::INTEGER:
        return "the integer " + value.bytes;
    case StoredType::FLOAT:
        return "the number " + value.bytes;
    case StoredType::TEXT:
        return "a text of " + size + " bytes";
    case StoredType::BLOB:
        return "a BLOB of " + size + " bytes";
    case StoredType::NULL_VALUE:
        return "NULL";
    case StoredType::UNREADABLE:
        break;
    }
    return "an unreadable value";
}

bool PlayerPrefs::HasKey(std::string_view key) {
    bool found = false;
    sqlite3_stmt* stmt = Prepared(SELECT_VALUE);
    ReadValue(db, stmt, key, ANY_TYPE, fault == Fault::VALUES_UNREADABLE,
              [&found](sqlite3_stmt*) { found = true; });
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
        WriteFailed();
        return;
    }
    RunWrite(stmt, "delete", key);
}

void PlayerPrefs::DeleteAll() {
    sqlite3_stmt* stmt = Prepared(DELETE_ALL);
    if (stmt == nullptr) {
        return;
    }
    StatementReset reset{stmt};
    const bool full = fault == Fault::DISK_FULL;
    if (full || sqlite3_step(stmt) != SQLITE_DONE) {
        Log("PlayerPrefs: cannot delete all keys: " +
            (full ? std::string(sqlite3_errstr(SQLITE_FULL)) : ErrorOf(db)));
        WriteFailed();
    }
}

} // namespace engine
