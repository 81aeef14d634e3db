#include "game/art/LevelMap.hpp"

#include "game/art/Canvas.hpp"
#include "game/art/Drawing.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A linear congruential generator whose state wraps at 32 bits. Next drops the weak low 8 bits;
// the 24 left fit a float exactly, so the result is at least 0 and below 1. State 7, for example,
// gives 0.239.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

// The map's colours from its top (0) to its bottom (1): top, middle, bottom of the sky and the
// tint of its lights.
struct Stop {
    float at;
    uint32_t sky, glow;
};
// Positions must rise strictly, since SkyAt divides by the gap between neighbours, and run from 0
// to 1 to cover its clamped input.
constexpr Stop ALONG[] = {
    {0.00f, 0x3B2A80, 0xC9B6FF}, // dawn violet
    {0.18f, 0x1D4F86, 0x9FE4FF}, // lagoon
    {0.36f, 0x1F6A55, 0xB8FFC8}, // forest
    {0.54f, 0x7A3A5E, 0xFFC49A}, // sunset rose
    {0.72f, 0x5A2A1A, 0xFFD27A}, // ember
    {1.00f, 0x0E0F33, 0xE6E8FF}, // starry night
};

// Finds the first stop at or beyond t and blends from the one before it. For t = 0.225, between
// 0.18 and 0.36, u is 0.25 and smoothing makes it 0.156, so the colour is still mostly lagoon.
Color SkyAt(float t, bool glow) {
    t = std::clamp(t, 0.0f, 1.0f);
    for (size_t i = 1; i < std::size(ALONG); ++i) {
        if (t <= ALONG[i].at) {
            const Stop& a = ALONG[i - 1];
            const Stop& b = ALONG[i];
            float u = (t - a.at) / (b.at - a.at);
            // Smooth through each stop so the change never shows a seam.
            u = u * u * (3 - 2 * u);
            return Mix(Color::Hex(glow ? a.glow : a.sky), Color::Hex(glow ? b.glow : b.sky), u);
        }
    }
    // A clamped t has already returned by the stop at 1.00; this answers with the last colour
    // should the table end earlier.
    return Color::Hex(glow ? ALONG[std::size(ALONG) - 1].glow : ALONG[std::size(ALONG) - 1].sky);
}

} // namespace

engine::Bitmap MapButton(MapButtonKind kind, int px) {
    assert(px >= 8 && "A map button needs at least 8 x 8 pixels");
    Canvas c = Canvas::Centred(px);
    const Vec2 o{0, 0};
    const float r = 0.42f;
    Shape disc = Shape::Circle(o, r);
    Color base = kind == MapButtonKind::Locked ? Color::Hex(0x59607A)
                 : kind == MapButtonKind::Open ? Color::Hex(0x7B4DFF)
                                               : Color::Hex(0xF2A53A);
    c.DropShadow(disc, {0, 0.035f}, 0.05f, Color{0.02f, 0.0f, 0.1f, 0.55f});
    // A rim a shade darker, then the domed face lit from the top left.
    c.Fill(disc, Paint::Solid(Darker(base, 0.45f)));
    Shape face = Shape::Circle({0, -0.015f}, r - 0.045f);
    c.Fill(face,
           Paint::Radial({-0.12f, -0.16f}, r * 1.25f,
                         {{0, Lighter(base, 0.45f)}, {0.55f, base}, {1, Darker(base, 0.25f)}}));
    c.InnerHighlight(face, LIGHT * -1.0f, 0.05f, Color{0, 0, 0, 0.22f});
    c.InnerHighlight(face, LIGHT, 0.035f, Color{1, 1, 1, 0.45f});
    // Gloss across the upper half.
    c.Fill(Shape::Ellipse({-0.03f, -0.17f}, {0.25f, 0.12f}),
           Paint::Linear({0, -0.29f}, {0, -0.05f}, Color{1, 1, 1, 0.42f}, Color{1, 1, 1, 0.0f}));
    if (kind == MapButtonKind::Locked) {
        // A small padlock: hoop and body, in the upper half, so the level's number (drawn
        // over the face) can be read beneath it.
        const float k = 0.7f;
        auto at = [k](float x, float y) { return Vec2{x * k, (y - 0.035f) * k - 0.2f}; };
        Shape hoop = Shape::Arc(at(0, -0.05f), 0.1f * k, PI, 2 * PI, 0.055f * k);
        Shape legs = Shape::Union({Shape::Line(at(-0.1f, -0.05f), at(-0.1f, 0.02f), 0.055f * k),
                                   Shape::Line(at(0.1f, -0.05f), at(0.1f, 0.02f), 0.055f * k)});
        Vec2 corner = at(-0.16f, 0.0f);
        Shape body = Shape::RoundedRect({corner.x, corner.y, 0.32f * k, 0.22f * k}, 0.05f * k);
        Shape hole = Shape::Circle(at(0, 0.1f), 0.035f * k);
        Shape lock = Shape::Union({hoop, legs, body.Minus(hole)});
        c.DropShadow(lock, {0, 0.02f}, 0.03f, Color{0, 0, 0, 0.4f});
        c.Fill(lock, Paint::Linear(at(0, -0.15f), at(0, 0.22f), Color::Hex(0xE8EAF2),
                                   Color::Hex(0xA8ADC0)));
    } else if (kind == MapButtonKind::Won) {
        // A thin gold ring of honour.
        c.Fill(Shape::Ring(o, r - 0.02f, 0.025f), Paint::Solid(Color::Hex(0xFFF2B0, 0.8f)));
    }
    return c.ToBitmap();
}

