// Cold start of the game: to its first frame headless (launch to exit of a one-frame run), and
// to its first presented frame in a window (software renderer, offscreen video driver), timed
// from just before launch to the first SDL_RenderPresent, which bench/window's present shim
// notes. Each benchmark runs in a temporary folder of its own (preferences, picture cache), and
// its first, uncounted run fills the picture cache as an earlier start would have; the first
// start on the splash empties the folder before each run instead.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Until { Exit, FirstPresent };
// Whether a start finds the pictures and preferences of an earlier one, or nothing at all (the
// first start after installing).
enum class Kept { Earlier, Nothing };

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The time of the first present the shim wrote to the log, or -1.
long long FirstPresentIn(const fs::path& log) {
    std::ifstream in(log);
    std::string kind;
    long long ns = -1;
    while (in >> kind) {
        if (kind == "P" && (in >> ns)) return ns;
        std::string rest;
        std::getline(in, rest);
    }
    return -1;
}

// Runs the game once in folder; false when it failed (did not exit cleanly, or never
// presented). seconds is launch to exit, or to the first present.
bool RunGame(const std::vector<std::string>& args, const fs::path& folder, Until until,
             double& seconds, long& peakKb) {
    const fs::path log = folder / "presents.log";
    fs::remove(log);
    const long long start = MonotonicNs();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
        if (until == Until::FirstPresent) {
            setenv("LD_PRELOAD", GF_PRESENT_SHIM, 1);
            setenv("PRESENT_LOG", log.c_str(), 1);
        }
        // The game's log would cut through the benchmark's table.
        if (int quiet = open("/dev/null", O_WRONLY); quiet >= 0) {
            dup2(quiet, 1);
            dup2(quiet, 2);
        }
        std::vector<std::string> copy = args;
        copy.push_back("--prefs");
        copy.push_back((folder / "prefs.sqlite").string());
        std::string exe = GF_GAME_EXE;
        std::vector<char*> argv{exe.data()};
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0) return false;
    int status = 0;
    rusage usage{};
    if (until == Until::FirstPresent) {
        long long presented = -1;
        const long long deadline = start + 20'000'000'000LL;
        while (presented < 0 && MonotonicNs() < deadline && waitpid(pid, &status, WNOHANG) == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            presented = FirstPresentIn(log);
        }
        // Its shutdown is no part of its start.
        kill(pid, SIGTERM);
        if (wait4(pid, &status, 0, &usage) < 0 || presented < 0) return false;
        seconds = double(presented - start) / 1e9;
        peakKb = usage.ru_maxrss;
        return true;
    }
    if (wait4(pid, &status, 0, &usage) < 0) return false;
    seconds = double(MonotonicNs() - start) / 1e9;
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Startup(benchmark::State& state, Until until, Kept kept, std::vector<std::string> args) {
    std::string pattern = (fs::temp_directory_path() / "glimmerfizz-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path folder = pattern;
    double s = 0;
    long kb = 0;
    // The first start draws the pictures the later ones read.
    bool ok = kept == Kept::Nothing || RunGame(args, folder, until, s, kb);
    long peak = 0;
    for (auto _ : state) {
        if (kept == Kept::Nothing) {
            std::error_code ec;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
                fs::remove_all(entry.path(), ec);
        }
        ok = ok && RunGame(args, folder, until, s, kb);
        if (!ok) break;
        state.SetIterationTime(s);
        peak = std::max(peak, kb);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (!ok) {
        state.SkipWithError("the game did not start cleanly");
        return;
    }
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

std::vector<std::string> Common(std::vector<std::string> extra) {
    std::vector<std::string> a = {"--seed", "1", "--level", "7"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
}

} // namespace

BENCHMARK_CAPTURE(Startup, headless_first_frame, Until::Exit, Kept::Earlier,
                  Common({"--headless", "--frames", "1"}))
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Startup, window_first_presented_frame, Until::FirstPresent, Kept::Earlier,
                  Common({}))
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
// The player's own first start: the splash, with no picture kept and no preference store yet.
BENCHMARK_CAPTURE(Startup, window_first_start_on_the_splash, Until::FirstPresent, Kept::Nothing,
                  std::vector<std::string>{"--seed", "1"})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
