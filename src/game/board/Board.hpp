#pragma once
// Board dimensions and the grid type every board grid uses: 7 columns by 9 rows, indexed
// [x][y] with row 0 at the bottom.

#include "engine/Math.hpp"

#include <array>
#include <cstdint>

namespace game {

inline constexpr int BOARD_W = 7;
inline constexpr int BOARD_H = 9;

template <class T>
using Grid = std::array<std::array<T, BOARD_H>, BOARD_W>;

inline constexpr bool OnBoard(int x, int y) {
    return x >= 0 && x < BOARD_W && y >= 0 && y < BOARD_H;
}

// A stored board position holds whole numbers; it becomes an index by truncation toward zero.
inline constexpr int Idx(float v) {
    return int(v);
}

} // namespace game
