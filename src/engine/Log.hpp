#pragma once
// One function for diagnostic lines, a replaceable sink behind it, and a capture for tests.
// The backend points the sink at the platform log; until then lines go to stderr.
// Call from the main thread: the sink is a plain pointer, not guarded.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sends one diagnostic line (without its newline) to the current sink.
void Log(std::string_view line);

using LogSink = void (*)(std::string_view line, void* user);
// Every later line goes to sink(line, user); nullptr restores the default stderr sink.
void SetLogSink(LogSink sink, void* user);
// The installed sink, nullptr while the default stderr sink is in use.
LogSink GetLogSink();
void* GetLogSinkUser();

// The text with quotes, backslashes, control characters and non-ASCII bytes escaped
// (\" \\ \n \t \r \xHH), so untrusted text cannot break a log line apart.
std::string EscapeForLog(std::string_view text);

// Longest echo of outside input in a log line, in characters of escaped text.
inline constexpr size_t ECHO_LIMIT = 80;
// A file's path is echoed whole (as long as the system lets a path be), so the file is named.
inline constexpr size_t PATH_ECHO_LIMIT = 4096;
// Outside input (a file's token, a command-line argument, a script or settings line, a path)
// as it may stand in a log line: escaped as EscapeForLog does and, when longer than the
// limit, cut there (never inside an escape) and ended with "...". Every echo of outside
// input goes through here, so no input can flood the terminal or drive it.
std::string Echo(std::string_view outsideInput, size_t limit = ECHO_LIMIT);

// While alive, keeps the lines logged on the thread that made it, in order, instead of sending
// them to the sink (which belongs to the main thread): work on another thread logs through it,
// and the main thread logs the kept lines once the work is done. Other threads log as before.
class LogHeldOnThisThread {
public:
    explicit LogHeldOnThisThread(std::vector<std::string>& lines);
    ~LogHeldOnThisThread();
    LogHeldOnThisThread(const LogHeldOnThisThread&) = delete;
    LogHeldOnThisThread& operator=(const LogHeldOnThisThread&) = delete;

private:
    std::vector<std::string>* previous_;
};

// While alive, takes every logged line (none reach the previous sink); restores the previous
// sink when destroyed. Captures nest: the innermost one gets the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view exactLine) const;
    bool ContainsSubstring(std::string_view part) const;
    size_t Count(std::string_view exactLine) const;
    void Clear() { lines_.clear(); }

private:
    static void Append(std::string_view line, void* user);

    std::vector<std::string> lines_;
    LogSink previousSink_ = nullptr;
    void* previousUser_ = nullptr;
};

} // namespace engine
