/*
 * Builds a board outline by trial and error: Make starts from a full rectangle or a picture, lets
 * Carve cut into a copy, and keeps the copy only when IsSensible accepts it and enough cells
 * remain. A board that starts sensible therefore stays so after each step, and Carve may cut
 * blindly. The choices come from the one LevelRandom passed in, so the order of the draws is part
 * of the result: adding or moving one changes the shapes that follow for the same seed.
 */
#include "ShapeCarver.hpp"

#include <cassert>

namespace levelgen {

namespace {

// Picture shapes, top row first; 'X' is a cell. Each one is sensible as drawn.
constexpr int PICTURE_COUNT = 16;
constexpr const char* PICTURES[PICTURE_COUNT][LevelBoard::ROWS] = {
    {"..XXX..", ".XXXXX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX.",
     "..XXX.."},
    {"XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..", "..XXX..", "..XXX..", ".XXXXX.", "XXXXXXX",
     "XXXXXXX"},
    {"..XXX..", "..XXX..", "..XXX..", "XXXXXXX", "XXXXXXX", "XXXXXXX", "..XXX..", "..XXX..",
     "..XXX.."},
    {"XXXXXXX", "XXXXXXX", "XXXXXXX", "XX...XX", "XX...XX", "XX...XX", "XXXXXXX", "XXXXXXX",
     "XXXXXXX"},
    {"XXX.XXX", "XXX.XXX", "XXX.XXX", "XXX.XXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXX.XXX",
     "XXX.XXX"},
    {"XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XX...XX", "XX...XX", "XX...XX",
     "XX...XX"},
    {"XX...XX", "XX...XX", "XX...XX", "XXX.XXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX",
     ".XXXXX."},
    {"XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..", "..XXX..", "..XXX..", ".XXXXX.",
     "XXXXXXX"},
    {"XX...XX", "XX...XX", "XX...XX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XX...XX", "XX...XX",
     "XX...XX"},
    {"XXXX...", "XXXXX..", "XXXXXX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXXX", "..XXXXX",
     "...XXXX"},
    {"...X...", "..XXX..", ".XXXXX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..",
     "...X..."},
    {"X.X.X.X", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX",
     "X.X.X.X"},
    {"..XXX..", "..XXX..", ".XXXXX.", ".XXXXX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX",
     "XXXXXXX"},
    {"XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX.", ".XXXXX.", "..XXX..",
     "..XXX.."},
    {"XXXXXXX", "XXXXXXX", ".XXXXX.", "XXXXXXX", "XXXXXXX", "XXXXXXX", ".XXXXX.", "XXXXXXX",
     "XXXXXXX"},
    {"XXXXX..", "XXXXX..", "XXXXX..", "XXXXXXX", "XXXXXXX", "XXXXXXX", "..XXXXX", "..XXXXX",
     "..XXXXX"},
};

enum class CarveKind { Corner, Notch, Hole, SideColumn, BottomRow };

// Squares off the board are ignored. Mirrored, x = 1 also clears x = 5, while the middle column x
// = 3 is its own mirror.
void Clear(LevelBoard& board, int x, int y, bool mirrored) {
    if (LevelBoard::OnBoard(x, y)) {
        board.SetCode(x, y, 0);
        if (mirrored) {
            board.SetCode(LevelBoard::COLUMNS - 1 - x, y, 0);
        }
    }
}

} // namespace

LevelBoard ShapeCarver::Make(const LevelPlan& plan, LevelRandom& random) {
    // Drawn once and used for all carves, so a rectangle stays symmetric throughout. It does not
    // straighten a lopsided picture, whose own cells are left as they are.
    const bool mirrored = random.Chance(800);
    LevelBoard board;
    if (random.Chance(plan.pictureChance)) {
        board = Picture(random.Below(PICTURE_COUNT));
        // Left-right flips give the lopsided pictures a second face.
        if (random.Chance(500)) {
            board = board.Mirrored();
        }
    } else {
        for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
            for (int y = 0; y < LevelBoard::ROWS; ++y) {
                board.SetCode(x, y, 1);
            }
        }
    }
    // After eight refused tries the step is given up, so a level can end with fewer cuts than
    // planned.
    for (int step = 0; step < plan.carves; ++step) {
        // A carve that would break the shape is thrown away and another one tried in its place.
        for (int tries = 0; tries < 8; ++tries) {
            LevelBoard carved = board;
            Carve(carved, plan, mirrored, random);
            if (IsSensible(carved) && carved.CellCount() >= plan.minCells) {
                board = carved;
                break;
            }
        }
    }
    assert(IsSensible(board) && "ShapeCarver: a picture shape is not sensible; redraw it");
    return board;
}

