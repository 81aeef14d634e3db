/*
 * Paints the pictures for one board square: a tile that goes under the jewel and an obstacle that
 * goes over it. CellBase and CellOverlay each open a fresh canvas centred on the square, so shapes
 * are placed in square widths from -0.5 to 0.5, and hand back its bitmap. The helpers keep no
 * state of their own and paint straight onto the canvas they are given, so the order of calls
 * decides what covers what. A clip set on the canvas stays until it is cleared, which is why each
 * helper that sets one also clears it.
 */
#include "game/art/Cells.hpp"

#include "game/art/Drawing.hpp"
#include "game/board/Board.hpp"

#include <cassert>
#include <cmath>
#include <numbers>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Square centred on the origin with a gap of `inset` on every side: an inset of 0.025 gives half =
// 0.475, so a side of 0.95.
Shape Tile(float inset, float radius) {
    float half = 0.5f - inset;
    return Shape::RoundedRect({-half, -half, 2 * half, 2 * half}, radius);
}

// Tile colour for a number of layers still to clear: deeper and more opaque with each.
Color LayerColour(int layers) {
    // Maps 1..8 layers onto t = 0..1, the range CellBase passes for types 2..9. One layer gives
    // alpha 0.78 and brightness 0.88, eight give 0.95 and 0.48.
    float t = float(layers - 1) / 7.0f;
    return Hsv(0.54f + 0.16f * t, 0.55f + 0.3f * t, 0.88f - 0.4f * t, 0.78f + 0.17f * t);
}

// Splits the line into equal stretches and centres one link in each. With 11 links on a diagonal
// the centres lie about 0.129 apart, less than the 0.16 that two neighbouring half lengths cover,
// so the links overlap and the chain has no gaps.
void ChainLinks(Canvas& c, Vec2 from, Vec2 to, int links) {
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    const Color steel = Color::Hex(0xC9CED8);
    const Color dark = Color::Hex(0x2A2E3A);
    for (int i = 0; i < links; ++i) {
        Vec2 p = from + (to - from) * ((float(i) + 0.5f) / float(links));
        // Links alternate: one seen flat (a hollow stadium), the next edge-on (a short bar).
        Shape link = (i % 2 == 0)
                         ? Shape::RoundedRect({p.x - 0.085f, p.y - 0.05f, 0.17f, 0.1f}, 0.05f)
                               .Outlined(0.028f)
                               .Rotated(angle, p)
                         : Shape::RoundedRect({p.x - 0.075f, p.y - 0.016f, 0.15f, 0.032f}, 0.016f)
                               .Rotated(angle, p);
        c.DropShadow(link, {0.0f, 0.015f}, 0.03f, Color{0, 0, 0, 0.5f});
        c.Fill(link.Grown(0.01f), Paint::Solid(dark));
        // The gradient runs from p's top left to its bottom right without turning with the link,
        // so both diagonals look lit from the same side.
        c.Fill(link, Paint::Linear(p + Vec2{-0.05f, -0.05f}, p + Vec2{0.05f, 0.05f},
                                   Lighter(steel, 0.5f), Darker(steel, 0.35f)));
    }
}

void Padlock(Canvas& c) {
    const Color gold = Color::Hex(0xFFC43D);
    const Color dark = Color::Hex(0x3A2100);
    // With y pointing down, PI to 2 * PI is the upper half circle. Its ends at x = -0.095 and
    // 0.095 are where the legs start.
    Shape shackle = Shape::Arc({0, -0.04f}, 0.095f, PI, 2 * PI, 0.045f);
    Shape legs = Shape::Union({Shape::Line({-0.095f, -0.04f}, {-0.095f, 0.02f}, 0.045f),
                               Shape::Line({0.095f, -0.04f}, {0.095f, 0.02f}, 0.045f)});
    Shape hoop = Shape::Union({shackle, legs});
    Shape body = Shape::RoundedRect({-0.16f, -0.01f, 0.32f, 0.24f}, 0.05f);
    // One shadow for hoop and body together; separate ones would darken twice where they overlap.
    c.DropShadow(Shape::Union({hoop, body}), {0, 0.025f}, 0.06f, Color{0, 0, 0, 0.55f});
    c.Fill(hoop.Grown(0.014f), Paint::Solid(Color::Hex(0x23252E)));
    c.Fill(hoop, Paint::Linear({-0.1f, -0.15f}, {0.1f, 0.0f}, Color::Hex(0xF2F4F8),
                               Color::Hex(0x8A90A0)));
    // The body goes on after the hoop because the legs run down to y = 0.02, past its top edge at
    // -0.01, and their ends must be hidden.
    c.Fill(body.Grown(0.014f), Paint::Solid(dark));
    c.Fill(body, Paint::Linear({0, -0.01f}, {0, 0.23f},
                               {{0, Lighter(gold, 0.45f)}, {0.5f, gold}, {1, Darker(gold, 0.3f)}}));
    c.InnerHighlight(body, Vec2{0, -1}, 0.03f, Color{1, 1, 0.9f, 0.6f});
    Shape keyhole = Shape::Union(
        {Shape::Circle({0, 0.08f}, 0.035f),
         Shape::Polygon({{-0.02f, 0.09f}, {0.02f, 0.09f}, {0.03f, 0.17f}, {-0.03f, 0.17f}})});
    c.Fill(keyhole, Paint::Solid(Color::Hex(0x4A2A00)));
}

