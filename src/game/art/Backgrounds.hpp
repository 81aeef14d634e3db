#pragma once
// The calm backdrops behind the board: a gentle gradient with soft light and a few blurred
// bokeh dots, one mood per background index.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

namespace art {

// Number of backgrounds.
inline constexpr int BACKGROUNDS = 4;

// Backdrop 0..3 at width x height pixels: 0 twilight violet, 1 deep lagoon, 2 dusk rose,
// 3 northern mint.
engine::Bitmap Background(int index, int width, int height);

} // namespace art
