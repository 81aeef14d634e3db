/*
 * Runs shell commands and forked copies of the test process and brings their results back through
 * pipes. RunGame builds a quoted command line for RunCommand, which reads until the output ends
 * and then collects the exit status. ChildProcess works in lockstep instead: the parent sends a
 * step number, the child runs it and answers with one byte.
 */
#include "support/Process.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace test {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    // A quote cannot stand inside single quotes, so it closes them, adds an escaped quote and
    // reopens: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

RunResult RunCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    int status = pclose(pipe);
    // A command ended by a signal has no exit code and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult RunGame(const std::string& arguments) {
    // The order of redirections matters: stderr takes over the pipe before stdout is sent away.
    // The arguments go in unquoted, so the caller quotes any with spaces.
    return RunCommand("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " + Quote(GF_GAME_EXE) +
                      " --assets " + Quote(std::string(GF_SOURCE_DIR) + "/assets") + " " +
                      arguments + " 2>&1 >/dev/null");
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

ChildProcess::ChildProcess(std::function<bool(int step)> step) {
    int down[2], up[2];
    // On failure pid_ stays -1, and Run then returns false.
    if (pipe(down) != 0) return;
    if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(down[1]);
        close(up[0]);
        int n = 0;
        while (read(down[0], &n, sizeof n) == sizeof n) {
            const char ok = step(n) ? 1 : 0;
            if (write(up[1], &ok, 1) != 1) break;
        }
        // Straight out: the test's own exit handlers belong to the parent.
        _exit(0);
    }
    close(down[0]);
    close(up[1]);
    toChild_ = down[1];
    fromChild_ = up[0];
}

ChildProcess::~ChildProcess() {
    // Closing the pipe ends the child's read loop; waiting before that would hang, as the child
    // would still be waiting for a step.
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

bool ChildProcess::Run(int step) {
    if (pid_ <= 0) return false;
    char ok = 0;
    return write(toChild_, &step, sizeof step) == sizeof step && read(fromChild_, &ok, 1) == 1 &&
           ok == 1;
}

} // namespace test
