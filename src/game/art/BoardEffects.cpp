/*
 * Paints the selection marker and the particle and burst pictures as stacked vector layers. Each
 * public function makes its own canvas, fills shapes from the back layer to the front one, and
 * returns the pixels as a bitmap, so calls share no state and the same size gives the same
 * picture. The square pictures use the centred view, where coordinates run from -0.5 to 0.5
 * whatever the pixel size. The bolt sets a view of its own, measured in thicknesses. Layer order
 * matters throughout, because a later fill composites over the earlier ones.
 */
#include "game/art/BoardEffects.hpp"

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

// Swaps rows and columns, so pixel (x, y) lands on (y, x) and a 200 x 40 picture becomes 40 x 200.
// This mirrors across the diagonal rather than rotating: the left end becomes the top.
engine::Bitmap Transposed(const engine::Bitmap& b) {
    engine::Bitmap out(b.height, b.width);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            std::copy_n(b.At(x, y), 4, out.At(y, x));
    return out;
}

} // namespace

engine::Bitmap Selector(int ppu) {
    Canvas c = Canvas::Centred(ppu);
    const float e = 0.44f, arm = 0.2f;
    std::vector<Shape> brackets;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks left or right and i < 2 picks the top, so i = 0 gives the top-left
        // bracket: (-0.44, -0.24) to the corner (-0.44, -0.44) to (-0.24, -0.44).
        float sx = (i % 2 == 0) ? -1.0f : 1.0f;
        float sy = (i < 2) ? -1.0f : 1.0f;
        brackets.push_back(Shape::Polyline(
            {{sx * e, sy * (e - arm)}, {sx * e, sy * e}, {sx * (e - arm), sy * e}}, 0.06f));
    }
    Shape marks = Shape::Union(brackets);
    Shape frame = Shape::RoundedRect({-0.45f, -0.45f, 0.9f, 0.9f}, 0.12f).Outlined(0.014f);
    // The halo also covers the marks themselves, so it has to go down before them or it would tint
    // their gradient.
    c.Glow(marks, 0.08f, Color::Hex(0xFFD54A, 0.9f));
    c.Fill(frame, Paint::Solid(Color::Hex(0xFFF3C0, 0.45f)));
    // Slightly fatter dark copy; the lighter marks drawn over it leave only a thin rim showing.
    c.Fill(marks.Grown(0.012f), Paint::Solid(Color::Hex(0x5A3400, 0.8f)));
    c.Fill(marks, Paint::Linear({0, -0.5f}, {0, 0.5f}, Color::Hex(0xFFFBE8), Color::Hex(0xFFD86A)));
    return c.ToBitmap();
}

engine::Bitmap Spark(int px) {
    Canvas c = Canvas::Centred(px);
    c.Fill(Shape::Circle({0, 0}, 0.5f), Paint::Radial({0, 0}, 0.5f,
                                                      {{0, Color{1, 1, 1, 0.7f}},
                                                       {0.3f, Color{1, 0.97f, 0.85f, 0.25f}},
                                                       {1, Color{1, 0.95f, 0.8f, 0}}}));
    c.Fill(Shape::Polygon(StarPoints({0, 0}, 0.48f, 0.07f, 4, -PI / 2)),
           Paint::Radial({0, 0}, 0.48f, Color::White(), Color{1, 1, 0.95f, 0.5f}));
    // The start angle differs from the large star's by 45 degrees, half the spacing of four
    // points, so the small points fall between the large ones.
    c.Fill(Shape::Polygon(StarPoints({0, 0}, 0.24f, 0.05f, 4, -PI / 4)),
           Paint::Solid(Color{1, 1, 1, 0.6f}));
    return c.ToBitmap();
}

engine::Bitmap Ring(int px) {
    Canvas c = Canvas::Centred(px);
    Shape ring = Shape::Ring({0, 0}, 0.38f, 0.05f);
    c.Glow(ring, 0.1f, Color{1, 1, 1, 0.55f});
    c.Fill(ring, Paint::Solid(Color::White()));
    return c.ToBitmap();
}

engine::Bitmap Shard(int px) {
    Canvas c = Canvas::Centred(px);
    std::vector<Vec2> outline = {{-0.36f, -0.16f}, {0.06f, -0.42f}, {0.4f, 0.12f}, {-0.08f, 0.4f}};
    Shape shard = Shape::Polygon(outline);
    // The base grey stays visible as the fourth facet: the three triangles below share the point
    // (0.05, 0.02) and leave out the side from (-0.08, 0.4) to (-0.36, -0.16).
    c.Fill(shard, Paint::Solid(Color::Hex(0xB8B8C4)));
    c.ClipTo(shard);
    c.Fill(Shape::Polygon({{-0.36f, -0.16f}, {0.06f, -0.42f}, {0.05f, 0.02f}}),
           Paint::Solid(Color::White()));
    c.Fill(Shape::Polygon({{0.06f, -0.42f}, {0.4f, 0.12f}, {0.05f, 0.02f}}),
           Paint::Solid(Color::Hex(0xE4E4EC)));
    c.Fill(Shape::Polygon({{0.4f, 0.12f}, {-0.08f, 0.4f}, {0.05f, 0.02f}}),
           Paint::Solid(Color::Hex(0x9A9AA8)));
    // A clip scales the coverage of everything drawn while it is set, so it is dropped before the
    // outline, which would otherwise be thinned along the edge.
    c.ClearClip();
    c.Fill(shard.Outlined(0.03f), Paint::Solid(Color{1, 1, 1, 0.5f}));
    return c.ToBitmap();
}