void Ice(Canvas& c) {
    Shape block = Tile(0.02f, 0.1f);
    c.Fill(block, Paint::Linear({-0.5f, -0.5f}, {0.5f, 0.5f},
                                {{0, Color::Hex(0xF4FDFF, 0.72f)},
                                 {0.45f, Color::Hex(0xB8ECFF, 0.5f)},
                                 {1, Color::Hex(0x7CCBF0, 0.62f)}}));
    // The facets reach out to 0.5 while the block ends at 0.48 with rounded corners, so the clip
    // trims them to the ice.
    c.ClipTo(block);
    // Crystal facets: a few flat planes meeting at lines.
    const Color facet = Color::Hex(0xFFFFFF, 0.16f);
    c.Fill(Shape::Polygon({{-0.5f, -0.5f}, {0.15f, -0.5f}, {-0.12f, -0.05f}, {-0.5f, 0.1f}}),
           Paint::Solid(facet));
    c.Fill(Shape::Polygon({{0.5f, 0.5f}, {0.5f, 0.05f}, {0.12f, 0.18f}, {-0.1f, 0.5f}}),
           Paint::Solid(Color::Hex(0x5AB0E0, 0.18f)));
    // The cracks reuse the corner points of the facets above, so moving a facet corner means
    // moving the same point here.
    const Color crack = Color::Hex(0xFFFFFF, 0.7f);
    c.Fill(Shape::Polyline({{0.15f, -0.5f}, {-0.12f, -0.05f}, {-0.5f, 0.1f}}, 0.014f),
           Paint::Solid(crack));
    c.Fill(Shape::Polyline({{-0.12f, -0.05f}, {0.12f, 0.18f}, {0.5f, 0.05f}}, 0.012f),
           Paint::Solid(crack));
    c.Fill(Shape::Polyline({{0.12f, 0.18f}, {-0.1f, 0.5f}}, 0.01f), Paint::Solid(crack));
    // Two bright streaks of reflected light.
    c.Fill(Shape::Line({-0.36f, -0.18f}, {-0.18f, -0.36f}, 0.05f),
           Paint::Solid(Color{1, 1, 1, 0.55f}));
    c.Fill(Shape::Line({-0.3f, -0.06f}, {-0.06f, -0.3f}, 0.022f),
           Paint::Solid(Color{1, 1, 1, 0.45f}));
    c.ClearClip();
    c.InnerHighlight(block, LIGHT, 0.05f, Color{1, 1, 1, 0.7f});
    c.Fill(block.Outlined(0.025f), Paint::Solid(Color::Hex(0xE8FAFF, 0.85f)));
    DrawTwinkle(c, {0.3f, -0.3f}, 0.16f, Color::White());
}

void StoneWeb(Canvas& c) {
    const Color stone = Color::Hex(0xC8C2B8);
    const Color dark = Color::Hex(0x2E2A26, 0.75f);
    // Every strand is its own straight part, so each pixel only weighs the strands near it.
    std::vector<Shape> strands;
    // Spokes from the middle to the corners and the edges.
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * PI / 4;
        // Even spokes point at the edges, odd ones at the corners. A corner spoke ends at about
        // 0.64 * 0.707 = 0.453 on both axes, slightly past the tile's rounded corner, where the
        // clip below cuts it.
        float reach = (i % 2 == 0) ? 0.47f : 0.64f;
        strands.push_back(Shape::Line({0, 0}, Vec2{std::cos(a), std::sin(a)} * reach, 0.03f));
    }
    // Rings sagging between the spokes.
    for (float r : {0.16f, 0.3f, 0.43f}) {
        std::vector<Vec2> ring;
        // Runs to 8 inclusive so that the last point falls on the first spoke again and closes the
        // ring.
        for (int i = 0; i <= 8; ++i) {
            float a = float(i) * PI / 4;
            float rr = r * ((i % 2 == 0) ? 1.0f : 1.3f);
            ring.push_back(Vec2{std::cos(a), std::sin(a)} * rr);
            if (i < 8) {
                float am = a + PI / 8;
                // A straight strand between spoke points at r and 1.3r would pass the halfway
                // angle at about 1.044r; pulling it in to 1.02r makes the sag.
                ring.push_back(Vec2{std::cos(am), std::sin(am)} * (r * 1.02f));
            }
        }
        for (size_t i = 1; i < ring.size(); ++i)
            strands.push_back(Shape::Line(ring[i - 1], ring[i], 0.024f));
    }
    const Shape tile = Tile(0.02f, 0.1f);
    c.Fill(tile,
           Paint::Radial({0, 0}, 0.7f, Color::Hex(0x6A6258, 0.15f), Color::Hex(0x3A342E, 0.45f)));
    c.ClipTo(tile);
    std::vector<Shape> rims;
    for (const Shape& s : strands)
        rims.push_back(s.Grown(0.01f));
    // All rims are merged into one mask and painted once, since `dark` is translucent and filling
    // strand by strand would show darker patches at the crossings.
    const Mask rim = c.Coverage(rims);
    c.DropShadow(rim, {0, 0.02f}, 0.03f, Color{0, 0, 0, 0.5f});
    c.FillMask(rim, Paint::Solid(dark));
    c.FillMask(c.Coverage(strands), Paint::Linear({-0.5f, -0.5f}, {0.5f, 0.5f},
                                                  Lighter(stone, 0.4f), Darker(stone, 0.25f)));
    c.Fill(Shape::Circle({0, 0}, 0.06f), Paint::Solid(stone));
    c.ClearClip();
}

} // namespace

