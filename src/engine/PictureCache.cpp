#include "engine/PictureCache.hpp"

#include "engine/FileWriter.hpp"
#include "engine/Log.hpp"
#include "engine/MainThread.hpp"
#include "engine/TextFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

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
constexpr size_t MOST_FILE_BYTES = sizeof(Header) + size_t(MOST_SIDE) * MOST_SIDE * 4;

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

// Whether a header is one of ours, for a picture no larger than the game draws.
bool HeaderFits(const Header& h) {
    return std::memcmp(h.magic, MAGIC, 4) == 0 && h.version == VERSION && h.width != 0 &&
           h.height != 0 && h.width <= MOST_SIDE && h.height <= MOST_SIDE;
}

Read Load(const fs::path& file, Bitmap& out) {
    // Only a regular file, never through a link: a FIFO put here would block the start for ever.
    const TextFile::Result read =
        TextFile::Read(file.string(), MOST_FILE_BYTES, TextFile::Links::REFUSED);
    if (read.status == TextFile::Status::NOT_FOUND) return Read::Missing;
    if (read.status != TextFile::Status::OK) return Read::Damaged;
    Bitmap bitmap = PictureCache::Decode(read.text);
    if (bitmap.Empty()) return Read::Damaged;
    out = std::move(bitmap);
    return Read::Ok;
}

bool IsLink(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

// A file this cache writes: a picture (or the start of one, cut short by a crash), or an empty
// note that a set is held.
bool IsPictureFile(const fs::path& file) {
    // Only its first bytes are looked at, the way pictures are read: never through a link,
    // never waiting on a FIFO.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    char magic[4] = {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const ssize_t got = regular ? read(fd, magic, sizeof magic) : -1;
    close(fd);
    return got == 0 || (got == ssize_t(sizeof magic) && std::memcmp(magic, MAGIC, 4) == 0);
}

// Another build's folder goes only when it is plainly one this cache made: a real folder (not a
// link) named as builds are, holding picture files and nothing else. Anything else in the root
// is not ours to remove, whatever it is.
void RemoveIfOtherBuild(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec)) ||
        !PictureCache::IsBuildName(folder.filename().string()))
        return;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; it != end; it.increment(ec)) {
        if (ec || !IsPictureFile(it->path())) return;
        files.push_back(it->path());
    }
    if (ec) return;
    for (const fs::path& file : files)
        fs::remove(file, ec);
    // Fails, harmlessly, when something new came in meanwhile.
    fs::remove(folder, ec);
}

// Once per run, before the first store: the folders of other builds go.
void RemoveOtherBuilds() {
    State& s = Shared();
    fs::path root, own;
    {
        std::lock_guard lock(s.mutex);
        if (s.othersRemoved || s.folder.empty()) return;
        s.othersRemoved = true;
        root = s.root;
        own = s.folder;
    }
    std::error_code ec;
    std::vector<fs::path> folders;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->path() != own) folders.push_back(it->path());
    for (const fs::path& folder : folders)
        RemoveIfOtherBuild(folder);
}

bool Store(const fs::path& folder, std::string_view key, const Bitmap& bitmap) {
    if (bitmap.Empty() || bitmap.pixels.size() != size_t(bitmap.width) * size_t(bitmap.height) * 4)
        return false;
    RemoveOtherBuilds();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return false;
    // Written whole under a name of its own, then put in place: a reader never sees half.
    FileWriter file((folder / std::string(key)).string());
    Header h{};
    std::memcpy(h.magic, MAGIC, 4);
    h.version = VERSION;
    h.width = uint32_t(bitmap.width);
    h.height = uint32_t(bitmap.height);
    h.checksum = Checksum(bitmap.pixels);
    return file.Write(std::string_view(reinterpret_cast<const char*>(&h), sizeof h)) &&
           file.Write(std::string_view(reinterpret_cast<const char*>(bitmap.pixels.data()),
                                       bitmap.pixels.size())) &&
           file.Commit();
}

} // namespace

void PictureCache::Open(const std::string& home, const std::string& own, const std::string& build) {
    assert(fs::path(own).is_relative() && own.find("..") == std::string::npos &&
           "PictureCache::Open: own is a path below home, such as \"mygame/pictures\"");
    State& s = Shared();
    fs::path refused;
    {
        std::lock_guard lock(s.mutex);
        s.folder.clear();
        s.root.clear();
        s.othersRemoved = false;
        s.damageLogged = false;
        if (home.empty() || !SafeKey(build)) return;
        // The game's own folders, from the top down to the build's.
        fs::path walk = fs::path(home);
        for (const fs::path& part : fs::path(own) / build) {
            walk /= part;
            if (IsLink(walk)) {
                refused = walk;
                break;
            }
        }
        if (refused.empty()) {
            s.root = fs::path(home) / own;
            s.folder = s.root / build;
        }
    }
    if (!refused.empty())
        Log("Pictures: " + Echo(refused.string(), PATH_ECHO_LIMIT) +
            " is a symbolic link; pictures are drawn and not kept this run");
}

void PictureCache::Open(const std::string& folder, const std::string& build) {
    const fs::path path(folder);
    Open(path.parent_path().string(), path.filename().string(), build);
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
    return fs::is_regular_file(fs::symlink_status(folder / (std::string(set) + ".held"), ec));
}

void PictureCache::NoteHeld(std::string_view set) {
    const fs::path folder = FolderNow();
    if (folder.empty() || !SafeKey(set)) return;
    std::error_code ec;
    fs::create_directories(folder, ec);
    FileWriter::WriteWhole((folder / (std::string(set) + ".held")).string(), "");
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

std::string PictureCache::BuildName(std::string_view version, unsigned long long bytes,
                                    long long stamp) {
    return std::string(version) + "-" + std::to_string(bytes) + "-" + std::to_string(stamp);
}

bool PictureCache::IsBuildName(std::string_view name) {
    // Digits and dots, '-', digits, '-', an optional '-' and digits.
    auto digits = [&](size_t& at, bool dots) {
        const size_t from = at;
        while (at < name.size() &&
               ((name[at] >= '0' && name[at] <= '9') || (dots && name[at] == '.')))
            ++at;
        return at > from;
    };
    size_t at = 0;
    if (!digits(at, true) || at >= name.size() || name[at++] != '-') return false;
    if (!digits(at, false) || at >= name.size() || name[at++] != '-') return false;
    if (at < name.size() && name[at] == '-') ++at;
    return digits(at, false) && at == name.size();
}

Bitmap PictureCache::Decode(std::string_view fileBytes) {
    Header h{};
    if (fileBytes.size() < sizeof h) return {};
    std::memcpy(&h, fileBytes.data(), sizeof h);
    if (!HeaderFits(h)) return {};
    // The size is checked before the pixels are made, so a header that lies costs nothing.
    const std::string_view pixels = fileBytes.substr(sizeof h);
    if (pixels.size() != size_t(h.width) * size_t(h.height) * 4) return {};
    Bitmap bitmap(int(h.width), int(h.height));
    std::memcpy(bitmap.pixels.data(), pixels.data(), pixels.size());
    if (Checksum(bitmap.pixels) != h.checksum) return {};
    return bitmap;
}

} // namespace engine
