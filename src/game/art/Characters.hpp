#pragma once
// The characters shown beside the board: the five bosses of the boss levels, the player's
// little wizard on ordinary levels, and the pictures around a boss fight (the cracked-glass
// overlay of a boss attack and the speech bubble of the boss popup). Sizes are in pixels.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

namespace art {

// Number of bosses; boss numbers past it come round again.
inline constexpr int BOSS_COUNT = 5;

// Boss 1..5 (any other number wraps into 1..5), size x size, transparent round it, a soft
// shadow on the ground under it: 1 purple horned blob, 2 one-eyed green slime, 3 winged red
// imp, 4 blue ice golem, 5 golden crowned king.
engine::Bitmap Boss(int number, int size);
// The same boss taking a hit: eyes squeezed shut and the whole figure flashed towards white.
engine::Bitmap BossHurt(int number, int size);
// The player's wizard holding out a wand tipped with a jewel, size x size. Faces left; the
// game mirrors it to face right.
engine::Bitmap Player(int size);
// Full-screen overlay of a boss attack, width x height: faint white cracks radiating from a
// point above the middle, transparent everywhere else.
engine::Bitmap CrackedGlass(int width, int height);
// Soft rounded speech bubble, width x height, its tail at the bottom left pointing down.
engine::Bitmap Bubble(int width, int height);

} // namespace art
