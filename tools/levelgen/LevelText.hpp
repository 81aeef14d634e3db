#pragma once

#include "LevelBoard.hpp"

#include "game/board/Board.hpp"

#include <optional>
#include <string>

namespace levelgen {

// The three values a boss level carries after its grid, in file order.
struct BossData {
    int power = 0;
    int time = 0;
    int number = 0;
};

// The text form of a level file. Reading one is the game's reader (game/board/LevelFile.hpp);
// this side writes them and turns the code grid the reader gives into a board.
class LevelText {
public:
    // The board of a code grid indexed [x][y], row 0 at the bottom, as the game's reader gives it.
    static LevelBoard BoardFromMap(const game::Grid<int>& map);
    // Nine lines of seven tab-separated codes, each ending in a line feed; a boss level adds the
    // line "power<TAB>time<TAB>number" with nothing after it, so its last token is the number.
    static std::string Format(const LevelBoard& board, const std::optional<BossData>& boss);
};

} // namespace levelgen
