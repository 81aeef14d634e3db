#pragma once

#include "LevelBoard.hpp"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace levelgen {

// Validates level files: read by the game's own reader (a file it refuses fails with its reason),
// then a board the game can build, fill and finish. Every problem is one short reason.
class LevelChecker {
public:
    static constexpr int FILL_SEEDS = 50;
    static constexpr int MAX_FILLS = 5;

    // Every problem of one file's text; empty when the file is fine. name is the file name
    // ("1".."720" or "classic"), which decides the boss rules. A file the game cannot read gives
    // the game reader's one reason and nothing else.
    static std::vector<std::string> CheckText(const std::string& name, const std::string& text);
    // The problems of a board alone: codes, shape, obstacles and the level-start fill.
    static std::vector<std::string> CheckBoard(const LevelBoard& board, bool classic);
    // Checks "1".."720" and "classic" in directory and writes one "<file>: <reason>" line per
    // problem to out; returns the number of problems.
    static int CheckDirectory(const std::filesystem::path& directory, std::ostream& out);

private:
    static void CheckFill(const LevelBoard& board, bool classic,
                          std::vector<std::string>& problems);
};

} // namespace levelgen
