#pragma once
// The board's rules on plain data: per square the jewel, its power, the cell's layers and its
// obstacle, and the searches made on them. No component and no engine object: the play
// scene's components take a snapshot of their grids and ask, and the autoplayer and levelgen
// ask the same questions of boards of their own, so all three play by one rule book.

#include "game/board/Board.hpp"

#include <array>
#include <optional>
#include <vector>

namespace game {

struct BoardSquare {
    // The jewel's type (colours 0..6, MULTI_COLOUR, STAR); NO_JEWEL for an empty square.
    int jewel = -1;
    // The jewel's power (a Power value), NO_POWER without one.
    int power = NO_POWER;
    // 0 without a cell, PLAIN_CELL, n >= 2 with n - 1 layers left.
    int cellType = 0;
    // NO_EFFECT, LOCK, ICE or another obstacle.
    int effect = NO_EFFECT;
};

class BoardModel {
public:
    static constexpr int NO_JEWEL = -1;
    static constexpr int MAX_REFUSED_DRAWS = 100;

    // A move as the move finder reports it: the jewel on (x, y) swapped with the one on
    // (partnerX, partnerY).
    struct Move {
        int x = 0, y = 0, partnerX = 0, partnerY = 0;
        bool operator==(const Move&) const = default;
    };

    Grid<BoardSquare> squares{};

    const BoardSquare& At(int x, int y) const { return squares[size_t(x)][size_t(y)]; }
    BoardSquare& At(int x, int y) { return squares[size_t(x)][size_t(y)]; }

    bool HasCell(int x, int y) const { return OnBoard(x, y) && At(x, y).cellType > 0; }
    bool HasJewel(int x, int y) const { return OnBoard(x, y) && At(x, y).jewel != NO_JEWEL; }
    // A cell without an obstacle: its jewel may be swapped, and a jewel may be swapped onto it.
    bool Open(int x, int y) const { return HasCell(x, y) && At(x, y).effect == NO_EFFECT; }
    // The type a jewel there lines up with; NO_JEWEL on an empty square, off the cells and on
    // an obstacle.
    int LineType(int x, int y) const { return Open(x, y) ? At(x, y).jewel : NO_JEWEL; }

    // ---- Line finding. A run walks from (px, py) along (dx, dy), nearest square first, and
    // visits each square that `joins` (bool(int x, int y)) accepts, stopping at the first it
    // refuses and at the moving jewel's own column (along a row) or own row (along a
    // column): the square a jewel leaves in a swap never counts for its new lines. A jewel
    // standing still passes its own square as (jx, jy). Every line search of the game, on the
    // scene's grids or on a model, walks this way.
    template <class Joins, class Visit>
    static void Run(int px, int py, int jx, int jy, int dx, int dy, Joins&& joins, Visit&& visit) {
        for (int x = px + dx, y = py + dy; OnBoard(x, y); x += dx, y += dy) {
            if ((dx != 0 && x == jx) || (dy != 0 && y == jy)) break;
            if (!joins(x, y)) break;
            visit(x, y);
        }
    }
    // How many squares a run of jewels of type t holds on this board.
    int RunLength(int px, int py, int jx, int jy, int dx, int dy, int t) const;

    // ---- Gravity. The row a jewel on (x, y0) falls to: the lowest empty cell below it above
    // the first lock, holes in the board's shape passed over; y0 when there is none. The
    // accessors tell a cell, a lock and an empty square apart (bool(int x, int y)).
    template <class IsCell, class IsLock, class IsEmpty>
    static int LandingRow(int x, int y0, IsCell&& isCell, IsLock&& isLock, IsEmpty&& isEmpty) {
        int row = y0;
        for (int y = y0 - 1; y >= 0; --y) {
            if (!isCell(x, y)) continue;
            if (isLock(x, y)) break;
            if (isEmpty(x, y)) row = y;
        }
        return row;
    }
    int LandingRow(int x, int y0) const {
        return LandingRow(
            x, y0, [&](int cx, int cy) { return HasCell(cx, cy); },
            [&](int cx, int cy) { return At(cx, cy).effect == LOCK; },
            [&](int cx, int cy) { return !HasJewel(cx, cy); });
    }

    // ---- Power areas: the squares a cleared jewel's power reaches from (x, y), its own square
    // left out. BOOM: the 3 x 3 block, column by column; ROW_LIGHTING: the row from the left;
    // COLLUMN_LIGHTING: the column from the bottom; any other power reaches nothing here.
    template <class Visit>
    static void PowerArea(int power, int x, int y, Visit&& visit) {
        if (power == BOOM) {
            for (int i = x - 1; i <= x + 1; ++i)
                for (int j = y - 1; j <= y + 1; ++j)
                    if ((i != x || j != y) && OnBoard(i, j)) visit(i, j);
        } else if (power == ROW_LIGHTING) {
            for (int i = 0; i < BOARD_W; ++i)
                if (i != x) visit(i, y);
        } else if (power == COLLUMN_LIGHTING) {
            for (int j = 0; j < BOARD_H; ++j)
                if (j != y) visit(x, j);
        }
    }