// Judges the whole board, not just the cut: a carve is refused when it strands a cell elsewhere,
// say by shortening a row of three to two.
bool ShapeCarver::IsSensible(const LevelBoard& board) {
    if (board.PartCount() != 1 || !board.HasTopRowCell()) {
        return false;
    }
    for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            if (board.HasCell(x, y) && !board.InLineRun(x, y)) {
                return false;
            }
        }
    }
    return true;
}

LevelBoard ShapeCarver::Picture(int index) {
    LevelBoard board;
    for (int row = 0; row < LevelBoard::ROWS; ++row) {
        const char* line = PICTURES[index][row];
        for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
            // y counts up from the bottom, so row 0 lands on y = 8 and row 8 on y = 0.
            board.SetCode(x, LevelBoard::TOP_ROW - row, line[x] == 'X' ? 1 : 0);
        }
    }
    return board;
}

void ShapeCarver::Carve(LevelBoard& board, const LevelPlan& plan, bool mirrored,
                        LevelRandom& random) {
    // Without allowHoles this stays a corner, and one of size 1, whatever allowNarrow says.
    CarveKind kind = CarveKind::Corner;
    if (plan.allowHoles) {
        // Without allowNarrow the roll stays below 80, which rules out the last two kinds and
        // leaves corner, notch and hole at 30, 25 and 25 in 80. With it they get 30, 25 and 25 in
        // 100, and side column and bottom row get 15 and 5.
        const int roll = random.Below(plan.allowNarrow ? 100 : 80);
        if (roll < 30) {
            kind = CarveKind::Corner;
        } else if (roll < 55) {
            kind = CarveKind::Notch;
        } else if (roll < 80) {
            kind = CarveKind::Hole;
        } else if (roll < 95) {
            kind = CarveKind::SideColumn;
        } else {
            kind = CarveKind::BottomRow;
        }
    }
    const int lastX = LevelBoard::COLUMNS - 1;
    const int lastY = LevelBoard::TOP_ROW;
    switch (kind) {
    case CarveKind::Corner: {
        // A triangle off one corner: size 1 takes the corner square, 2 and 3 a staircase.
        const bool right = random.Chance(500);
        const bool top = random.Chance(500);
        const int size = plan.allowHoles ? random.Between(1, 3) : 1;
        for (int dx = 0; dx < size; ++dx) {
            // Size 3 in the lower left takes (0, 0), (0, 1), (0, 2), (1, 0), (1, 1) and (2, 0).
            for (int dy = 0; dx + dy < size; ++dy) {
                Clear(board, right ? lastX - dx : dx, top ? lastY - dy : dy, mirrored);
            }
        }
        break;
    }
    case CarveKind::Notch: {
        // A bite out of one edge: 1..3 squares long, 1..2 deep.
        const int side = random.Below(4);
        const int length = random.Between(1, 3);
        const int depth = random.Between(1, 2);
        if (side < 2) {
            const int start = random.Between(0, LevelBoard::ROWS - length);
            for (int y = start; y < start + length; ++y) {
                for (int d = 0; d < depth; ++d) {
                    Clear(board, side == 0 ? d : lastX - d, y, mirrored);
                }
            }
        } else {
            const int start = random.Between(0, LevelBoard::COLUMNS - length);
            for (int x = start; x < start + length; ++x) {
                for (int d = 0; d < depth; ++d) {
                    Clear(board, x, side == 2 ? d : lastY - d, mirrored);
                }
            }
        }
        break;
    }
    case CarveKind::Hole: {
        const int width = random.Between(1, 2);
        const int height = random.Between(1, 3);
        // The ranges keep a hole off the outer columns and rows: width 2 gives x0 up to 4, so it
        // reaches x = 5 at most. Mirrored, a hole at x = 2 and 3 also takes 4 and becomes three
        // wide.
        const int x0 = random.Between(1, LevelBoard::COLUMNS - 1 - width);
        const int y0 = random.Between(1, LevelBoard::ROWS - 1 - height);
        for (int x = x0; x < x0 + width; ++x) {
            for (int y = y0; y < y0 + height; ++y) {
                Clear(board, x, y, mirrored);
            }
        }
        break;
    }
    case CarveKind::SideColumn: {
        // A narrower board: one side column, or both when mirrored.
        const int x = random.Chance(500) ? 0 : lastX;
        for (int y = 0; y < LevelBoard::ROWS; ++y) {
            Clear(board, x, y, mirrored);
        }
        break;
    }
    case CarveKind::BottomRow:
        for (int x = 0; x < LevelBoard::COLUMNS; ++x) {
            // The loop already crosses the full width, so mirroring would only clear squares
            // twice.
            Clear(board, x, 0, false);
        }
        break;
    }
}

} // namespace levelgen
