#pragma once
// The game's command line and start-up: parses options, picks a backend, runs the frame loop.

namespace app {

// Returns the process exit status: 0 normal, 1 failure to start, 2 bad arguments.
int Main(int argc, char** argv);

} // namespace app
