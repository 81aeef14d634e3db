#pragma once

#include "LevelBoard.hpp"
#include "LevelRandom.hpp"

#include "game/board/BoardModel.hpp"

#include <array>

namespace levelgen {

// Replays the game's level-start fill on a board: each column from its topmost lock upward, colours
// re-drawn against ready lines of three to the left and below, the whole fill redone until the
// move finder sees a swap that makes a line.
class FillSimulator {
public:
    static constexpr int EMPTY = -1;
    static constexpr int LEVEL_COLOURS = 6;
    static constexpr int CLASSIC_COLOURS = 7;

    // colours is LEVEL_COLOURS for campaign levels, CLASSIC_COLOURS for the classic board.
    FillSimulator(const LevelBoard& board, int colours);

    // Fills until a move exists and returns the number of fills used; gives up after
    // maxAttempts fills and then returns maxAttempts + 1.
    int FillsUntilMove(LevelRandom& random, int maxAttempts);
    // One fill of the whole board, throwing away the previous one.
    void Fill(LevelRandom& random);
    // True when some jewel can be swapped onto a neighbouring square to make a line: the game's
    // own move finder (game::BoardModel) asked about the filled board.
    bool HasMove() const;
    // The colour on a square, EMPTY without a jewel.
    int JewelAt(int x, int y) const;

private:
    int DrawColour(int x, int y, LevelRandom& random) const;

    // What the fills ask of the board again and again, read from it once: whether a square has a
    // cell, and each column's first filled row.
    bool HasCell(int x, int y) const {
        return LevelBoard::OnBoard(x, y) &&
               cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }

    int colours;
    std::array<std::array<bool, LevelBoard::ROWS>, LevelBoard::COLUMNS> cells{};
    std::array<int, LevelBoard::COLUMNS> startRows{};
    std::array<std::array<int, LevelBoard::ROWS>, LevelBoard::COLUMNS> jewels{};
    // The board's cells without jewels, as the move finder reads them.
    game::BoardModel cellsModel;
};

} // namespace levelgen