engine::Bitmap CellBase(int cellType, int ppu) {
    assert(cellType >= 1 && cellType <= 9 && "CellBase takes a cell type 1..9");
    Canvas c = Canvas::Centred(ppu);
    const float inset = 0.025f;
    Shape tile = Tile(inset, 0.1f);
    if (cellType == game::PLAIN_CELL) {
        c.Fill(tile, Paint::Linear({0, -0.5f}, {0, 0.5f}, Color::Hex(0xC8D4FF, 0.2f),
                                   Color::Hex(0x8C9BD8, 0.13f)));
        c.InnerHighlight(tile, Vec2{0, -1}, 0.04f, Color{1, 1, 1, 0.1f});
        c.Fill(tile.Outlined(0.012f), Paint::Solid(Color{1, 1, 1, 0.1f}));
        return c.ToBitmap();
    }
    // Type 2 has one layer and type 9 has eight; the plain tile has already returned.
    const int layers = cellType - 1;
    const Color colour = LayerColour(layers);
    c.Fill(tile,
           Paint::Linear({0, -0.5f}, {0, 0.5f}, Lighter(colour, 0.15f), Darker(colour, 0.2f)));
    // One bevelled step per layer, stacked inwards like plates, so the count shows in the
    // corners around the jewel.
    const float step = 0.032f;
    // Plates go from largest to smallest, so each leaves a 0.032 wide step of the one below in
    // view. For k = 7 the inset is 0.025 + 0.256 = 0.281.
    for (int k = 0; k < layers; ++k) {
        float in = inset + step * float(k + 1);
        // Corners tighten as plates shrink. From k = 5 the formula drops below 0.02 (0.1 - 0.096 =
        // 0.004) and would go negative at k = 7, so the floor takes over.
        Shape plate = Tile(in, std::max(0.02f, 0.1f - step * float(k + 1) * 0.5f));
        Color shade = Lighter(colour, 0.05f * float(k + 1));
        c.DropShadow(plate, {0.0f, 0.008f}, 0.012f, Color{0, 0, 0.05f, 0.35f});
        c.Fill(plate,
               Paint::Linear({0, -0.5f}, {0, 0.5f}, Lighter(shade, 0.12f), Darker(shade, 0.12f)));
        c.Fill(plate.Outlined(0.008f), Paint::Solid(Color{1, 1, 1, 0.3f}));
    }
    c.InnerHighlight(tile, Vec2{0, -1}, 0.05f, Color{1, 1, 1, 0.25f});
    c.Fill(tile.Outlined(0.014f), Paint::Solid(Lighter(colour, 0.5f).WithAlpha(0.55f)));
    return c.ToBitmap();
}

engine::Bitmap CellOverlay(int effect, int ppu) {
    assert(effect >= 1 && effect <= 9 && "CellOverlay takes a cell effect 1..9");
    Canvas c = Canvas::Centred(ppu);
    if (effect == game::LOCK) {
        ChainLinks(c, {-0.5f, -0.5f}, {0.5f, 0.5f}, 11);
        ChainLinks(c, {0.5f, -0.5f}, {-0.5f, 0.5f}, 11);
        // Drawn last to cover the crossing: the sixth link of both chains sits at 5.5 / 11,
        // exactly the centre of the square.
        Padlock(c);
    } else if (effect == game::ICE) {
        Ice(c);
    } else {
        StoneWeb(c);
    }
    return c.ToBitmap();
}

} // namespace art