engine::Bitmap StarMarker(int px) {
    assert(px >= 8 && "The star marker needs at least 8 x 8 pixels");
    Canvas c = Canvas::Centred(px);
    DrawGoldStar(c, {0, 0.0f}, 0.36f, true);
    DrawTwinkle(c, {0.3f, -0.3f}, 0.12f, Color{1, 1, 0.9f, 0.9f});
    return c.ToBitmap();
}

namespace {

// The road from the right end of the row at height `row` (view units, y down) back to the left
// end of the next row, 1.5 lower: a bend down on the right, a run between the rows (below the
// first row's star slots, above the next row's buttons) and a bend down on the left.
constexpr float RUN_BELOW = 0.83f;

void ReturnRoad(float row, std::vector<Shape>& road, std::vector<Shape>& dots) {
    const float run = row + RUN_BELOW;
    const float right = RUN_BELOW / 2, left = (1.5f - RUN_BELOW) / 2;
    road.push_back(Shape::Arc({2, row + right}, right, -PI / 2, PI / 2, 0.01f));
    road.push_back(Shape::Line({2, run}, {-2, run}, 0.01f));
    road.push_back(Shape::Arc({-2, run + left}, left, PI / 2, 3 * PI / 2, 0.01f));
    for (float x = -1.75f; x <= 1.76f; x += 0.5f)
        dots.push_back(Shape::Circle({x, run}, 0.045f));
    for (int i = 1; i < 4; ++i) {
        float a = -PI / 2 + PI * float(i) / 4.0f;
        dots.push_back(
            Shape::Circle({2 + std::cos(a) * right, row + right + std::sin(a) * right}, 0.045f));
    }
    dots.push_back(Shape::Circle({-2 - left, run + left}, 0.045f));
}

} // namespace

