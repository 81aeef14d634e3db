#pragma once

#include "game/board/Board.hpp"

#include <array>

namespace levelgen {

// The 7 × 9 grid of cell codes of one level, indexed [x, y] with row 0 at the bottom, and the
// questions the generator and the checker ask about its shape and obstacles.
class LevelBoard {
public:
    static constexpr int COLUMNS = 7;
    static constexpr int ROWS = 9;
    static constexpr int TOP_ROW = ROWS - 1;
    static constexpr int LOCK = game::LOCK;
    static constexpr int ICE = game::ICE;

    // A board without any cell (every code 0).
    LevelBoard() = default;

    // True for a square on the 7 × 9 board.
    static bool OnBoard(int x, int y);
    // True for the codes the game builds a drawable cell from: 0, 1..9, and type * 10 + effect
    // with type 1..9 and effect 4 (lock) or 5 (ice).
    static bool IsValidCode(int code);
    // The code for a cell of the given type (1..9) and effect (0, LOCK or ICE).
    static int MakeCode(int type, int effect);

    int Code(int x, int y) const;
    void SetCode(int x, int y, int code);

    // A square holds a cell when its code is 1 or more; false off the board.
    bool HasCell(int x, int y) const;
    // Layers: 1 plain, n >= 2 needs n - 1 clears on it; 0 without a cell.
    int Type(int x, int y) const;
    // 0 none, LOCK, ICE (or another overlay digit); 0 without a cell.
    int Effect(int x, int y) const;
    bool IsLayered(int x, int y) const { return Type(x, y) >= 2; }

    int CellCount() const;
    int LayeredCount() const;
    int EffectCount(int effect) const;
    // The lowest row of column x that has a cell, or -1 for an empty column.
    int LowestCellRow(int x) const;
    // The row of the column's topmost lock, 0 without a lock: the fill starts there.
    int TopLockRow(int x) const;
    // True for a cell that gets a jewel when the level starts (not below a standing lock).
    bool StartsFilled(int x, int y) const;
    // True when an orthogonal neighbour without an effect holds a jewel from the start, so a
    // clear there can break the effect on (x, y).
    bool HasClearableNeighbour(int x, int y) const;
    // Number of 4-connected parts the cells form (0 without cells).
    int PartCount() const;
    bool HasTopRowCell() const;
    // True when (x, y) lies in a row or column run of at least three cells, so a jewel on it can
    // be part of a line.
    bool InLineRun(int x, int y) const;
    // The same board mirrored left to right.
    LevelBoard Mirrored() const;

private:
    std::array<std::array<int, ROWS>, COLUMNS> codes{};
};

} // namespace levelgen
