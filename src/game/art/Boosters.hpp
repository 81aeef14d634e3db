#pragma once
// Pictures of the boosters and rewarded extras: the pointing hand of the booster hint, the
// arrow over a booster button, the three offer logos and the small video badge.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

namespace art {

enum class OfferKind { ExtraTime, MultiColour, Row };

// A white-gloved hand pointing up and to the left with its index finger, px x px.
engine::Bitmap Hand(int px);
// A gold arrow pointing down, px x px.
engine::Bitmap Arrow(int px);
// The offer popup's logo: a glowing round badge holding the extra on offer, px x px.
engine::Bitmap OfferLogo(OfferKind kind, int px);
// A small round "watch a video" badge (play triangle), px x px.
engine::Bitmap VideoBadge(int px);

} // namespace art
