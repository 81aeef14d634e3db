#pragma once
// The logical state of one jewel.

#include "engine/Math.hpp"
#include "game/board/Board.hpp"

#include <cstdint>

namespace game {

struct Jewel {
    // 0..5 colours of level mode, 6 classic's seventh colour, MULTI_COLOUR (8), STAR (99).
    int32_t JewelType = 0;
    // The square the jewel belongs to: its key in the jewel grids.
    engine::Vec2 JewelPosition;
    // 0 none, else a GameController::Power value.
    int32_t JewelPower = NO_POWER;
};

} // namespace game
