// Cold start of the game: to its first frame headless, and to its first presented frame in a
// window (software renderer, offscreen video driver). Reports wall time and peak memory.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the game once; returns false when it did not exit cleanly.
bool RunGame(const std::vector<std::string>& args, double& seconds, long& peakKb) {
    // The clock starts before the fork and stops once the child has been reaped, so the time
    // covers process creation, loading, the frame and the shutdown.
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // Set in the child only, so the benchmark's own environment stays as it was; the final 1
        // overrides any inherited value.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        std::string exe = GF_GAME_EXE;
        argv.push_back(exe.data());
        // execv wants writable char pointers, so the const arguments are copied into strings that
        // stay alive until the call.
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the benchmark, and the nonzero 127 makes the parent return false.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so an earlier, larger run cannot raise the peak.
    if (wait4(pid, &status, 0, &usage) < 0) return false;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Startup(benchmark::State& state, std::vector<std::string> args) {
    long peak = 0;
    for (auto _ : state) {
        double s = 0;
        long kb = 0;
        if (!RunGame(args, s, kb)) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
        // Hands over the child's measured time, which UseManualTime makes the reported figure.
        state.SetIterationTime(s);
        peak = std::max(peak, kb);
    }
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

std::vector<std::string> Common(std::vector<std::string> extra) {
    std::vector<std::string> a = {"--seed",  "1", "--prefs",  "/tmp/glimmerfizz-bench-prefs.sqlite",
                                  "--level", "7", "--frames", "1"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

} // namespace

// One iteration in each of five repetitions gives five separate launches, reported only as
// aggregates.
BENCHMARK_CAPTURE(Startup, headless_first_frame, Common({"--headless"}))
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Startup, window_first_presented_frame, Common({}))
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
