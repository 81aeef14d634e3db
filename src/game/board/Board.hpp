#pragma once
// Board dimensions, the grid type every board grid uses (7 columns by 9 rows, indexed [x][y]
// with row 0 at the bottom) and the codes stored in the board's records. The numbers are those
// of the level file and the state dump and never change; code compares them by name.

#include "engine/Math.hpp"

#include <array>
#include <cstdint>

namespace game {

inline constexpr int BOARD_W = 7;
inline constexpr int BOARD_H = 9;

template <class T>
using Grid = std::array<std::array<T, BOARD_H>, BOARD_W>;

// Jewel.JewelType: colours 0..5 in level mode, 6 too in classic mode, then the two kinds no
// random draw makes (7 is never used).
enum JewelCode : int32_t { MULTI_COLOUR = 8, STAR = 99 };
// How many colours a random draw picks from: 0..5 in level mode, 0..6 in classic mode.
inline constexpr int LEVEL_COLOURS = 6;
inline constexpr int CLASSIC_COLOURS = 7;

// Cell.CellType: 1 is a plain cell; n >= 2 needs n - 1 more clears on it.
enum CellTypeCode : int32_t { PLAIN_CELL = 1 };

// Cell.CellEffect: 0 none; any other 1..9 keeps its jewel out of lines and breaks when a
// neighbour is cleared. A lock also stops jewels falling; 4 and 5 have their own break effect.
enum CellEffectCode : int32_t { NO_EFFECT = 0, LOCK = 4, ICE = 5 };

// A level file's cell code: 0 or less is no cell, 1..9 a cell of that type, 11 and up type
// code / 10 with effect code % 10 (10 would be a cell of type 0; the reader refuses it).
inline constexpr int32_t CellTypeOfCode(int32_t code) {
    return code < 11 ? code : code / 10;
}
inline constexpr int32_t CellEffectOfCode(int32_t code) {
    return code < 11 ? int32_t(NO_EFFECT) : code % 10;
}

// Jewel.JewelPower: GameController::Power, declared in this order; 0 is no power.
enum Power : int32_t { BOOM = 1, ROW_LIGHTING = 2, COLLUMN_LIGHTING = 3, MAGIC = 8, TIME = 4 };
inline constexpr int32_t NO_POWER = 0;

inline constexpr bool OnBoard(int x, int y) {
    return x >= 0 && x < BOARD_W && y >= 0 && y < BOARD_H;
}

// A stored board position holds whole numbers; it becomes an index by truncation toward zero.
inline constexpr int Idx(float v) {
    return int(v);
}

} // namespace game
