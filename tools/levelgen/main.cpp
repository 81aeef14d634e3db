// levelgen: writes the campaign's level files and checks a folder of them.

#include "CampaignCurve.hpp"
#include "LevelChecker.hpp"
#include "LevelDesigner.hpp"
#include "LevelTuner.hpp"

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Exit status 1 means the work was tried and failed or the check found problems; 2 means the
// command line was refused before any file was touched.
constexpr int EXIT_PROBLEMS = 1;
constexpr int EXIT_USAGE = 2;

void PrintUsage(std::ostream& out) {
    out << "usage: levelgen --out DIR     write the level files \"1\"..\"720\" and \"classic\" "
           "into DIR\n"
           "       levelgen --check DIR   check those files in DIR; prints \"<file>: <reason>\" "
           "per problem\n"
           "       levelgen --tune DIR --autoplay EXE --table FILE [--plays N] [--rounds N]\n"
           "                [--jobs N] [--levels FIRST-LAST]\n"
           "                              tune the levels' knobs with the autoplayer until their "
           "pass rates\n"
           "                              follow the campaign curve; writes the files into "
           "DIR/Maps and the\n"
           "                              knob table (CampaignTuningTable.cpp) to FILE\n"
           "       levelgen --help        show this text\n";
}

} // namespace

// Takes plain digits only, so signs, spaces and an empty string are refused. Six digits at most
// keep std::stoi within int. value is overwritten even when the range test then fails, so a caller
// must give up on false rather than go on with it.
static bool ParseCount(const std::string& text, int min, int max, int& value) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return value >= min && value <= max;
}

// Needs argc of at least 3, which main has checked, as argv[2] is read at once. Options left out
// keep the defaults of TuneOptions; one given twice takes its last value.
static int Tune(int argc, char** argv) {
    levelgen::TuneOptions options;
    options.workDir = argv[2];
    // Words are taken in pairs, so a trailing name without a value is not looked at here; the
    // parity test after the loop catches it.
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        bool ok = true;
        if (name == "--autoplay") {
            options.autoplay = value;
        } else if (name == "--table") {
            options.table = value;
        } else if (name == "--plays") {
            ok = ParseCount(value, 1, 10000, options.plays);
        } else if (name == "--rounds") {
            ok = ParseCount(value, 1, 100, options.rounds);
        } else if (name == "--jobs") {
            ok = ParseCount(value, 1, 64, options.jobs);
        } else if (name == "--levels") {
            const std::size_t dash = value.find('-');
            // The order of the two calls matters: the first number becomes the lower bound of the
            // second, so "20-5" is refused and "7-7" tunes one level. A single number without a
            // dash is refused too.
            ok = dash != std::string::npos &&
                 ParseCount(value.substr(0, dash), 1, levelgen::CampaignCurve::LEVEL_COUNT,
                            options.firstLevel) &&
                 ParseCount(value.substr(dash + 1), options.firstLevel,
                            levelgen::CampaignCurve::LEVEL_COUNT, options.lastLevel);
        } else {
            ok = false;
        }
        if (!ok) {
            std::cerr << "levelgen: bad option " << name << " " << value << '\n';
            return EXIT_USAGE;
        }
    }
    // The program name, --tune and the directory make 3, and each pair adds 2, so a complete
    // command line has an odd argc.
    if (argc % 2 == 0 || options.autoplay.empty() || options.table.empty()) {
        PrintUsage(std::cerr);
        return EXIT_USAGE;
    }
    levelgen::LevelTuner tuner(options);
    if (!tuner.Run(std::cerr)) {
        return EXIT_PROBLEMS;
    }
    std::cout << "levelgen: tuned levels " << options.firstLevel << "-" << options.lastLevel
              << "; files in " << (options.workDir / "Maps").string() << ", table in "
              << options.table.string() << '\n';
    return 0;
}

int main(int argc, char** argv) {
    const std::string option = argc >= 2 ? argv[1] : "";
    if (option == "--tune" && argc >= 3) {
        return Tune(argc, argv);
    }
    if (argc == 2 && option == "--help") {
        PrintUsage(std::cout);
        return 0;
    }
    // --tune without a directory also ends up here and gets the usage text.
    if (argc != 3 || (option != "--out" && option != "--check") || std::string(argv[2]).empty()) {
        PrintUsage(std::cerr);
        return EXIT_USAGE;
    }
    const std::filesystem::path directory = argv[2];
    const std::size_t fileCount = levelgen::CampaignCurve::FileNames().size();
    if (option == "--out") {
        if (!levelgen::LevelDesigner::WriteAll(directory, std::cerr)) {
            return EXIT_PROBLEMS;
        }
        std::cout << "levelgen: wrote " << fileCount << " level files to " << directory.string()
                  << '\n';
        return 0;
    }
    // The problems themselves go to standard output and the summary to standard error, so the list
    // can be piped on its own.
    const int problems = levelgen::LevelChecker::CheckDirectory(directory, std::cout);
    if (problems > 0) {
        std::cerr << "levelgen: " << problems << " problem" << (problems == 1 ? "" : "s") << " in "
                  << directory.string() << '\n';
        return EXIT_PROBLEMS;
    }
    std::cout << "levelgen: all " << fileCount << " level files in " << directory.string()
              << " are fine\n";
    return 0;
}
