#pragma once
// The logical state of one cell square.

#include "engine/Math.hpp"
#include "game/board/Board.hpp"

#include <cstdint>

namespace game {

struct Cell {
    // 1 = plain; n >= 2 = needs n - 1 more clears on it.
    int32_t CellType = PLAIN_CELL;
    engine::Vec2 CellPosition;
    // Obstacle: 0 none, 4 lock, 5 ice, any other 1..9 an obstacle with the rules of ice.
    int32_t CellEffect = NO_EFFECT;
};

} // namespace game
