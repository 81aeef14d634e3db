#pragma once
// Drawing recipes shared by the sprite sets: outlines, the faceted-gem look, the gold star and
// the light every picture is lit by, so jewels, effects and icons read as one set.

#include "game/art/Canvas.hpp"

#include <optional>
#include <vector>

namespace art {

// Every picture is lit from the top left (y down); a unit vector.
inline constexpr engine::Vec2 LIGHT{-0.6f, -0.8f};

// ---- Outlines ----
// n corners on the circle of radius around centre, the first at angle `start` (radians, y down).
std::vector<engine::Vec2> RegularPolygon(engine::Vec2 centre, float radius, int n, float start);
// Star with n points alternating between the outer and inner radius, first point at `start`.
std::vector<engine::Vec2> StarPoints(engine::Vec2 centre, float outer, float inner, int n,
                                     float start);
// `samples` points of the outline of a star-shaped region around centre, found along rays
// from the centre (the region must contain centre and be star-shaped about it).
std::vector<engine::Vec2> TraceOutline(const Shape& shape, engine::Vec2 centre, int samples,
                                       float start);
// The same points scaled about centre.
std::vector<engine::Vec2> ScaledAbout(const std::vector<engine::Vec2>& points, engine::Vec2 centre,
                                      float factor);
// The points of a closed outline plus the first again, for a polyline around it.
std::vector<engine::Vec2> Closed(std::vector<engine::Vec2> points);

// ---- Gems ----
// A cut gem: its outline, the outline indices where facets meet, and the inner table.
struct GemCut {
    std::vector<engine::Vec2> outline;
    std::vector<int> breaks;
    engine::Vec2 centre;
    // Size of the table (the flat top) relative to the outline.
    float table = 0.55f;
    // Corner rounding of the silhouette, in view units.
    float rounding = 0.0f;
    // Exact silhouette when the outline only approximates a curve (far quicker to draw).
    std::optional<Shape> silhouette;
};

// The silhouette of a cut (its outline with the rounding applied).
Shape GemShape(const GemCut& cut);
// The corners of the table: the outline's facet corners drawn in towards the centre.
std::vector<engine::Vec2> GemTable(const GemCut& cut);
// Draws a faceted gem: soft shadow, facets shaded by the light, table, rim light and sparkle.
// facetColours, when not empty, gives each facet its own colour (one per break); table, when
// given, paints the table instead of the base colour's gradient.
void DrawGem(Canvas& canvas, const GemCut& cut, engine::Color base,
             const std::vector<engine::Color>& facetColours = {}, const Paint* table = nullptr);
// A four-point twinkle centred at p.
void DrawTwinkle(Canvas& canvas, engine::Vec2 p, float size, engine::Color colour);
// The gold star of the game: rounded five points, two-tone bevel per point, warm glow when asked.
void DrawGoldStar(Canvas& canvas, engine::Vec2 centre, float radius, bool glow);

} // namespace art
