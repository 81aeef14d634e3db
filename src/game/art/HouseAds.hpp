#pragma once
// Pictures of the house-ad cards: cross-promotion for the game's own modes and features.
// Each card has a theme: 0 classic mode, 1 boss fights, 2 the level map, 3 boosters,
// 4 playing with friends.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

namespace art {

inline constexpr int HOUSE_AD_THEMES = 5;

// The card's main picture, w x h pixels, drawn bandRows rows at a time (h: all at once).
inline constexpr int HOUSE_AD_BAND_ROWS = 48;
engine::Bitmap HouseAdPicture(int theme, int w, int h, int bandRows = HOUSE_AD_BAND_ROWS);
// The advertiser's icon: a rounded tile, px x px.
engine::Bitmap HouseAdIcon(int theme, int px);
// The ad-choices mark: a small "i" in a circle, px x px.
engine::Bitmap AdChoicesMark(int px);
// The banner strip's backdrop, w x h pixels.
engine::Bitmap HouseAdStrip(int w, int h);

} // namespace art
