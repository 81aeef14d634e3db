// glimmerfizz-autoplay: plays campaign levels headless with a bot and reports how hard each one
// is (levels.csv and difficulty.svg).

#include "LevelList.hpp"
#include "LevelPlayer.hpp"
#include "ProgressBar.hpp"
#include "Report.hpp"
#include "ReportFiles.hpp"
#include "WorkerPool.hpp"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// Status 2 means the command line was refused before any play; 1 means that a level, the report or
// a worker failed.
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_FAILED = 1;
constexpr int MAX_PLAYS = 100000;
constexpr int MAX_JOBS = 64;

void PrintUsage(std::ostream& out) {
    out << "usage: glimmerfizz-autoplay [--levels LIST] [--plays N] [--player NAME] [--jobs N]\n"
           "                            [--seed S] [--out DIR] [--assets DIR]\n"
           "  --levels LIST  levels to play: ranges and lists, e.g. 1-720 or 1-10,30 (1-720)\n"
           "  --plays N      plays per level (20)\n"
           "  --player NAME  greedy, random or hint (greedy)\n"
           "  --jobs N       worker processes (the machine's cores, at most 8)\n"
           "  --seed S       seed of the run; the same seed gives the same report (1)\n"
           "  --out DIR      write levels.csv and difficulty.svg there (else the CSV goes to "
           "standard output)\n"
           "  --assets DIR   folder holding Maps/ (GLIMMERFIZZ_ASSETS, else the repository's)\n";
}

// The report's unfinished file, removed when the run is interrupted (Ctrl-C, a kill): a run
// stopped halfway leaves the last whole report in place and nothing beside it.
char g_unfinished[4096] = {};

