#pragma once
// The play screen in the headless harness: a level text given inline, the real scene built,
// and helpers to read the grids and touch board squares.

#include "game/board/Board.hpp"
#include "support/Harness.hpp"

#include <string>

namespace game {
class JewelObj;
}

namespace test {

// A level text from 9 rows of 7 codes, top row first, with optional trailing tokens.
std::string LevelText(const int (&rows)[9][7], const std::string& tail = "");
// The full 7 x 9 board of one code.
std::string FilledLevel(int code, const std::string& tail = "");

class PlayHarness : public Harness {
public:
    // mode 1 = level mode; `level` is the record's number and the file's name ("classic" in
    // classic mode).
    PlayHarness(const std::string& levelText, int level = 7, int mode = 1, uint64_t seed = 1);
    // Builds the play scene, as the navigation does.
    void Open();
    game::JewelObj* JewelAt(int x, int y) const;
    engine::Vec2 SquareWorld(float x, float y) const;
    void PressSquare(float x, float y) { PressWorld(SquareWorld(x, y)); }
    void MoveSquare(float x, float y) { MoveWorld(SquareWorld(x, y)); }
    void ReleaseSquare(float x, float y) { ReleaseWorld(SquareWorld(x, y)); }
    // Any three in a row or column of one colour among the jewels on the board.
    bool HasReadyLine() const;
};

} // namespace test
