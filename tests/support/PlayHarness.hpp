#pragma once
// The play screen in the headless harness: a level text given inline, the real scene built,
// and helpers to read the grids and touch board squares.

#include "engine/Object.hpp"
#include "game/board/Board.hpp"
#include "support/Harness.hpp"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace game {
class CellObj;
class JewelObj;
} // namespace game

namespace test {

// A level text from 9 rows of 7 codes, top row first, with optional trailing tokens.
std::string LevelText(const int (&rows)[9][7], const std::string& tail = "");
// The full 7 x 9 board of one code.
std::string FilledLevel(int code, const std::string& tail = "");
// The full board of plain cells (code 1) with some squares changed, each as {x, y, code}
// with row 0 at the bottom.
std::string LevelWith(std::initializer_list<std::array<int, 3>> changes,
                      const std::string& tail = "");
// Paint rows: the given bottom rows (highest first) under neutral rows.
std::vector<std::string> BottomRows(const std::vector<std::string>& rows);

class PlayHarness : public Harness {
public:
    // mode 1 = level mode; `level` is the record's number and the file's name ("classic" in
    // classic mode).
    PlayHarness(const std::string& levelText, int level = 7, int mode = 1, uint64_t seed = 1,
                double step = 1.0 / 60.0);
    // Builds the play scene, as the navigation does.
    void Open();
    // Opens the scene and runs past the start sequence: the board is filled, the countdown
    // runs and the input blocker is down (levels other than 1 and 2).
    void OpenPlayable();
    game::JewelObj* JewelAt(int x, int y) const;
    static game::CellObj* CellAt(int x, int y);
    // The jewels on the board now, to compare with later by Hit.
    using JewelRefs =
        std::array<std::array<std::optional<engine::Ref<game::JewelObj>>, game::BOARD_H>,
                   game::BOARD_W>;
    JewelRefs Jewels() const;
    // The jewels of `before` as a picture, top row first: 'x' for one whose clear has started
    // (or that is gone), 'o' for one still standing, ' ' where there was none.
    static std::vector<std::string> Hit(const JewelRefs& before);
    engine::Vec2 SquareWorld(float x, float y) const;
    void PressSquare(float x, float y) { PressWorld(SquareWorld(x, y)); }
    void MoveSquare(float x, float y) { MoveWorld(SquareWorld(x, y)); }
    void ReleaseSquare(float x, float y) { ReleaseWorld(SquareWorld(x, y)); }
    // Press on a square and release it, one frame each.
    void Tap(float x, float y);
    // Press on a square, one frame, move onto another, one frame, release there, one frame.
    void Drag(float x0, float y0, float x1, float y1);
    // Any three in a row or column of one colour among the jewels on the board.
    bool HasReadyLine() const;

    // ---- Chosen jewels.
    // Puts a fresh jewel of `type` (colours 0..6, 8 multi-colour, 99 star) with `power` on
    // square (x, y), replacing the one there; a negative type empties the square. The new
    // jewel can be touched at once; the star comes without its fly-in. Returns the jewel (null
    // for an empty square).
    game::JewelObj* PutJewel(int x, int y, int type, int power = 0);
    // Paints the whole board from 9 rows of 7 characters, top row first: '0'..'6' colours,
    // 'M' multi-colour, 'S' star, '-' an empty square, '.' the colour of a pattern that holds
    // no line and no move (so a painted board has exactly the moves the picture shows; a dead
    // board stops the nudges and bounces once the first hint search has run at 3 s). Squares
    // without a cell are left alone.
    void Paint(const std::vector<std::string>& rows);
    // The colour '.' stands for at (x, y).
    static int Neutral(int x, int y) { return (x + 2 * y) % 6; }
    // The board in Paint's letters, top row first; ' ' where there is no cell.
    std::vector<std::string> Picture() const;
};

} // namespace test
