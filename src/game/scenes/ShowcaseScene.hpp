#pragma once
// A small gallery of the board's pieces: the seven colours, the multi-colour jewel and the
// star, gently animated, with a title.

#include "engine/Math.hpp"

namespace scenes {

// World position of showcase piece i (0..6 colours, 7 multi-colour, 8 star).
engine::Vec2 ShowcasePosition(int index);

void BuildShowcaseScene();

} // namespace scenes
