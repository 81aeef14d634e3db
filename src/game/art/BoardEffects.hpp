#pragma once
// Pictures for the board's moments: the selection marker and the particles and bursts of
// clears and powers. The particles are white or near white so a sprite tint colours them.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

namespace art {

// Corner brackets round a selected jewel, one square (ppu x ppu).
engine::Bitmap Selector(int ppu);
// Four-point twinkle with a soft halo, px x px.
engine::Bitmap Spark(int px);
// Thin soft ring for shock waves, px x px.
engine::Bitmap Ring(int px);
// Small faceted splinter of a broken jewel, px x px, light grey so a tint gives its colour.
engine::Bitmap Shard(int px);
// Round soft light fading to nothing at the edge, px x px.
engine::Bitmap Glow(int px);
// Jagged bolt with a blue halo running the whole length; lengthPx x thicknessPx when
// horizontal, thicknessPx x lengthPx when vertical.
engine::Bitmap LightningBolt(int lengthPx, int thicknessPx, bool vertical);
// Fiery star-burst of a bomb, px x px.
engine::Bitmap BombBurst(int px);

} // namespace art
