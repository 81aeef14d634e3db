#pragma once
// Running the game's executables from tests, and reading and writing whole files.

#include <functional>
#include <string>
#include <sys/types.h>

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

// A second copy of the game's code in a process of its own (fork), stepped by the test: Run(n)
// has the child run step n and waits until it is done. The child starts as a copy of this
// process: close the preference store before forking, and open one in each step 0.
class ChildProcess {
public:
    // `step` runs in the child and says whether its step went as expected.
    explicit ChildProcess(std::function<bool(int step)> step);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // False when the step failed or the child is gone.
    bool Run(int step);

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

} // namespace test
