/*
 * Holds a level as a grid of integer codes and answers questions about its shape, its locks and
 * ice, and the squares filled at the start. A code of 0 is an empty square, a single digit is a
 * bare cell of that type, and two digits are type, then effect. Columns run along x, and rows
 * along y from the bottom up. Code and SetCode demand a square on the board, while HasCell answers
 * false outside it; the neighbour and run searches rely on that to step past the edge.
 */
#include "LevelBoard.hpp"

#include <cassert>
#include <cstddef>

namespace levelgen {

bool LevelBoard::OnBoard(int x, int y) {
    return x >= 0 && x < COLUMNS && y >= 0 && y < ROWS;
}

bool LevelBoard::IsValidCode(int code) {
    // Types past 4 would show an obstacle's picture as their base: the game's cell pictures
    // share one array between bases (type - 1) and overlays (effect 4 lock, 5 ice).
    if (code >= 0 && code <= 4) {
        return true;
    }
    // 10, 20, ... would give a cell without a sprite or an overlay digit 0.
    const int type = code / 10;
    const int effect = code % 10;
    // The first test turns away 5 to 10 and negative codes. Of the rest, 30 fails for its effect
    // digit and 54 for its type.
    return code > 10 && type <= 4 && (effect == LOCK || effect == ICE);
}

// Allows types up to 9, while IsValidCode stops at 4, so a code made here can still be refused
// there.
int LevelBoard::MakeCode(int type, int effect) {
    assert(type >= 1 && type <= 9 && "MakeCode: a cell type is 1..9");
    assert((effect == game::NO_EFFECT || effect == LOCK || effect == ICE) &&
           "MakeCode: effect is 0, LOCK or ICE");
    return effect == game::NO_EFFECT ? type : type * 10 + effect;
}

int LevelBoard::Code(int x, int y) const {
    assert(OnBoard(x, y) && "LevelBoard::Code: square off the board; test OnBoard first");
    return codes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// Stores the code as given, without asking IsValidCode.
void LevelBoard::SetCode(int x, int y, int code) {
    assert(OnBoard(x, y) && "LevelBoard::SetCode: square off the board");
    codes[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = code;
}

bool LevelBoard::HasCell(int x, int y) const {
    return OnBoard(x, y) && Code(x, y) > 0;
}

// The game splits a code the same way: below 11 the code is the type, otherwise tens and units.
int LevelBoard::Type(int x, int y) const {
    if (!HasCell(x, y)) {
        return 0;
    }
    return game::CellTypeOfCode(Code(x, y));
}

int LevelBoard::Effect(int x, int y) const {
    if (!HasCell(x, y)) {
        return 0;
    }
    return game::CellEffectOfCode(Code(x, y));
}

int LevelBoard::CellCount() const {
    int count = 0;
    for (int x = 0; x < COLUMNS; ++x) {
        for (int y = 0; y < ROWS; ++y) {
            count += HasCell(x, y) ? 1 : 0;
        }
    }
    return count;
}

int LevelBoard::LayeredCount() const {
    int count = 0;
    for (int x = 0; x < COLUMNS; ++x) {
        for (int y = 0; y < ROWS; ++y) {
            count += IsLayered(x, y) ? 1 : 0;
        }
    }
    return count;
}

int LevelBoard::EffectCount(int effect) const {
    int count = 0;
    for (int x = 0; x < COLUMNS; ++x) {
        for (int y = 0; y < ROWS; ++y) {
            // Effect also gives 0 for an empty square, so without HasCell a count of cells with no
            // effect would take in the gaps.
            count += HasCell(x, y) && Effect(x, y) == effect ? 1 : 0;
        }
    }
    return count;
}

int LevelBoard::LowestCellRow(int x) const {
    for (int y = 0; y < ROWS; ++y) {
        if (HasCell(x, y)) {
            return y;
        }
    }
    return -1;
}

// Going upward, the last lock met wins: locks in rows 2 and 5 give 5. A column without locks gives
// 0, the same as one locked only in row 0, and in both cases StartsFilled accepts every cell of
// the column.
int LevelBoard::TopLockRow(int x) const {
    int start = 0;
    for (int y = 0; y < ROWS; ++y) {
        if (HasCell(x, y) && Effect(x, y) == LOCK) {
            start = y;
        }
    }
    return start;
}

bool LevelBoard::StartsFilled(int x, int y) const {
    // The lock's own square counts as filled: with the top lock in row 5, cells from row 5 up pass
    // and those in rows 0 to 4 do not.
    return HasCell(x, y) && y >= TopLockRow(x);
}

// Looks at the four squares sharing a side, not the diagonals. A neighbour counts only if it is a
// cell without lock or ice that also lies at or above its column's top lock.
bool LevelBoard::HasClearableNeighbour(int x, int y) const {
    static constexpr int DX[4] = {-1, 1, 0, 0};
    static constexpr int DY[4] = {0, 0, -1, 1};
    for (int i = 0; i < 4; ++i) {
        const int nx = x + DX[i];
        const int ny = y + DY[i];
        if (HasCell(nx, ny) && Effect(nx, ny) == game::NO_EFFECT && StartsFilled(nx, ny)) {
            return true;
        }
    }
    return false;
}

// Counts the groups of cells joined side to side by flood filling from each cell not yet seen; an
// empty board gives 0. A square is packed as x * ROWS + y and unpacked by division and remainder.
int LevelBoard::PartCount() const {
    std::array<std::array<bool, ROWS>, COLUMNS> seen{};
    std::array<int, COLUMNS * ROWS> stack{};
    int parts = 0;
    for (int sx = 0; sx < COLUMNS; ++sx) {
        for (int sy = 0; sy < ROWS; ++sy) {
            if (!HasCell(sx, sy) ||
                seen[static_cast<std::size_t>(sx)][static_cast<std::size_t>(sy)]) {
                continue;
            }
            ++parts;
            std::size_t top = 0;
            stack[top++] = sx * ROWS + sy;
            seen[static_cast<std::size_t>(sx)][static_cast<std::size_t>(sy)] = true;
            while (top > 0) {
                const int square = stack[--top];
                const int x = square / ROWS;
                const int y = square % ROWS;
                static constexpr int DX[4] = {-1, 1, 0, 0};
                static constexpr int DY[4] = {0, 0, -1, 1};
                for (int i = 0; i < 4; ++i) {
                    const int nx = x + DX[i];
                    const int ny = y + DY[i];
                    if (HasCell(nx, ny) &&
                        !seen[static_cast<std::size_t>(nx)][static_cast<std::size_t>(ny)]) {
                        // Marking a square when it is pushed, not when it is popped, lets it enter
                        // the stack only once, so the fixed stack of one slot per square cannot
                        // overflow.
                        seen[static_cast<std::size_t>(nx)][static_cast<std::size_t>(ny)] = true;
                        stack[top++] = nx * ROWS + ny;
                    }
                }
            }
        }
    }
    return parts;
}

bool LevelBoard::HasTopRowCell() const {
    for (int x = 0; x < COLUMNS; ++x) {
        if (HasCell(x, TOP_ROW)) {
            return true;
        }
    }
    return false;
}

// Stretches out from the square in both directions until a gap or the edge, then measures: left 2
// and right 4 make a run of 3. Only the presence of cells matters, not their type or effect.
bool LevelBoard::InLineRun(int x, int y) const {
    if (!HasCell(x, y)) {
        return false;
    }
    int left = x;
    int right = x;
    while (HasCell(left - 1, y)) {
        --left;
    }
    while (HasCell(right + 1, y)) {
        ++right;
    }
    int bottom = y;
    int top = y;
    while (HasCell(x, bottom - 1)) {
        --bottom;
    }
    while (HasCell(x, top + 1)) {
        ++top;
    }
    return right - left + 1 >= 3 || top - bottom + 1 >= 3;
}

LevelBoard LevelBoard::Mirrored() const {
    LevelBoard mirrored;
    for (int x = 0; x < COLUMNS; ++x) {
        for (int y = 0; y < ROWS; ++y) {
            // Column 0 trades places with the last one, and whole codes move, so locks and ice go
            // with their cells.
            mirrored.SetCode(COLUMNS - 1 - x, y, Code(x, y));
        }
    }
    return mirrored;
}

} // namespace levelgen
