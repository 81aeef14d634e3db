#pragma once

#include "LevelBoard.hpp"

#include <optional>
#include <string>
#include <vector>

namespace levelgen {

// The three values a boss level carries after its grid, in file order.
struct BossData {
    int power = 0;
    int time = 0;
    int number = 0;
};

// The text form of a level file as the game's reader sees it: tokens cut at every tab and line
// feed, the first 63 being the cell codes from the top row down, boss data last.
class LevelFile {
public:
    static constexpr int GRID_TOKENS = LevelBoard::COLUMNS * LevelBoard::ROWS;

    // Cuts text at every tab and line feed; two separators in a row give an empty token, and a
    // separator at the end gives an empty last token.
    static std::vector<std::string> Tokenize(const std::string& text);
    // Reads one token as a decimal integer, allowing spaces and carriage returns around the
    // digits; nullopt for anything else (an empty token included).
    static std::optional<int> ParseToken(const std::string& token);
    // Puts token k of the grid (counting from 0) at x = k mod 7, y = 8 - k div 7. The tokens must
    // hold at least 63 integers; check them with ParseToken first.
    static LevelBoard BoardFromTokens(const std::vector<std::string>& tokens);
    // Nine lines of seven tab-separated codes, each ending in a line feed; a boss level adds the
    // line "power<TAB>time<TAB>number" with nothing after it, so its last token is the number.
    static std::string Format(const LevelBoard& board, const std::optional<BossData>& boss);
};

} // namespace levelgen
