#pragma once
// Pictures of the level map: the three faces of a level button, the star marker, the winding
// path tile and the backdrop that changes along the way.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"

namespace art {

enum class MapButtonKind { Locked, Open, Won };

// Round level button, px x px: slate with a padlock in its upper half when locked (the level
// number is drawn dimmed below it), a glossy violet gem face when open, warm gold once won (the
// level number is drawn over it).
engine::Bitmap MapButton(MapButtonKind kind, int px);
// The marker above the chosen level, px x px: a glowing gold star.
engine::Bitmap StarMarker(int px);
// One period of the path, 6 x 3 map units at pxPerUnit: the road along two rows of buttons
// (0.75 and 2.25 units below the top edge, columns -2..2 around the middle), each followed by
// the way back from its right end to the left end of the row below, between the rows, so the
// road meets the levels in order. The first tile of the map has no road coming in from above,
// the last none leading on below.
// The picture runs PATH_TILE_LAP pixels on above and below the period, drawn from the same road,
// so tiles laid 3 units apart overlap by that sliver with the same pixels and show no seam.
inline constexpr int PATH_TILE_LAP = 2;
enum class PathTileKind { First, Middle, Last };
engine::Bitmap MapPathTile(int pxPerUnit, PathTileKind kind = PathTileKind::Middle);
// A stretch of backdrop `width` x `height` pixels; `from` and `to` (0..1) are where its top and
// bottom edges sit along the whole map, so consecutive stretches join seamlessly while the
// colours travel from dawn violet through lagoon and forest to a starry night.
engine::Bitmap MapBackdrop(float from, float to, int width, int height);

} // namespace art
