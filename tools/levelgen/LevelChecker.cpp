/*
 * Judges level boards in three nested passes. The directory pass loads each expected campaign
 * file, the text pass has the game's reader turn the content into a board, and the board pass
 * tests codes, shape, obstacles and the level-start fill. Findings travel back up as plain
 * strings, so an empty list means the level passed. No state is kept between calls, and the board
 * pass also works alone on a board that never was a file, which is how LevelDesigner accepts or
 * rejects its candidates.
 */
#include "LevelChecker.hpp"

#include "CampaignCurve.hpp"
#include "FillSimulator.hpp"
#include "LevelRandom.hpp"
#include "LevelText.hpp"

#include "game/board/LevelFile.hpp"

#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>

namespace levelgen {

namespace {

// Added to the seed numbers 1 to FILL_SEEDS, so every run tests a board with the same random
// sequences and gives the same verdict.
constexpr std::uint64_t FILL_SEED_BASE = 0x636865636b66696cULL;

std::string Square(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

} // namespace

std::vector<std::string> LevelChecker::CheckText(const std::string& name, const std::string& text) {
    // The game's own reader decides what the file says, so the check refuses exactly the files
    // the game refuses, with the game's reason; what is left to check is the board it reads.
    const game::LevelFile file = game::LevelFile::Parse(name, text);
    // A refused file stops here, because its map cannot be relied on for the board checks.
    if (!file.error.empty()) {
        return {file.error};
    }
    return CheckBoard(LevelText::BoardFromMap(file.map), name == "classic");
}

// LevelDesigner keeps a board only when this list comes back empty, so a stricter rule here also
// changes which candidates the generator accepts.
std::vector<std::string> LevelChecker::CheckBoard(const LevelBoard& board, bool classic) {
    std::vector<std::string> problems;
    // Cleared only by a code the game cannot build. Code 14, a plain cell under a lock, is
    // reported below as well but leaves this true, so the fill is still tested.
    bool codesValid = true;
    for (int y = LevelBoard::TOP_ROW; y >= 0; --y) {
        for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
            const int code = board.Code(x, y);
            if (!LevelBoard::IsValidCode(code)) {
                problems.push_back("invalid cell code " + std::to_string(code) + " at " +
                                   Square(x, y));
                codesValid = false;
            } else if (game::CellEffectOfCode(code) != game::NO_EFFECT &&
                       game::CellTypeOfCode(code) == game::PLAIN_CELL) {
                // The board counts every code above 1 as a cell to clear, but a plain cell never
                // loses a layer, so the count never reaches 0 and the star never comes.
                problems.push_back("code " + std::to_string(code) + " at " + Square(x, y) +
                                   " is a plain cell with an obstacle; it can never be counted "
                                   "off, so the level could never be won");
            }
        }
    }
    const int parts = board.PartCount();
    // Without cells the remaining checks would only restate this one fault, so the list ends here.
    if (parts == 0) {
        problems.emplace_back("the board has no cells");
        return problems;
    }
    if (parts > 1) {
        problems.push_back("the board is not one connected shape (" + std::to_string(parts) +
                           " separate parts)");
    }
    if (!board.HasTopRowCell()) {
        problems.emplace_back("no cell in the top row (y = 8)");
    }
    // The layer rule flips with the flag: the classic board needs all 63 cells and no layers, any
    // other board needs at least one layered cell.
    if (classic) {
        if (board.CellCount() != LevelBoard::COLUMNS * LevelBoard::ROWS ||
            board.LayeredCount() != 0 || board.EffectCount(LevelBoard::LOCK) != 0 ||
            board.EffectCount(LevelBoard::ICE) != 0) {
            problems.emplace_back("the classic board must be the full 7 x 9 board of plain cells");
        }
    } else if (board.LayeredCount() == 0) {
        problems.emplace_back("no layered cell (a code of type 2 or more); the level would have "
                              "nothing to clear");
    }
    for (int y = LevelBoard::TOP_ROW; y >= 0; --y) {
        for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
            if (!board.HasCell(x, y)) {
                continue;
            }
            if (!board.InLineRun(x, y)) {
                problems.push_back("cell at " + Square(x, y) +
                                   " lies in no row or column run of three cells, so it can "
                                   "never join a line");
            }
            const int effect = board.Effect(x, y);
            // Two iced cells that have only each other as neighbours are both reported, since
            // neither can be cleared to free the other.
            if (effect != game::NO_EFFECT && !board.HasClearableNeighbour(x, y)) {
                const std::string what = effect == LevelBoard::LOCK  ? "lock"
                                         : effect == LevelBoard::ICE ? "ice"
                                                                     : "obstacle";
                problems.push_back(what + " at " + Square(x, y) +
                                   " has no neighbour that can be cleared (a filled cell "
                                   "without an effect), so nothing can break it");
            }
        }
    }
    // The fill is simulated only on codes the game can build; otherwise its result would say
    // nothing about the real level.
    if (codesValid) {
        CheckFill(board, classic, problems);
    }
    return problems;
}

int LevelChecker::CheckDirectory(const std::filesystem::path& directory, std::ostream& out) {
    // Passing an error code keeps the filesystem queries from throwing; a failed query returns
    // false and is reported like a missing path.
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
        out << directory.string() << ": not a directory\n";
        return 1;
    }
    int problemCount = 0;
    for (const std::string& name : CampaignCurve::FileNames()) {
        const std::filesystem::path path = directory / name;
        if (!std::filesystem::is_regular_file(path, error)) {
            out << name << ": missing\n";
            ++problemCount;
            continue;
        }
        // Binary mode keeps line endings untouched, so the size compared below is the size on
        // disk.
        std::ifstream file(path, std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        // A failed open shows on the file stream. An empty file sets the failure only on the
        // string stream, so it still reaches CheckText as empty text.
        if (!file) {
            out << name << ": cannot be read\n";
            ++problemCount;
            continue;
        }
        // The game loads no level file past this size.
        if (content.str().size() > game::LevelFile::MAX_BYTES) {
            out << name << ": larger than " << game::LevelFile::MAX_BYTES
                << " bytes; the game reads a level file of at most 64 KiB\n";
            ++problemCount;
            continue;
        }
        for (const std::string& problem : CheckText(name, content.str())) {
            out << name << ": " << problem << '\n';
            ++problemCount;
        }
    }
    return problemCount;
}

void LevelChecker::CheckFill(const LevelBoard& board, bool classic,
                             std::vector<std::string>& problems) {
    FillSimulator simulator(board, classic ? FillSimulator::CLASSIC_COLOURS
                                           : FillSimulator::LEVEL_COLOURS);
    int failedSeeds = 0;
    int firstFailed = 0;
    for (int seed = 1; seed <= FILL_SEEDS; ++seed) {
        LevelRandom random(FILL_SEED_BASE + static_cast<std::uint64_t>(seed));
        // The random source is new for each seed, so a reported seed can be replayed alone. A
        // result of 5 passes, 6 means no move came within the limit.
        if (simulator.FillsUntilMove(random, MAX_FILLS) > MAX_FILLS) {
            firstFailed = failedSeeds == 0 ? seed : firstFailed;
            ++failedSeeds;
        }
    }
    // All failing seeds share one problem line, so a bad board adds one to the count, not up to
    // 50.
    if (failedSeeds > 0) {
        problems.push_back("the level-start fill found no move within " +
                           std::to_string(MAX_FILLS) + " attempts for " +
                           std::to_string(failedSeeds) + " of " + std::to_string(FILL_SEEDS) +
                           " seeds (first: seed " + std::to_string(firstFailed) + ")");
    }
}

} // namespace levelgen
