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
    // Opens (creating if needed) the store file at path; the folder must exist. A file that is
    // not a database is moved aside to "<path>.damaged" and a fresh store started. When the file
    // cannot be opened, logs one line and falls back to an in-memory store; returns false then.
    static bool Open(const std::string& path);
    // A fresh, empty store that lives until Close (tests, or when no folder is available).
    static void OpenInMemory();
    static void Close();
    static bool IsOpen();

    // ---- Values. A missing key, or a key stored with another type, reads as the default.
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    // A NaN is stored as no value, so it reads back as the default.
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // ---- Keys.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Nothing to do: every write is already committed.
    static void Save() {}

private:
    enum Statement { SELECT_VALUE, UPSERT_VALUE, DELETE_KEY, DELETE_ALL, STATEMENT_COUNT };

    // The open connection; opens the in-memory store first when none is open.
    static sqlite3* Connection();
    // The cached statement of this connection, ready to bind; nullptr (logged) if it cannot be
    // prepared. The caller resets it when done.
    static sqlite3_stmt* Prepared(Statement which);

    static inline constinit sqlite3* db = nullptr;
    static inline constinit sqlite3_stmt* statements[STATEMENT_COUNT] = {};
};

} // namespace engine
