#pragma once
// The game's icon for desktops and launchers: a multi-colour jewel with the gold star on a
// violet tile, px x px.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

namespace art {

engine::Bitmap AppIcon(int px);

} // namespace art
