#pragma once
// Running the game's executables from tests, and reading and writing whole files.

#include <string>

namespace test {

struct RunResult {
    int exitCode = -1; // -1 when the command could not run or did not exit normally
    std::string output;
};

// Single quotes keep every character of `text` literal for the shell.
std::string Quote(const std::string& text);
// Runs a shell command line and captures its standard output (redirect inside `command` to
// capture something else).
RunResult RunCommand(const std::string& command);
// Runs the game with the repository's assets, no audio device and no window, and captures
// what it writes to stderr.
RunResult RunGame(const std::string& arguments);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

} // namespace test
