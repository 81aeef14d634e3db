#pragma once
// The board's squares: the tile under each jewel (deeper per layer still to clear) and the
// obstacle drawn over a cell. Every picture is exactly one square, ppu x ppu pixels.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

namespace art {

// Tile for cell type 1..9: 1 is a calm see-through tile, each further type adds one layer,
// shown as a deeper colour and one more bevelled step.
engine::Bitmap CellBase(int cellType, int ppu);
// Obstacle over a cell for effect 1..9: 4 chains and a padlock, 5 crystal ice, any other a
// stone web.
engine::Bitmap CellOverlay(int effect, int ppu);

} // namespace art
