/*
 * Reads a whole regular file into memory under a byte limit and puts a failure into words. Read
 * opens the path first and then checks type and size on the open descriptor, so the checks hold
 * for the very file it goes on to read. It fills a buffer of the reported size and reads on to the
 * end of the file. On failure the text stays empty and the status tells why.
 */
#include "engine/TextFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

} // namespace

TextFile::Result TextFile::Read(const std::string& path, size_t maxBytes, Links links) {
    Result result;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::REFUSED ? O_NOFOLLOW : 0);
    Descriptor file{open(path.c_str(), flags)};
    if (file.fd < 0) {
        // Copied at once, because later library calls may overwrite errno.
        const int error = errno;
        // With links followed, ELOOP means too many links in the path, which is reported as
        // UNREADABLE instead.
        const bool link = error == ELOOP && links == Links::REFUSED;
        result.status = error == ENOENT || error == ENOTDIR ? Status::NOT_FOUND
                        : error == ENXIO || link            ? Status::NOT_REGULAR
                                                            : Status::UNREADABLE;
        result.detail = std::strerror(error);
        return result;
    }
    struct stat info {};
    if (fstat(file.fd, &info) != 0) {
        result.status = Status::UNREADABLE;
        result.detail = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = Status::NOT_REGULAR;
        return result;
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result.status = Status::TOO_LARGE;
        return result;
    }
    // The file may grow while it is read: read one byte past the limit to see it.
    std::string text(static_cast<size_t>(info.st_size), '\0');
    size_t got = 0;
    char more[4096];
    for (;;) {
        // Bytes beyond the reported size go through the spare buffer. With a limit of 12, a file
        // reported as 10 bytes that grew to 15 gives 10, then 5 more, and 15 > 12 ends as
        // TOO_LARGE.
        char* into = got < text.size() ? text.data() + got : more;
        const size_t room = got < text.size() ? text.size() - got : sizeof more;
        const ssize_t n = read(file.fd, into, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = Status::UNREADABLE;
            result.detail = std::strerror(errno);
            return result;
        }
        if (n == 0) break;
        if (into == more) text.append(more, static_cast<size_t>(n));
        got += static_cast<size_t>(n);
        if (got > maxBytes) {
            result.status = Status::TOO_LARGE;
            return result;
        }
    }
    // A file that shrank meanwhile leaves unread zero bytes at the end, which are cut off here.
    text.resize(got);
    result.status = Status::OK;
    result.text = std::move(text);
    return result;
}

std::string TextFile::Why(const Result& result, size_t maxBytes) {
    switch (result.status) {
    case Status::OK:
        return "";
    case Status::NOT_FOUND:
        return "not found";
    case Status::UNREADABLE:
        return "cannot be read (" + result.detail + ")";
    case Status::NOT_REGULAR:
        return "is not a regular file";
    case Status::TOO_LARGE:
        return "is larger than " + std::to_string(maxBytes) + " bytes";
    }
    return "cannot be read";
}

} // namespace engine
