/*
 * Get looks for the key's file in the open folder; Load accepts it only if header, length and
 * checksum agree, and otherwise draw() runs and Store writes the result for a later call. A
 * picture that cannot be stored is still returned, and only counted. The folder paths and the two
 * once-only flags sit in one State under a mutex, while the counters are atomics. Until Open has
 * set a folder, Get just draws and nothing touches the disk.
 */
#include "engine/PictureCache.hpp"

#include "engine/Log.hpp"
#include "engine/MainThread.hpp"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {

namespace {

namespace fs = std::filesystem;

// A picture file: this header, then width * height * 4 bytes of r, g, b, a.
struct Header {
    // Written and read as raw memory in the machine's own byte order; the fields fill 24 bytes
    // without padding.
    char magic[4];
    uint32_t version;
    uint32_t width;
    uint32_t height;
    uint64_t checksum; // of the pixels
};
constexpr char MAGIC[4] = {'G', 'F', 'P', 'X'};
constexpr uint32_t VERSION = 1;
// No picture of the game is larger; a header asking for more is damage.
constexpr uint32_t MOST_SIDE = 8192;

struct State {
    std::mutex mutex;
    fs::path folder; // the build's own folder; empty when closed
    fs::path root;   // holding every build's folder
    bool othersRemoved = false;
    bool damageLogged = false;
};

State& Shared() {
    static State state;
    return state;
}

std::atomic<int> g_reads{0};
std::atomic<int> g_draws{0};
std::atomic<int> g_unkept{0};

// Returns a copy, so callers work without the lock and a later Open or Close cannot change the
// path under them.
fs::path FolderNow() {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    return s.folder;
}

// With no separators and no leading dot, a name cannot lead out of the folder it is joined to:
// "../x" fails at its first character.
bool SafeKey(std::string_view key) {
    if (key.empty() || key.size() > 120 || key.front() == '.') return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// FNV-1a over 8-byte words: quick enough for a screen of pixels, and any flipped bit shows.
uint64_t Checksum(const std::vector<uint8_t>& pixels) {
    uint64_t h = 1469598103934665603ull;
    size_t i = 0;
    for (; i + 8 <= pixels.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, pixels.data() + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    // Bytes left after the last whole word go in singly: a 3x1 picture has 12 bytes, so one word
    // and then four single bytes.
    for (; i < pixels.size(); ++i)
        h = (h ^ pixels[i]) * 1099511628211ull;
    return h;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Logged on the main thread (the log is not for other threads), once a run.
void NoteDamage(const fs::path& file) {
    State& s = Shared();
    {
        // Tested and set under one lock, so of several threads that meet damage only one posts the
        // line.
        std::lock_guard lock(s.mutex);
        if (s.damageLogged) return;
        s.damageLogged = true;
    }
    MainThread::Post([name = file.filename().string()] {
        Log("Pictures: the kept picture \"" + Echo(name) +
            "\" could not be read back; it is drawn and kept again");
    });
}

enum class Read { Missing, Damaged, Ok };

Read Load(const fs::path& file, Bitmap& out) {
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) return Read::Missing;
    Header h{};
    if (std::fread(&h, sizeof h, 1, f.get()) != 1 || std::memcmp(h.magic, MAGIC, 4) != 0 ||
        h.version != VERSION || h.width == 0 || h.height == 0 || h.width > MOST_SIDE ||
        h.height > MOST_SIDE)
        return Read::Damaged;
    // The sides are checked before this allocation, which keeps the pixels to at most 8192 * 8192
    // * 4 bytes, or 256 MiB.
    Bitmap bitmap(int(h.width), int(h.height));
    // The file must also end right after the pixels: extra bytes count as damage, just as missing
    // ones do.
    if (std::fread(bitmap.pixels.data(), 1, bitmap.pixels.size(), f.get()) !=
            bitmap.pixels.size() ||
        std::fgetc(f.get()) != EOF || Checksum(bitmap.pixels) != h.checksum)
        return Read::Damaged;
    out = std::move(bitmap);
    return Read::Ok;
}

// Once per run, before the first store: the folders of other builds go.
void RemoveOtherBuilds() {
    State& s = Shared();
    fs::path root, own;
    {
        std::lock_guard lock(s.mutex);
        if (s.othersRemoved || s.folder.empty()) return;
        // Claimed before the deleting starts, so a second thread goes straight on to its store.
        s.othersRemoved = true;
        root = s.root;
        own = s.folder;
    }
    std::error_code ec;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path() == own || !it->is_directory(ec)) continue;
        // The increment that follows resets ec, so one folder that cannot be removed does not end
        // the loop.
        fs::remove_all(it->path(), ec);
    }
}

bool Store(const fs::path& folder, std::string_view key, const Bitmap& bitmap) {
    if (bitmap.Empty() || bitmap.pixels.size() != size_t(bitmap.width) * size_t(bitmap.height) * 4)
        return false;
    RemoveOtherBuilds();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return false;
    // Written whole under a name of its own, then put in place: a reader never sees half.
    std::string temporary =
        std::string(key) + ".part-" +
        std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    // The thread's hash in the name keeps two threads storing the same key out of each other's
    // part file.
    const fs::path part = folder / temporary;
    {
        File f(std::fopen(part.c_str(), "wb"));
        if (!f) return false;
        Header h{};
        std::memcpy(h.magic, MAGIC, 4);
        h.version = VERSION;
        h.width = uint32_t(bitmap.width);
        h.height = uint32_t(bitmap.height);
        h.checksum = Checksum(bitmap.pixels);
        const bool written = std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
                             std::fwrite(bitmap.pixels.data(), 1, bitmap.pixels.size(), f.get()) ==
                                 bitmap.pixels.size();
        if (!written || std::fflush(f.get()) != 0) {
            f.reset();
            fs::remove(part, ec);
            return false;
        }
    }
    // The file was closed at the end of the block above; the rename also replaces a damaged file
    // kept under this key.
    fs::rename(part, folder / std::string(key), ec);
    if (!ec) return true;
    fs::remove(part, ec);
    return false;
}

} // namespace

