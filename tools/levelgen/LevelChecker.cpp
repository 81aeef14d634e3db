/*
 * Collects every rule a level breaks as readable text, so one pass can report several problems at
 * once. The directory check reads each campaign file and hands its raw text to the text check,
 * which looks at tokens, line layout and boss data before it builds a board. The board check then
 * tests codes, shape and obstacles, and ends with simulated level-start fills. Each stage appends
 * to a list of problems, and a stage returns early only where later tests would lack usable input.
 * No state is kept between calls.
 */
#include "LevelChecker.hpp"

#include "CampaignCurve.hpp"
#include "FillSimulator.hpp"
#include "LevelFile.hpp"
#include "LevelRandom.hpp"

#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>

namespace levelgen {

namespace {

// Each fill run seeds its own generator with this base plus 1 to 50, so no clock or shared
// generator affects the verdict on a board.
constexpr std::uint64_t FILL_SEED_BASE = 0x636865636b66696cULL;

// Squares count from 0 with row 0 at the bottom, so (0, 8) is the left end of the top row. The
// token and line numbers in other messages count from 1.
std::string Square(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Text after the last line feed always becomes an entry, even when empty: "a\nb\n" gives "a", "b"
// and "". CheckLayout relies on that empty entry to recognise a final line feed.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    lines.push_back(current);
    return lines;
}

// Only tabs separate fields, so seven codes need six tabs, and an empty line still counts as one
// field.
std::size_t FieldCount(const std::string& line) {
    std::size_t count = 1;
    for (const char c : line) {
        count += c == '\t' ? 1 : 0;
    }
    return count;
}

} // namespace

std::vector<std::string> LevelChecker::CheckText(const std::string& name, const std::string& text) {
    std::vector<std::string> problems;
    const int levelNumber = CampaignCurve::LevelNumber(name);
    const bool boss = CampaignCurve::IsBossLevel(levelNumber);
    const bool classic = name == "classic";

    const std::vector<std::string> tokens = LevelFile::Tokenize(text);
    // Everything below indexes the first 63 tokens, so a shorter list has to stop here.
    if (tokens.size() < static_cast<std::size_t>(LevelFile::GRID_TOKENS)) {
        problems.push_back("only " + std::to_string(tokens.size()) +
                           " tokens; a level needs 63 cell codes");
        return problems;
    }
    // The loop goes on after a bad token so that each one is reported. Layout and boss checks
    // still run, because they don't need the grid codes as numbers.
    bool allIntegers = true;
    for (std::size_t k = 0; k < static_cast<std::size_t>(LevelFile::GRID_TOKENS); ++k) {
        if (!LevelFile::ParseToken(tokens[k])) {
            problems.push_back("token " + std::to_string(k + 1) + " (\"" + tokens[k] +
                               "\") is not an integer");
            allIntegers = false;
        }
    }
    if (text.find('\r') != std::string::npos) {
        problems.push_back("carriage return in the file; lines end with a bare line feed");
    }
    CheckLayout(text, boss, problems);
    if (boss) {
        CheckBossTokens(tokens, problems);
    }
    if (!allIntegers) {
        return problems;
    }
    const std::vector<std::string> boardProblems =
        CheckBoard(LevelFile::BoardFromTokens(tokens), classic);
    problems.insert(problems.end(), boardProblems.begin(), boardProblems.end());
    return problems;
}

// LevelDesigner accepts a board only when this list is empty, so a rule added here also rejects
// generated candidates.
std::vector<std::string> LevelChecker::CheckBoard(const LevelBoard& board, bool classic) {
    std::vector<std::string> problems;
    // Turns false only for codes outside the valid set. Codes 14 and 15 are valid but unwinnable,
    // so they are reported while the fill test still runs.
    bool codesValid = true;
    for (int y = LevelBoard::TOP_ROW; y >= 0; --y) {
        for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
            const int code = board.Code(x, y);
            if (!LevelBoard::IsValidCode(code)) {
                problems.push_back("invalid cell code " + std::to_string(code) + " at " +
                                   Square(x, y));
                codesValid = false;
            } else if (code > 10 && code / 10 == 1) {
                // The board counts every code above 1 as a cell to clear, but a plain cell never
                // loses a layer, so the count never reaches 0 and the star never comes.
                problems.push_back("code " + std::to_string(code) + " at " + Square(x, y) +
                                   " is a plain cell with an obstacle; it can never be counted "
                                   "off, so the level could never be won");
            }
        }
    }
    const int parts = board.PartCount();
    // Without cells, the tests for the top row, layers and fill would only repeat the same cause.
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
    // The effect counts are needed besides the layered count: a code such as 14 has type 1, so it
    // is not layered, yet it carries a lock.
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
            // The neighbour must itself be free of effects, so two locks side by side don't count
            // as a way to break each other.
            if (effect != 0 && !board.HasClearableNeighbour(x, y)) {
                // Invalid codes don't end the check early, so an effect digit other than lock or
                // ice can reach this point and needs a general name.
                const std::string what = effect == LevelBoard::LOCK  ? "lock"
                                         : effect == LevelBoard::ICE ? "ice"
                                                                     : "obstacle";
                problems.push_back(what + " at " + Square(x, y) +
                                   " has no neighbour that can be cleared (a filled cell "
                                   "without an effect), so nothing can break it");
            }
        }
    }
    // The simulator gets only codes the game can build. Other problems, such as separate parts,
    // don't hold the fill test back.
    if (codesValid) {
        CheckFill(board, classic, problems);
    }
    return problems;
}

