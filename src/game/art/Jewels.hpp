#pragma once
// The pieces on the board: the seven colour jewels, the multi-colour jewel, the star and the
// marks of the jewel powers. Every picture is one board square (ppu x ppu pixels).

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

namespace art {

// Number of colour jewels (0..5 in level mode, 6 only in classic mode).
inline constexpr int JEWEL_COLOURS = 7;

// Colour jewel 0..6, about 0.86 squares across. Each colour has its own silhouette so the
// board reads without telling hues apart: 0 round, 1 square-cut, 2 diamond, 3 triangle,
// 4 hexagon, 5 drop, 6 clover.
engine::Bitmap Jewel(int colour, int ppu);
// The multi-colour jewel: rainbow facets round a bright prism table.
engine::Bitmap MultiColourJewel(int ppu);
// The star: a glowing gold five-point star.
engine::Bitmap StarJewel(int ppu);
// Overlay for a colour jewel carrying a power, transparent elsewhere: 1 bomb, 2 row
// lightning, 3 column lightning, 4 time.
engine::Bitmap PowerMark(int power, int ppu);

} // namespace art
