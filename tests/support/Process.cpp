/*
 * Runs shell commands through a pipe and moves whole files in and out of strings. RunGame builds a
 * command line, quoting the paths, and hands it to RunCommand, which collects output until the
 * pipe closes and then the exit code.
 */
#include "support/Process.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace test {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and reopens it: it's becomes 'it'\''s'.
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
    // The output is read to its end first, because a child blocked on a full pipe would never exit
    // and this wait would hang.
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult RunGame(const std::string& arguments) {
    // The order of redirections matters: stderr takes over the pipe first, then stdout goes to
    // /dev/null. Reversed, both would be discarded. The arguments are not quoted, so the shell
    // splits them.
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

} // namespace test
