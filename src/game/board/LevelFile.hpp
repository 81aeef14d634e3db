#pragma once
// Parsing of a level file: tab- and line-separated integer tokens, the first 63 the cell codes
// from the top row down, and on boss levels three trailing tokens (power, time, boss number).
// The one reader of level files: the game, the autoplayer and levelgen's check all read with it.

#include "game/board/Board.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LevelFile {
    // A boss needs at least one hit and at most what a level's 270 s can land.
    static constexpr int BOSS_POWER_MIN = 1;
    static constexpr int BOSS_POWER_MAX = 100000;
    // Boss numbers pick the boss's look; anything else is damage.
    static constexpr int BOSS_NUMBER_MIN = 1;
    static constexpr int BOSS_NUMBER_MAX = 100000;
    // A level file is a few hundred bytes; more is not a level file.
    static constexpr size_t MAX_BYTES = 64 * 1024;

    Grid<int> map{};
    std::optional<int> levelNumber; // set when the name is a whole number
    bool bossBranch = false;        // the level number is divisible by 3
    int bossPower = 0;
    int bossNumber = 0;
    int bossTime = 0;
    std::string rawPower, rawTime; // the boss tokens as written
    std::string error;             // non-empty: the file was refused, and why

    // Reads the text of the level called `name` ("1".."720" or "classic"). Blank tokens at the
    // end (a final line feed, trailing blank lines or tabs) are not tokens.
    static LevelFile Parse(std::string_view name, std::string_view text);
    // Cuts at every tab and line feed; two separators in a row give an empty token.
    static std::vector<std::string_view> Tokens(std::string_view text);
    // A decimal integer with optional white space around it.
    static std::optional<int> ParseInt(std::string_view token);
    static bool IsBossNumber(int number) {
        return number >= BOSS_NUMBER_MIN && number <= BOSS_NUMBER_MAX;
    }
};

} // namespace game
