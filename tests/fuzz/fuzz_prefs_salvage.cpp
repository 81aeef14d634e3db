// The preference store's open-and-salvage path on any file image: the integrity check, then
// the full-table scans that carry every readable row into a fresh store.
#include "FuzzSupport.hpp"
#include "engine/PlayerPrefs.hpp"

#include <sqlite3.h>

#include <cassert>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A store is a few pages; larger images only slow the search down.
    if (size > 64 * 1024) return 0;
    sqlite3* damaged = nullptr;
    if (sqlite3_open(":memory:", &damaged) != SQLITE_OK) return 0;
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(size ? size : 1));
    if (size) std::memcpy(image, data, size);
    // SQLite owns the copy from here on and frees it with the connection.
    if (sqlite3_deserialize(damaged, "main", image, sqlite3_int64(size), sqlite3_int64(size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
        SQLITE_OK) {
        sqlite3_close(damaged);
        return 0;
    }
    // A damaged file must not make the checks loop for ever on a cycle of pages.
    sqlite3_limit(damaged, SQLITE_LIMIT_LENGTH, 1 << 20);
    const std::string verdict = engine::PlayerPrefs::CheckIntegrity(damaged);
    sqlite3* fresh = nullptr;
    sqlite3_open(":memory:", &fresh);
    sqlite3_exec(fresh, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                 nullptr, nullptr);
    const int carried = engine::PlayerPrefs::CarryReadableRows(damaged, fresh);
    assert(carried >= 0);
    // The fresh store is sound and holds exactly what was carried.
    assert(engine::PlayerPrefs::CheckIntegrity(fresh).empty());
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(fresh, "SELECT count(*) FROM prefs", -1, &count, nullptr);
    assert(sqlite3_step(count) == SQLITE_ROW && sqlite3_column_int(count, 0) == carried);
    sqlite3_finalize(count);
    sqlite3_close(fresh);
    sqlite3_close(damaged);
    (void)verdict;
    return 0;
}
