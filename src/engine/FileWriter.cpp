#include "engine/FileWriter.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// Bytes gathered before one write(2): many small writes (a WAV's samples) stay cheap.
constexpr size_t BUFFER_BYTES = 64 * 1024;
// Names tried for the new file before giving up: one taken by another file (or a link someone
// put there) is never opened, the next number is tried instead.
constexpr int NAME_TRIES = 16;

std::atomic<unsigned> g_serial{0};

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

FileWriter::FileWriter(std::string path) : path_(std::move(path)) {
    const std::string name = BaseName(path_);
    if (name.empty() || name == "." || name == "..") {
        error_ = "not a file name";
        return;
    }
    for (int attempt = 0; attempt < NAME_TRIES && fd_ < 0; ++attempt) {
        temporary_ = path_ + ".part-" + std::to_string(getpid()) + "-" +
                     std::to_string(g_serial.fetch_add(1, std::memory_order_relaxed));
        // Created here and now, never an existing file and never through a link.
        fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error_ = std::generic_category().message(errno);
        temporary_.clear();
    }
}

FileWriter::~FileWriter() {
    if (!committed_) Discard();
}

bool FileWriter::Write(std::string_view bytes) {
    if (fd_ < 0) return false;
    if (buffer_.size() + bytes.size() > BUFFER_BYTES && !Flush()) return false;
    if (bytes.size() >= BUFFER_BYTES) return Put(bytes);
    buffer_.append(bytes);
    return true;
}

bool FileWriter::Flush() {
    if (!Put(buffer_)) return false;
    buffer_.clear();
    return true;
}

bool FileWriter::Put(std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing is a full disk that did not say so.
            Fail(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool FileWriter::Commit() {
    if (fd_ < 0 || !Flush()) return false;
    const int fd = fd_;
    fd_ = -1;
    // Some file systems report a failed write only at the close.
    if (close(fd) != 0) {
        Fail(errno);
        return false;
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    committed_ = true;
    temporary_.clear();
    return true;
}

void FileWriter::Fail(int errorNumber) {
    if (error_.empty()) error_ = std::generic_category().message(errorNumber);
    Discard();
}

void FileWriter::Discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
    buffer_.clear();
}

bool FileWriter::WriteWhole(const std::string& path, std::string_view bytes, std::string* error) {
    FileWriter file(path);
    const bool ok = file.Write(bytes) && file.Commit();
    if (!ok && error != nullptr) *error = file.Error();
    return ok;
}

} // namespace engine
