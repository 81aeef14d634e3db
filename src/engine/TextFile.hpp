#pragma once
// Reading a whole file of outside text (a level, settings, an input script, a kept picture)
// safely: only a regular file is opened for reading (a FIFO, a device or a folder is refused
// without blocking), and only up to a size limit for its kind.

#include <cstddef>
#include <string>

namespace engine {

class TextFile {
public:
    enum class Status { OK, NOT_FOUND, UNREADABLE, NOT_REGULAR, TOO_LARGE };
    struct Result {
        Status status = Status::NOT_FOUND;
        std::string text;   // the whole file when OK
        std::string detail; // the system's reason when UNREADABLE
    };

    // REFUSED: a symbolic link at path is NOT_REGULAR, for files the game wrote itself.
    enum class Links { FOLLOWED, REFUSED };
    static Result Read(const std::string& path, size_t maxBytes, Links links = Links::FOLLOWED);
    // Why a read failed, to follow the file's name: "not found", "cannot be read (Permission
    // denied)", "is not a regular file", "is larger than 65536 bytes"; "" when OK.
    static std::string Why(const Result& result, size_t maxBytes);
};

} // namespace engine