engine::Bitmap Glow(int px) {
    Canvas c = Canvas::Centred(px);
    // Falls off roughly like a gaussian and reaches zero just inside the edge.
    c.Fill(Shape::Circle({0, 0}, 0.5f), Paint::Radial({0, 0}, 0.5f,
                                                      {{0, Color{1, 1, 1, 1}},
                                                       {0.2f, Color{1, 1, 1, 0.8f}},
                                                       {0.45f, Color{1, 1, 1, 0.38f}},
                                                       {0.7f, Color{1, 1, 1, 0.12f}},
                                                       {1, Color{1, 1, 1, 0}}}));
    return c.ToBitmap();
}

// The bolt is painted lying down in both cases, and only the finished bitmap is turned for a
// vertical one.
engine::Bitmap LightningBolt(int lengthPx, int thicknessPx, bool vertical) {
    assert(lengthPx >= 4 && thicknessPx >= 4 && "LightningBolt needs at least 4 x 4 pixels");
    Canvas c(lengthPx, thicknessPx);
    // Units of the thickness: y runs -0.5..0.5, x runs 0..length.
    const float t = float(thicknessPx);
    c.SetView({0, t * 0.5f}, t);
    const float length = float(lengthPx) / t;

    // Zigzag with a fixed pattern of kinks so the bolt is the same every time.
    std::vector<Vec2> main, branch;
    const float step = 0.7f;
    // A 512 x 64 bolt has length 8, and 8 / 0.7 gives 11 segments. The minimum of 2 keeps the
    // division below valid and leaves at least one bend in a short bolt.
    const int kinks = std::max(2, int(length / step));
    uint32_t state = 0x2545F491u;
    // Yields values from -0.5 up to but not including 0.5, so main bends stay within 0.21 of the
    // centre line and branch bends within 0.3.
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24) - 0.5f;
    };
    for (int i = 0; i <= kinks; ++i) {
        float x = length * float(i) / float(kinks);
        // Both ends are pinned to the centre line, so the two strands meet there. Main and branch
        // draw from one sequence in turn; an extra or reordered call changes every later bend.
        float y = (i == 0 || i == kinks) ? 0.0f : next() * 0.42f;
        main.push_back({x, y});
        branch.push_back({x, (i == 0 || i == kinks) ? 0.0f : next() * 0.6f});
    }
    Shape bolt = Shape::Polyline(main, 0.14f);
    c.Fill(Shape::RoundedRect({0, -0.5f, length, 1.0f}, 0.5f),
           Paint::Linear({0, -0.5f}, {0, 0.5f},
                         {{0, Color::Hex(0x3A8CFF, 0)},
                          {0.5f, Color::Hex(0x6AB8FF, 0.35f)},
                          {1, Color::Hex(0x3A8CFF, 0)}}));
    c.Glow(bolt, 0.3f, Color::Hex(0x8CD2FF, 0.9f));
    c.Fill(Shape::Polyline(branch, 0.05f), Paint::Solid(Color::Hex(0xC8EEFF, 0.6f)));
    c.Fill(bolt, Paint::Solid(Color::Hex(0xDDF4FF)));
    c.Fill(Shape::Polyline(main, 0.06f), Paint::Solid(Color::White()));
    engine::Bitmap out = c.ToBitmap();
    return vertical ? Transposed(out) : out;
}

engine::Bitmap BombBurst(int px) {
    Canvas c = Canvas::Centred(px);
    c.Fill(Shape::Circle({0, 0}, 0.5f), Paint::Radial({0, 0}, 0.5f,
                                                      {{0, Color::Hex(0xFFF2B0, 0.9f)},
                                                       {0.45f, Color::Hex(0xFF9A2E, 0.55f)},
                                                       {1, Color::Hex(0xFF4A10, 0)}}));
    Shape burst = Shape::Polygon(StarPoints({0, 0}, 0.44f, 0.22f, 12, -PI / 2)).Grown(0.01f);
    c.Fill(burst, Paint::Radial({0, 0}, 0.44f,
                                {{0, Color::Hex(0xFFFFFF)},
                                 {0.35f, Color::Hex(0xFFE066)},
                                 {0.75f, Color::Hex(0xFF8A1C)},
                                 {1, Color::Hex(0xE8401A, 0.8f)}}));
    Shape inner = Shape::Polygon(StarPoints({0, 0}, 0.26f, 0.14f, 8, -PI / 8));
    c.Fill(inner, Paint::Radial({0, 0}, 0.26f, Color::White(), Color::Hex(0xFFF0A0)));
    c.Fill(Shape::Ring({0, 0}, 0.45f, 0.02f), Paint::Solid(Color{1, 0.95f, 0.8f, 0.6f}));
    return c.ToBitmap();
}

} // namespace art
