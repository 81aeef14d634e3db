// levelgen: writes the campaign's level files and checks a folder of them.

#include "CampaignCurve.hpp"
#include "LevelChecker.hpp"
#include "LevelDesigner.hpp"

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr int EXIT_PROBLEMS = 1;
constexpr int EXIT_USAGE = 2;

void PrintUsage(std::ostream& out) {
    out << "usage: levelgen --out DIR     write the level files \"1\"..\"720\" and \"classic\" "
           "into DIR\n"
           "       levelgen --check DIR   check those files in DIR; prints \"<file>: <reason>\" "
           "per problem\n"
           "       levelgen --help        show this text\n";
}

} // namespace

int main(int argc, char** argv) {
    const std::string option = argc >= 2 ? argv[1] : "";
    if (argc == 2 && option == "--help") {
        PrintUsage(std::cout);
        return 0;
    }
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