// Runs as a signal handler, so it keeps to calls that POSIX allows there and reads the name from a
// plain array. Restoring the default action and raising the signal again makes the process end by
// that signal, which is what a waiting shell expects to see.
void RemoveUnfinishedAndStop(int signalNumber) {
    if (g_unfinished[0] != '\0') unlink(g_unfinished);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Takes the text only if strtoll uses it to the end and the number lies in min..max: with 1..64,
// "8" gives 8 while "8x" and "65" fail. A 19-digit number too big for long long comes back as the
// largest one, which the max test then refuses as long as max is lower. On failure value keeps
// what it had, here the default.
bool ParseInt(const std::string& text, long min, long max, long& value) {
    if (text.empty() || text.size() > 19) return false;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || v < min || v > max) return false;
    value = long(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string levelsText = "1-720", playerName = "greedy", outDir;
    std::string assets = std::getenv("GLIMMERFIZZ_ASSETS") ? std::getenv("GLIMMERFIZZ_ASSETS")
                                                           : std::string(GF_SOURCE_DIR) + "/assets";
    long plays = 20, seed = 1;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1: 0 gives 1
    // job, 4 gives 4 and 16 gives 8.
    long jobs = std::min(8L, long(std::max(1U, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            PrintUsage(std::cout);
            return 0;
        }
        // Past --help every option takes a value, so the arguments are read in pairs. A --help
        // standing where a value belongs is taken as that value.
        if (i + 1 >= argc) {
            std::cerr << "autoplay: " << option << " needs a value\n";
            PrintUsage(std::cerr);
            return EXIT_USAGE;
        }
        const std::string value = argv[++i];
        bool ok = true;
        if (option == "--levels")
            levelsText = value;
        else if (option == "--plays")
            ok = ParseInt(value, 1, MAX_PLAYS, plays);
        else if (option == "--player")
            playerName = value;
        else if (option == "--jobs")
            ok = ParseInt(value, 1, MAX_JOBS, jobs);
        else if (option == "--seed")
            ok = ParseInt(value, 0, (1L << 62), seed);
        // An empty folder would quietly mean the default.
        else if (option == "--out")
            ok = !(outDir = value).empty();
        else if (option == "--assets")
            ok = !(assets = value).empty();
        else
            ok = false;
        if (!ok) {
            std::cerr << "autoplay: bad option " << option << " " << value << '\n';
            PrintUsage(std::cerr);
            return EXIT_USAGE;
        }
    }
    const auto levels = autoplay::LevelList::Parse(levelsText);
    if (!levels) {
        std::cerr << "autoplay: bad level list \"" << levelsText << "\" (levels are 1..720)\n";
        return EXIT_USAGE;
    }
    const auto kind = autoplay::ParsePlayerKind(playerName);
    if (!kind) {
        std::cerr << "autoplay: unknown player \"" << playerName << "\" (greedy, random or hint)\n";
        return EXIT_USAGE;
    }
    // A worker that dies must not take the parent with it through a broken pipe.
    std::signal(SIGPIPE, SIG_IGN);
    // Runs before the level checks and before the workers fork, so each child starts with whatever
    // this sets up in the process.
    autoplay::LevelPlayer::Prepare(assets);

    // Checking all levels before the report is opened means an unreadable one stops the run with
    // no output begun.
    for (int level : *levels) {
        const std::string why = autoplay::LevelPlayer::Unreadable(level);
        if (!why.empty()) {
            std::cerr << "autoplay: " << why << '\n';
            return EXIT_FAILED;
        }
    }

    // The rows are written as their levels finish: a long run holds only the levels in play.
    autoplay::ReportFiles files;
    if (!files.Open(outDir, std::cout, std::cerr)) return EXIT_FAILED;
    const std::string unfinished = files.Unfinished();
    // copy adds no terminator; the array starts as zeros, and the strict size test leaves at least
    // one of them after the name. The handlers go in after the copy, so they cannot meet half a
    // name. With the CSV on standard output the name is empty and the signals keep their default
    // action.
    if (!unfinished.empty() && unfinished.size() < sizeof g_unfinished) {
        unfinished.copy(g_unfinished, unfinished.size());
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signalNumber, RemoveUnfinishedAndStop);
    }
    autoplay::Report report(*levels, int(plays),
                            [&](const autoplay::LevelStats& level) { files.Row(level); });
    const autoplay::PlayPlan plan{*levels, int(plays)};
    // Progress goes to stderr because standard output may be carrying the CSV.
    autoplay::ProgressBar bar(stderr, long(plan.Count()));
    // The callback runs in this process, one result at a time, so the report and the bar need no
    // locking. With several workers the results come in the order they finish, not in plan order.
    const bool complete = autoplay::WorkerPool::Run(plan, int(jobs), uint64_t(seed), *kind,
                                                    [&](const autoplay::PlayResult& r) {
                                                        report.Add(r);
                                                        bar.Step();
                                                    });
    report.Finish();
    bar.Finish();
    const double seconds = bar.Seconds();
    const std::vector<autoplay::LevelStats>& stats = report.Levels();
    // The report is put in place even when a worker died; the message and exit status further down
    // tell of the gap.
    if (!files.Close(stats, std::cerr)) return EXIT_FAILED;
    // Each level weighs the same in the mean.
    double passSum = 0;
    for (const auto& s : stats)
        passSum += s.PassRate();
    // The rate divides the planned plays by the time and the jobs asked for: 1440 plays in 60 s on
    // 8 jobs is 3 per worker. The tests for zero keep both divisions defined.
    std::cerr << "autoplay: " << plan.Count() << " plays of " << stats.size() << " levels by "
              << playerName << " in " << seconds << " s on " << jobs << " workers ("
              << (seconds > 0 ? double(plan.Count()) / seconds / double(jobs) : 0)
              << " plays/s per worker); mean pass rate "
              << (stats.empty() ? 0 : passSum / double(stats.size())) << '\n';
    if (!complete) {
        std::cerr << "autoplay: a worker died; the report lacks some plays\n";
        return EXIT_FAILED;
    }
    return 0;
}