void PictureCache::Open(const std::string& folder, const std::string& build) {
    State& s = Shared();
    std::lock_guard lock(s.mutex);
    // Cleared first, so a refused build name leaves the cache closed instead of on the earlier
    // folder. The counters run on.
    s.folder.clear();
    s.root.clear();
    s.othersRemoved = false;
    s.damageLogged = false;
    if (folder.empty() || !SafeKey(build)) return;
    s.root = fs::path(folder);
    s.folder = s.root / build;
}

void PictureCache::Close() {
    Open("", "");
}

bool PictureCache::IsOpen() {
    return !FolderNow().empty();
}

Bitmap PictureCache::Get(std::string_view key, const std::function<Bitmap()>& draw) {
    const fs::path folder = FolderNow();
    if (folder.empty() || !SafeKey(key)) {
        g_draws.fetch_add(1, std::memory_order_relaxed);
        return draw();
    }
    const fs::path file = folder / std::string(key);
    Bitmap bitmap;
    const Read read = Load(file, bitmap);
    if (read == Read::Ok) {
        g_reads.fetch_add(1, std::memory_order_relaxed);
        return bitmap;
    }
    if (read == Read::Damaged) NoteDamage(file);
    g_draws.fetch_add(1, std::memory_order_relaxed);
    // No lock is held during draw(), so threads can draw different pictures at the same time.
    bitmap = draw();
    if (!Store(folder, key, bitmap)) g_unkept.fetch_add(1, std::memory_order_relaxed);
    return bitmap;
}

bool PictureCache::Holds(std::string_view set) {
    const fs::path folder = FolderNow();
    if (folder.empty() || !SafeKey(set)) return false;
    std::error_code ec;
    return fs::is_regular_file(folder / (std::string(set) + ".held"), ec);
}

void PictureCache::NoteHeld(std::string_view set) {
    const fs::path folder = FolderNow();
    if (folder.empty() || !SafeKey(set)) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Opening for writing is enough to create the empty marker, since Holds looks only for its
    // existence. A failure here is silent, and the set is then simply not held.
    File f(std::fopen((folder / (std::string(set) + ".held")).c_str(), "wb"));
}

int PictureCache::Reads() {
    return g_reads.load(std::memory_order_relaxed);
}

int PictureCache::Draws() {
    return g_draws.load(std::memory_order_relaxed);
}

int PictureCache::Unkept() {
    return g_unkept.load(std::memory_order_relaxed);
}

} // namespace engine
