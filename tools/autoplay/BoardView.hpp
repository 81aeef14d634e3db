#pragma once
// A still board as the bot reads it: per square the jewel, its power, the cell's layers and
// obstacle; and what each legal swap would clear at once.

#include "game/board/Board.hpp"
#include "game/board/BoardModel.hpp"

#include <vector>

namespace autoplay {

// Per square the jewel (-1 for none), its power, the cell's layers (0 without a cell) and its
// obstacle: the board model's square.
using Square = game::BoardSquare;

struct Swap {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// What a swap clears in its own step, before any cascade.
struct SwapOutcome {
    Swap swap;
    int layeredCleared = 0;
    int jewelsCleared = 0;
    // Row the star stands on after the swap and the fall below it; -1 without a star.
    int starRow = -1;
};

class BoardView {
public:
    game::Grid<Square> squares{};

    // The play scene's grids as they stand.
    static BoardView FromGame();

    const Square& At(int x, int y) const { return squares[size_t(x)][size_t(y)]; }
    Square& At(int x, int y) { return squares[size_t(x)][size_t(y)]; }

    // Every swap of two orthogonal neighbours that the game accepts, with what it clears.
    // Both squares must hold a jewel on a cell without an obstacle.
    std::vector<SwapOutcome> LegalSwaps() const;

private:
    // The squares a jewel of type t would line up with on (x, y), itself included, when the
    // board is `after`; empty when neither the row nor the column reaches three.
    static std::vector<int> LineOn(const game::Grid<Square>& after, int x, int y, int t);
    SwapOutcome Evaluate(const Swap& s, const game::Grid<Square>& after,
                         const std::vector<int>& cleared) const;
};

} // namespace autoplay
