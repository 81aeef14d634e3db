#pragma once
// Writing a file the game or its tools make (an exported sound, a kept picture, a report, a
// level file) so that nothing else is ever written and nothing half written is ever left: the
// bytes go to a new file beside the target, created under a name of its own and never through a
// symbolic link; every write and the close are checked; only a whole file is renamed over the
// target, which replaces a link standing there instead of writing through it. On any failure
// the new file is removed and the target is left as it was.
//
// Standard library and POSIX only: the level generator, which does not link the engine, writes
// its files with it too.

#include <string>
#include <string_view>

namespace engine {

class FileWriter {
public:
    // Creates the new file beside path; Error() says why when that failed.
    explicit FileWriter(std::string path);
    // Removes the new file unless Commit() put it in place.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Appends bytes (buffered). False once any step has failed; later calls then do nothing.
    bool Write(std::string_view bytes);
    // Writes what is buffered, closes the file and renames it over path. False when any step
    // failed: path is then as it was and the new file is gone.
    bool Commit();
    // Why the first failed step failed ("No space left on device", "Is a directory"); "" while
    // every step has worked.
    const std::string& Error() const { return error_; }

    // The new file's name until Commit() or a failure; "" after.
    const std::string& TemporaryPath() const { return temporary_; }

    // Writes bytes as path's whole content; false with the reason in *error on failure.
    static bool WriteWhole(const std::string& path, std::string_view bytes,
                           std::string* error = nullptr);

private:
    bool Flush();
    bool Put(std::string_view bytes);
    void Fail(int errorNumber);
    void Discard();

    std::string path_;
    std::string temporary_;
    std::string buffer_;
    std::string error_;
    int fd_ = -1;
    bool committed_ = false;
};

} // namespace engine
