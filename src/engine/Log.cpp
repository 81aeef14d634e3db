/*
 * Routes each diagnostic line to one of three places, tried in order: a list held for the calling
 * thread, the installed sink, or stderr. The held list is thread-local, while the sink and its
 * user pointer are shared by the whole process. Holds and captures save what was installed before
 * them and put it back on destruction, so nested ones must end in reverse order. Escaping and
 * cutting are separate steps that callers apply to text before logging it.
 */
#include "engine/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

constinit LogSink gSink = nullptr;
constinit void* gSinkUser = nullptr;
constinit thread_local std::vector<std::string>* tHeldLines = nullptr;

void WriteToStderr(std::string_view line) {
    // One write per line keeps lines whole when several processes share the terminal.
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace

void Log(std::string_view line) {
    // Tested before the sink, so a thread that holds its lines never touches the shared sink
    // pointers.
    if (tHeldLines != nullptr) {
        tHeldLines->emplace_back(line);
    } else if (gSink != nullptr) {
        gSink(line, gSinkUser);
    } else {
        WriteToStderr(line);
    }
}

LogHeldOnThisThread::LogHeldOnThisThread(std::vector<std::string>& lines) : previous_(tHeldLines) {
    tHeldLines = &lines;
}

LogHeldOnThisThread::~LogHeldOnThisThread() {
    tHeldLines = previous_;
}

void SetLogSink(LogSink sink, void* user) {
    gSink = sink;
    // A null sink drops the user pointer too, so GetLogSinkUser cannot return one left from an
    // earlier sink.
    gSinkUser = sink != nullptr ? user : nullptr;
}

LogSink GetLogSink() {
    return gSink;
}

void* GetLogSinkUser() {
    return gSinkUser;
}

std::string EscapeForLog(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, a byte such as 0xC3 is negative; unsigned, it shifts to a valid
        // index into HEX (12, then 3, giving \xC3).
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (byte >= 0x20 && byte < 0x7F) {
                out.push_back(c);
            } else {
                out += "\\x";
                out.push_back(HEX[byte >> 4]);
                out.push_back(HEX[byte & 0x0F]);
            }
        }
    }
    return out;
}

std::string Echo(std::string_view outsideInput, size_t limit) {
    // Every byte escapes to one character or more: limit + 1 bytes tell whether a cut is due.
    const std::string_view head = outsideInput.substr(0, limit + 1);
    std::string escaped = EscapeForLog(head);
    if (escaped.size() <= limit && head.size() == outsideInput.size()) {
        return escaped;
    }
    // Back up to the start of the escape that the limit falls in.
    size_t cut = 0;
    for (size_t i = 0; i < escaped.size();) {
        size_t next = i + 1;
        if (escaped[i] == '\\') {
            // Reading i + 1 stays in range because EscapeForLog writes at least one character
            // after every backslash.
            next = i + (escaped[i + 1] == 'x' ? 4 : 2);
        }
        // With limit 4, "abc" and a newline escape to five characters; cut stops at 3 and the
        // result is "abc...", the dots coming on top of the limit.
        if (next > limit) {
            break;
        }
        cut = next;
        i = next;
    }
    escaped.resize(cut);
    return escaped + "...";
}

LogCapture::LogCapture() : previousSink_(GetLogSink()), previousUser_(GetLogSinkUser()) {
    // Append is static to fit LogSink, so the object travels as the user pointer; its address must
    // stay fixed while installed.
    SetLogSink(&LogCapture::Append, this);
}

LogCapture::~LogCapture() {
    SetLogSink(previousSink_, previousUser_);
}

bool LogCapture::Contains(std::string_view exactLine) const {
    return Count(exactLine) > 0;
}

bool LogCapture::ContainsSubstring(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(), [part](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}

size_t LogCapture::Count(std::string_view exactLine) const {
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), exactLine));
}

void LogCapture::Append(std::string_view line, void* user) {
    static_cast<LogCapture*>(user)->lines_.emplace_back(line);
}

} // namespace engine