    // ---- The fill. `draw` gives a random colour (int(), 0 up to the mode's colour count).
    // A square's colour is drawn again while it would complete three with the two squares left
    // of it or the two below it (drawn before it); after 101 refused draws it takes colour 0.
    template <class Draw>
    static int DrawColour(const Grid<int>& types, int x, int y, Draw&& draw) {
        auto type = [&](int sx, int sy) { return types[size_t(sx)][size_t(sy)]; };
        for (int rejected = 0;; ++rejected) {
            if (rejected > MAX_REFUSED_DRAWS) return 0;
            const int t = draw();
            if (x >= 2 && type(x - 1, y) == t && type(x - 2, y) == t) continue;
            if (y >= 2 && type(x, y - 1) == t && type(x, y - 2) == t) continue;
            return t;
        }
    }
    // Draws every square that `filled` marks and `types` leaves empty (below 0), column by
    // column from the left, each from the bottom up, so the squares left of and below each one
    // are drawn before it.
    template <class Draw>
    static void DrawFill(Grid<int>& types, const Grid<bool>& filled, Draw&& draw) {
        for (int x = 0; x < BOARD_W; ++x)
            for (int y = 0; y < BOARD_H; ++y)
                if (filled[size_t(x)][size_t(y)] && types[size_t(x)][size_t(y)] < 0)
                    types[size_t(x)][size_t(y)] = DrawColour(types, x, y, draw);
    }

    // The squares a fill draws: every cell from its column's topmost lock up (from row 0 in a
    // column without a lock). The squares under a standing lock stay empty.
    Grid<bool> FillSquares() const;

    // ---- Whole fills. `maxAttempts` bounds the retries: a board on which moves are merely
    // rare gets that many fills, the last one kept; the caller passes 1 for a board on which
    // MovePossible says no move can ever exist, since retrying it would never end.
    struct FillResult {
        // Whether the fill that stands holds a move.
        bool hasMove = false;
        // How many fills were drawn, the one that stands included.
        int attempts = 0;
    };
    // Draws a colour for every square of `filled` that holds no jewel (DrawFill's rule, with
    // no power) and, while the board then holds no move, throws those colours away and draws
    // them again. Jewels that stood before, the star among them, stay where they are.
    template <class Draw>
    FillResult Fill(const Grid<bool>& filled, int maxAttempts, Draw&& draw) {
        Grid<int> fixed;
        for (int x = 0; x < BOARD_W; ++x)
            for (int y = 0; y < BOARD_H; ++y)
                fixed[size_t(x)][size_t(y)] = At(x, y).jewel;
        FillResult result;
        for (;;) {
            Grid<int> types = fixed;
            DrawFill(types, filled, draw);
            for (int x = 0; x < BOARD_W; ++x)
                for (int y = 0; y < BOARD_H; ++y)
                    if (fixed[size_t(x)][size_t(y)] == NO_JEWEL &&
                        types[size_t(x)][size_t(y)] != NO_JEWEL)
                        At(x, y) = {types[size_t(x)][size_t(y)], NO_POWER, At(x, y).cellType,
                                    At(x, y).effect};
            ++result.attempts;
            result.hasMove = FindMove().has_value();
            if (result.hasMove || result.attempts >= maxAttempts) return result;
            for (int x = 0; x < BOARD_W; ++x)
                for (int y = 0; y < BOARD_H; ++y)
                    if (fixed[size_t(x)][size_t(y)] == NO_JEWEL) At(x, y).jewel = NO_JEWEL;
        }
    }
    // The reshuffle of a dead board: every jewel but the star leaves, and the fill squares
    // (FillSquares) are filled again as Fill fills them.
    template <class Draw>
    FillResult Reshuffle(int maxAttempts, Draw&& draw) {
        for (auto& column : squares)
            for (BoardSquare& square : column)
                if (square.jewel != STAR) {
                    square.jewel = NO_JEWEL;
                    square.power = NO_POWER;
                }
        return Fill(FillSquares(), maxAttempts, draw);
    }
    // Whether three jewels of one type stand in a row or a column, as a jewel's landing check
    // would find them.
    bool HasLine() const;

    // ---- The move finder. Jewels are tried column by column from the left, bottom to top;
    // each one's squares above, below, right and left.
    // Whether a jewel of type t from (jx, jy) stands in a line of three or more on (px, py).
    // The square it leaves never counts for its new lines.
    bool MakesLine(int px, int py, int jx, int jy, int t) const;
    // The squares such a jewel lines up with on (px, py), (px, py) left out: its row, left to
    // right, when the row holds three or more, then its column, top to bottom, likewise; empty
    // when it stands in no line. Any type lines up with its own kind only: multi-colour jewels
    // with multi-colour jewels, and the star, alone on the board, with nothing.
    std::vector<std::array<int, 2>> LineMembers(int px, int py, int jx, int jy, int t) const;
    // The first open square beside (x, y) onto which a jewel of type t from (jx, jy) makes a
    // line, or that holds a multi-colour jewel (unless t is the star). The first such square
    // decides even when it is empty: then there is no move and the result is empty.
    std::optional<Move> PartnerOf(int x, int y, int jx, int jy, int t) const;
    // The first move of the board, or none on a dead board.
    std::optional<Move> FindMove() const;
    // Whether any colouring of the squares that get a jewel could hold a move: three open
    // squares with jewels in a line, one of them beside a fourth open square with a jewel.
    static bool MovePossible(const Grid<bool>& filled, const Grid<bool>& open);
};

} // namespace game
