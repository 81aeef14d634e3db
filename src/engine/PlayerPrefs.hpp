#pragma once
// The persistent key/value store for settings and progress: integers, floats and texts by key,
// kept in one SQLite table. Every write is committed on its own, so a write that has returned
// survives the process being killed right after.
//
// Environment errors (unwritable folder, full disk, damaged file) are logged and the game goes on;
// reads then return the caller's default. Any call before Open works on an in-memory store.

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PlayerPrefs {
public:
    // ---- Opening and closing.
    // Opens (creating if needed) the store file at path; the folder must exist. The whole file
    // is checked first. A damaged file (not a database, or one that fails the check) is moved
    // aside to "<path>.damaged" and a fresh store started with every row that could still be
    // read from it, with one log line. When the file cannot be opened, logs one line and falls
    // back to an in-memory store; returns false then. A file that opens but cannot be written
    // (read-only) is used for reading, with one log line; CanSave() tells.
    static bool Open(const std::string& path);
    // Open(path) on a thread of its own, so that a store being made or checked does not hold up
    // the window: every later call waits for it to be done first, so no read and no write can
    // come before it, and its log lines come out on the calling thread at that moment. Call
    // from the main thread, and use the store from that thread only.
    static void OpenInBackground(const std::string& path);
    // A fresh, empty store that lives until Close (tests, or when no folder is available).
    static void OpenInMemory();
    static void Close();
    static bool IsOpen();
    // False when the store that Open was asked for keeps no write: the file is read-only, or
    // it could not be opened and an in-memory store stands in for it.
    static bool CanSave();

    // ---- Failed writes. A write that fails (a full disk, a store turned read-only) is logged
    // and the handler is called once for it, after the failure; a transaction that does not
    // land (its work declined, or a write in it failed) counts as one.
    using WriteFailureHandler = void (*)();
    static void SetWriteFailureHandler(WriteFailureHandler handler);
    // Writes that failed so far.
    static int FailedWrites();

    // ---- The checks and salvage of Open, on a connection the caller owns (fuzzing, tools).
    // Empty when the database passes PRAGMA integrity_check, else why not.
    static std::string CheckIntegrity(sqlite3* handle);
    // Copies every row of table prefs in `from` that a full table scan can still read into
    // `to` (which has the table), in one transaction; returns how many were copied.
    static int CarryReadableRows(sqlite3* from, sqlite3* to);

    // ---- Values. A missing key, or a key stored with another type, reads as the default.
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    // A NaN is stored as no value, so it reads back as the default.
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // A value as stored, whatever its storage class: what backups of damaged values keep.
    enum class StoredType { ABSENT, INTEGER, FLOAT, TEXT, BLOB, NULL_VALUE, UNREADABLE };
    struct StoredValue {
        StoredType type = StoredType::ABSENT;
        // The bytes of a text or BLOB, the decimal digits of a number, empty otherwise.
        std::string bytes;
        bool operator==(const StoredValue&) const = default;
    };
    static StoredValue GetStored(std::string_view key);
    // Stores the value of `from` under `to` with its own storage class; false (logged) when
    // `from` is absent or the write fails.
    static bool CopyKey(std::string_view from, std::string_view to);
    // "a text of 12 bytes", "a BLOB of 3 bytes", "the integer 12", "NULL", ...
    static std::string Describe(const StoredValue& value);

    // ---- One transaction. Runs `work` holding the store's write lock: what it reads no other
    // copy of the game can change before its writes land, and its writes land together or not
    // at all. Nothing lands when `work` returns false or one of its writes fails; the result
    // says whether everything landed. Inside `work`, a nested call runs as part of it.
    template <typename Work>
    static bool InOneTransaction(Work&& work) {
        if (!BeginTransaction()) return false;
        const bool wanted = work();
        return EndTransaction(wanted);
    }

    // ---- Keys.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Nothing to do: every write is already committed.
    static void Save() {}

    // ---- Faults on demand, for tests: what a full disk or a damaged page does to the store.
    enum class Fault {
        NONE,
        DISK_FULL,         // every write fails as "database or disk is full"
        VALUES_UNREADABLE, // every read of a value fails as "database disk image is malformed"
    };
    static void InjectFault(Fault fault);
    // Forgets the failure handler, the failure count and any injected fault (test set-up).
    static void ResetFailures();

private:
    enum Statement {
        SELECT_VALUE,
        UPSERT_VALUE,
        DELETE_KEY,
        DELETE_ALL,
        COPY_VALUE,
        STATEMENT_COUNT
    };

    // An open under way on another thread (OpenInBackground): its thread and the lines it
    // logged.
    struct Opening;
    // Waits for an open under way and logs its lines; every entry point calls it first.
    static void FinishOpening();
    // Open, OpenInMemory and Close themselves, with no open under way.
    static bool OpenNow(const std::string& path);
    static void OpenInMemoryNow();
    static void CloseNow();
    // The open connection; opens the in-memory store first when none is open.
    static sqlite3* Connection();
    // The cached statement of this connection, ready to bind; nullptr (logged) if it cannot be
    // prepared. The caller resets it when done.
    static sqlite3_stmt* Prepared(Statement which);
    static bool BeginTransaction();
    static bool EndTransaction(bool commit);
    // Steps a statement that writes and returns no rows; a failure is logged and reported.
    static bool RunWrite(sqlite3_stmt* stmt, std::string_view action, std::string_view key);
    // A failed write (already logged): counted and handed to the handler, or, inside a
    // transaction, marks the transaction failed.
    static void WriteFailed();
    template <typename Bind>
    static void WriteValue(sqlite3_stmt* stmt, std::string_view key, Bind bindValue);

    static inline constinit Opening* opening = nullptr;
    static inline constinit sqlite3* db = nullptr;
    static inline constinit sqlite3_stmt* statements[STATEMENT_COUNT] = {};
    static inline constinit bool canSave = true;
    static inline constinit WriteFailureHandler onWriteFailure = nullptr;
    static inline constinit int failedWrites = 0;
    // 0: no transaction; else its depth, and whether a write inside it failed.
    static inline constinit int transactionDepth = 0;
    static inline constinit bool transactionFailed = false;
    static inline constinit Fault fault = Fault::NONE;
};

} // namespace engine