// A missing directory counts as one problem, so a result of 0 means that every expected file was
// found, read and passed. The error_code overloads make failed lookups answer false instead of
// throwing.
int LevelChecker::CheckDirectory(const std::filesystem::path& directory, std::ostream& out) {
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
        // Binary mode keeps carriage returns on platforms that translate line ends, so CheckText
        // can see them.
        std::ifstream file(path, std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        // Tests the input stream, not content: inserting an empty file sets the fail bit on
        // content alone, so an empty file still goes on to CheckText.
        if (!file) {
            out << name << ": cannot be read\n";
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

void LevelChecker::CheckLayout(const std::string& text, bool boss,
                               std::vector<std::string>& problems) {
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() < static_cast<std::size_t>(LevelBoard::ROWS)) {
        problems.push_back("the grid needs 9 lines; the file has " + std::to_string(lines.size()));
        return;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(LevelBoard::ROWS); ++i) {
        const std::size_t fields = FieldCount(lines[i]);
        if (fields != static_cast<std::size_t>(LevelBoard::COLUMNS)) {
            problems.push_back("line " + std::to_string(i + 1) + " holds " +
                               std::to_string(fields) + " codes; each grid line holds 7");
        }
    }
    // Nine lines that each end in a line feed split into ten entries, the last one empty, as an
    // ordinary level needs. On a boss level the tenth entry holds the boss data, three fields with
    // two tabs between them.
    const std::size_t expectedLines = static_cast<std::size_t>(LevelBoard::ROWS) + 1;
    if (boss) {
        // An empty last token is reported with the boss tokens.
        if (!text.empty() && text.back() != '\t' && text.back() != '\n' &&
            (lines.size() != expectedLines || FieldCount(lines.back()) != 3)) {
            problems.emplace_back("a boss level ends with exactly one line "
                                  "\"power<TAB>time<TAB>boss number\" after the grid");
        }
    } else if (lines.size() != expectedLines || !lines.back().empty()) {
        problems.emplace_back("an ordinary level ends with a single line feed after its 9th line");
    }
}

void LevelChecker::CheckBossTokens(const std::vector<std::string>& tokens,
                                   std::vector<std::string>& problems) {
    const std::size_t bossTokens = 3;
    if (tokens.size() < static_cast<std::size_t>(LevelFile::GRID_TOKENS) + bossTokens) {
        problems.emplace_back("a boss level needs boss power, time and boss number after the 63 "
                              "cell codes");
        return;
    }
    // An empty last token would shift the picks below by one: after 20, 90, 3 and an empty token,
    // the power would be read as 90.
    if (tokens.back().empty()) {
        problems.emplace_back("the file ends with a separator; on a boss level the last token "
                              "must be the boss number");
        return;
    }
    // The boss values are taken from the end of the list. ParseToken gives an empty optional for a
    // non-integer, so each test below checks that before it reads the value.
    const std::size_t n = tokens.size();
    const std::optional<int> power = LevelFile::ParseToken(tokens[n - 3]);
    const std::optional<int> time = LevelFile::ParseToken(tokens[n - 2]);
    const std::optional<int> number = LevelFile::ParseToken(tokens[n - 1]);
    if (!power || *power < 1) {
        problems.push_back("boss power \"" + tokens[n - 3] + "\" is not a positive integer");
    }
    if (!time || *time < 1) {
        problems.push_back("boss time \"" + tokens[n - 2] + "\" is not a positive integer");
    }
    if (!number || *number < 1 || *number > CampaignCurve::BOSS_KINDS) {
        problems.push_back("boss number \"" + tokens[n - 1] + "\" is not one of 1..5");
    }
}

void LevelChecker::CheckFill(const LevelBoard& board, bool classic,
                             std::vector<std::string>& problems) {
    FillSimulator simulator(board, classic ? FillSimulator::CLASSIC_COLOURS
                                           : FillSimulator::LEVEL_COLOURS);
    int failedSeeds = 0;
    int firstFailed = 0;
    for (int seed = 1; seed <= FILL_SEEDS; ++seed) {
        LevelRandom random(FILL_SEED_BASE + static_cast<std::uint64_t>(seed));
        // A result above MAX_FILLS means no move turned up in time; a move on the fifth fill still
        // passes.
        if (simulator.FillsUntilMove(random, MAX_FILLS) > MAX_FILLS) {
            firstFailed = failedSeeds == 0 ? seed : firstFailed;
            ++failedSeeds;
        }
    }
    // All failed seeds share one message: failures at seeds 7 and 12 read as 2 of 50, first seed
    // 7. Adding that seed to FILL_SEED_BASE replays the failing run.
    if (failedSeeds > 0) {
        problems.push_back("the level-start fill found no move within " +
                           std::to_string(MAX_FILLS) + " attempts for " +
                           std::to_string(failedSeeds) + " of " + std::to_string(FILL_SEEDS) +
                           " seeds (first: seed " + std::to_string(firstFailed) + ")");
    }
}

} // namespace levelgen
