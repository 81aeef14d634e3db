#pragma once

#include "LevelBoard.hpp"
#include "LevelRandom.hpp"

#include "game/board/BoardModel.hpp"

namespace levelgen {

// Replays the game's level-start fill on a board with the game's own fill and move finder
// (game::BoardModel::Fill): each column from its topmost lock upward, colours re-drawn against
// ready lines of three to the left and below, the whole fill redone until a swap makes a line.
class FillSimulator {
public:
    static constexpr int LEVEL_COLOURS = game::LEVEL_COLOURS;
    static constexpr int CLASSIC_COLOURS = game::CLASSIC_COLOURS;

    // colours is LEVEL_COLOURS for campaign levels, CLASSIC_COLOURS for the classic board.
    FillSimulator(const LevelBoard& board, int colours);

    // Fills until a move exists, as the game does, and returns the number of fills used; gives up
    // after maxAttempts fills and then returns maxAttempts + 1.
    int FillsUntilMove(LevelRandom& random, int maxAttempts) const;

private:
    int colours;
    // The squares the fill draws: cells from each column's topmost lock up.
    game::Grid<bool> filled{};
    // The board's cells without jewels, as the move finder reads them.
    game::BoardModel cellsModel;
};

} // namespace levelgen
