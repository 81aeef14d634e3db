// The preference store's file in the page. SQLite works on the module's in-memory file system;
// this file system layer, in front of SQLite's own, hands the whole store file to the
// browser's storage each time SQLite makes it durable (at every commit), before the commit
// returns. The page puts the kept bytes back in place before the game starts
// (WebPage.js), so PlayerPrefs, with its checks, salvage and merging, works as on the desktop.

#include "backend/web/WebPage.hpp"
#include "engine/Log.hpp"

#include <sqlite3.h>

#include <new>
#include <string>
#include <string_view>

namespace backend::web {

namespace {

constexpr std::string_view KEPT_FOLDER = "/persist/";

struct KeptFile {
    sqlite3_file base;  // our methods
    std::string* path;  // set for a store file that is kept, null otherwise
    sqlite3_file* real; // SQLite's own file, right after this struct
};

constinit sqlite3_vfs* g_real = nullptr;
constinit sqlite3_vfs g_vfs = {};
constinit sqlite3_io_methods g_methods = {};
constinit bool g_refusalLogged = false;

KeptFile& Of(sqlite3_file* file) {
    return *reinterpret_cast<KeptFile*>(file);
}

// Store files under the kept folder. A store being rebuilt beside a damaged one (".fresh") is
// kept once it is renamed into place and next committed to.
bool IsKept(const char* name, int flags) {
    if (name == nullptr || (flags & SQLITE_OPEN_MAIN_DB) == 0) return false;
    const std::string_view path(name);
    return path.starts_with(KEPT_FOLDER) && path.ends_with(".sqlite");
}

// The whole file, as SQLite's own layer reads it.
int ReadAll(sqlite3_file* real, std::string& bytes) {
    sqlite3_int64 size = 0;
    int rc = real->pMethods->xFileSize(real, &size);
    if (rc != SQLITE_OK) return rc;
    bytes.assign(size_t(size), '\0');
    if (size == 0) return SQLITE_OK;
    return real->pMethods->xRead(real, bytes.data(), int(size), 0);
}

int Close(sqlite3_file* file) {
    KeptFile& kept = Of(file);
    const int rc = kept.real->pMethods ? kept.real->pMethods->xClose(kept.real) : SQLITE_OK;
    delete kept.path;
    kept.path = nullptr;
    return rc;
}

int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Of(f).real->pMethods->xRead(Of(f).real, buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    return Of(f).real->pMethods->xWrite(Of(f).real, buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Of(f).real->pMethods->xTruncate(Of(f).real, size);
}

// SQLite syncs the store file when a commit must be durable: that is when the browser keeps it.
int Sync(sqlite3_file* f, int flags) {
    KeptFile& kept = Of(f);
    int rc = kept.real->pMethods->xSync(kept.real, flags);
    if (rc != SQLITE_OK || kept.path == nullptr) return rc;
    std::string bytes;
    rc = ReadAll(kept.real, bytes);
    if (rc != SQLITE_OK) return rc;
    return Persist(*kept.path, bytes) ? SQLITE_OK : SQLITE_IOERR_FSYNC;
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f).real->pMethods->xFileSize(Of(f).real, size);
}
int Lock(sqlite3_file* f, int level) {
    return Of(f).real->pMethods->xLock(Of(f).real, level);
}
int Unlock(sqlite3_file* f, int level) {
    return Of(f).real->pMethods->xUnlock(Of(f).real, level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f).real->pMethods->xCheckReservedLock(Of(f).real, out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f).real->pMethods->xFileControl(Of(f).real, op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Of(f).real->pMethods->xSectorSize(Of(f).real);
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f).real->pMethods->xDeviceCharacteristics(Of(f).real);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    KeptFile& kept = Of(file);
    kept.base.pMethods = nullptr;
    kept.path = nullptr;
    kept.real = reinterpret_cast<sqlite3_file*>(&kept + 1);
    const bool isKept = IsKept(name, flags);
    // Storage that takes no writes (a private mode, a full quota): the store is read as it was
    // kept, and PlayerPrefs tells the player that progress cannot be saved this session.
    if (isKept && (flags & SQLITE_OPEN_READWRITE) != 0 && !StorageWorks()) {
        if (!g_refusalLogged) {
            g_refusalLogged = true;
            engine::Log("Storage: the browser's storage takes no writes; the store is read-only");
        }
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = g_real->xOpen(g_real, name, kept.real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    if (isKept && (flags & SQLITE_OPEN_READWRITE) != 0)
        kept.path = new (std::nothrow) std::string(name);
    kept.base.pMethods = &g_methods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return g_real->xRandomness(g_real, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return g_real->xSleep(g_real, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return g_real->xCurrentTime(g_real, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}

} // namespace

} // namespace backend::web

// Called by SQLite at the end of its own start (built with SQLITE_EXTRA_INIT naming it):
// makes this layer the default, in front of SQLite's own.
extern "C" int gf_web_storage_init(const char*) {
    using namespace backend::web;
    g_real = sqlite3_vfs_find(nullptr);
    if (g_real == nullptr) return SQLITE_ERROR;
    g_methods.iVersion = 1;
    g_methods.xClose = &Close;
    g_methods.xRead = &Read;
    g_methods.xWrite = &Write;
    g_methods.xTruncate = &Truncate;
    g_methods.xSync = &Sync;
    g_methods.xFileSize = &FileSize;
    g_methods.xLock = &Lock;
    g_methods.xUnlock = &Unlock;
    g_methods.xCheckReservedLock = &CheckReservedLock;
    g_methods.xFileControl = &FileControl;
    g_methods.xSectorSize = &SectorSize;
    g_methods.xDeviceCharacteristics = &DeviceCharacteristics;
    g_vfs.iVersion = 1;
    g_vfs.szOsFile = int(sizeof(KeptFile)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "glimmerfizz-kept";
    g_vfs.xOpen = &Open;
    g_vfs.xDelete = &Delete;
    g_vfs.xAccess = &Access;
    g_vfs.xFullPathname = &FullPathname;
    g_vfs.xDlOpen = nullptr;
    g_vfs.xRandomness = &Randomness;
    g_vfs.xSleep = &Sleep;
    g_vfs.xCurrentTime = &CurrentTime;
    g_vfs.xGetLastError = &GetLastError;
    return sqlite3_vfs_register(&g_vfs, 1);
}