engine::Bitmap MapPathTile(int pxPerUnit, PathTileKind kind) {
    assert(pxPerUnit >= 4 && "The path tile needs at least 4 pixels per unit");
    const int w = 6 * pxPerUnit, h = 3 * pxPerUnit + 2 * PATH_TILE_LAP;
    Canvas c(w, h);
    // View units are map units with the origin at the period's top middle, y down.
    c.SetView({float(w) / 2, float(PATH_TILE_LAP)}, float(pxPerUnit));
    // Levels run left to right along each row, and the road returns to the left between rows,
    // so it passes the buttons in the order they are played.
    std::vector<Shape> road = {
        Shape::Line({-2, 0.75f}, {2, 0.75f}, 0.01f),
        Shape::Line({-2, 2.25f}, {2, 2.25f}, 0.01f),
    };
    std::vector<Shape> dots;
    for (float x = -1.75f; x <= 1.76f; x += 0.5f) {
        dots.push_back(Shape::Circle({x, 0.75f}, 0.045f));
        dots.push_back(Shape::Circle({x, 2.25f}, 0.045f));
    }
    ReturnRoad(0.75f, road, dots);
    // The way on to the next tile's first row, and the end of the one coming from the tile
    // above: the canvas keeps what falls inside, so neighbouring tiles meet.
    if (kind != PathTileKind::Last) ReturnRoad(2.25f, road, dots);
    if (kind != PathTileKind::First) ReturnRoad(-0.75f, road, dots);
    Shape centre = Shape::Union(road);
    Shape band = centre.Grown(0.2f);
    c.DropShadow(band, {0, 0.05f}, 0.08f, Color{0.02f, 0.0f, 0.08f, 0.35f});
    c.Fill(band.Grown(0.04f), Paint::Solid(Color::Hex(0x5A4470)));
    c.Fill(band, Paint::Solid(Color::Hex(0xE9D8B8)));
    c.InnerHighlight(band, {0, -1}, 0.05f, Color{1, 1, 1, 0.4f});
    c.InnerHighlight(band, {0, 1}, 0.06f, Color::Hex(0x7A5A3A, 0.35f));
    // Stepping stones along the middle of the road.
    c.FillMask(c.Coverage(dots), Paint::Solid(Color::Hex(0xC9A77A, 0.7f)));
    return c.ToBitmap();
}

engine::Bitmap MapBackdrop(float from, float to, int width, int height) {
    assert(width > 0 && height > 0 && "A backdrop needs a positive size");
    Canvas c(width, height);
    c.SetView({0, 0}, float(width));
    const float aspect = float(height) / float(width);
    // Larger than the picture by 0.1 on each side, which keeps the softened edges of the shape out
    // of view.
    const Shape all = Shape::RoundedRect({-0.1f, -0.1f, 1.2f, aspect + 0.2f}, 0);
    std::vector<ColorStop> stops;
    for (int i = 0; i <= 8; ++i) {
        float u = float(i) / 8.0f;
        // The first and last stops are the colours at from and to, so a stretch that starts where
        // another ends begins with the same sky.
        stops.push_back({u, SkyAt(from + (to - from) * u, false)});
    }
    c.Fill(all, Paint::Linear({0, 0}, {0, aspect}, stops));
    // Soft lights drifting along the way: their places follow the map position, so they never
    // repeat from one stretch to the next.
    Lcg rng{uint32_t(from * 1e6f) * 2654435761u + 7u};
    for (int i = 0; i < 10; ++i) {
        float x = rng.Next();
        float y = rng.Next() * aspect;
        // Multiplying two draws favours small lights: the radius runs from 0.04 to 0.16 but
        // averages 0.07. Adding, removing or reordering draws moves all the lights and stars that
        // follow.
        float r = 0.04f + 0.12f * rng.Next() * rng.Next();
        float along = from + (to - from) * (y / aspect);
        Color glow = SkyAt(along, true);
        float a = 0.06f + 0.08f * rng.Next();
        Vec2 p{x, y};
        c.Fill(Shape::Circle(p, r),
               Paint::Radial(p, r, {{0, glow.WithAlpha(a)}, {1, glow.WithAlpha(0.0f)}}));
    }
    // Small stars, more of them as the night comes.
    for (int i = 0; i < 14; ++i) {
        float x = rng.Next(), y = rng.Next() * aspect;
        float along = from + (to - from) * (y / aspect);
        // The limit is 0 up to 0.6 of the way and climbs to 0.8 at the end. At 0.8 it is 0.4, so
        // draws under 0.125 fall below the cut-off and one star in eight is dropped.
        float a = std::clamp((along - 0.6f) * 2.0f, 0.0f, 0.8f) * rng.Next();
        if (a < 0.05f) continue;
        c.Fill(Shape::Circle({x, y}, 0.008f + 0.01f * rng.Next()),
               Paint::Solid(Color{1, 1, 0.95f, a}));
    }
    return c.ToBitmap();
}

} // namespace art
