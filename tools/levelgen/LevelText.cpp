/*
 * Converts a code grid to a board and a board to level-file text; both index row 0 at the bottom,
 * while the text starts with the top row.
 */
#include "LevelText.hpp"

#include <cstddef>

namespace levelgen {

LevelBoard LevelText::BoardFromMap(const game::Grid<int>& map) {
    LevelBoard board;
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            board.SetCode(x, y, map[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]);
        }
    }
    return board;
}

std::string LevelText::Format(const LevelBoard& board, const std::optional<BossData>& boss) {
    std::string text;
    for (int y = LevelBoard::TOP_ROW; y >= 0; --y) {
        for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
            if (x > 0) {
                text += '\t';
            }
            text += std::to_string(board.Code(x, y));
        }
        text += '\n';
    }
    // Without boss data the text ends at the line feed after row 0.
    if (boss) {
        text += std::to_string(boss->power) + '\t' + std::to_string(boss->time) + '\t' +
                std::to_string(boss->number);
    }
    return text;
}

} // namespace levelgen
