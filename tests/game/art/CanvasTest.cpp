/*
 * Checks 2D drawing from the bottom up. Shapes are tested first as signed distances, including the
 * pruned copies used to speed up drawing. Canvas tests then fill shapes with paints and read the
 * result back through ToBitmap as 8-bit colour and alpha. Expected values come from geometry, such
 * as a circle's area or a square's centre, with small tolerances for rounding and edge smoothing.
 * Each test builds its own canvases, so they share no state.
 */
#include "game/art/Canvas.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace art {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float PI = std::numbers::pi_v<float>;

// Adds up coverage in pixels, a full pixel counting as 1, so an opaque shape's sum approximates
// its area.
double AlphaSum(const engine::Bitmap& b) {
    double sum = 0;
    for (size_t i = 3; i < b.pixels.size(); i += 4)
        sum += b.pixels[i] / 255.0;
    return sum;
}

// Distances are negative inside, zero on the outline and positive outside.
TEST(ShapeTest, DistancesOfPrimitives) {
    struct Case {
        const char* name;
        Shape shape;
        Vec2 at;
        float expected;
    };
    // Some values worked out: the rounded corner's arc is centred at (3,3), so (5,5) lies sqrt(8)
    // - 1 away. Line, ring and arc widths count half to each side, so the ring's hole gives |0 -
    // 5| - 1 = 4. The arc gap is measured to the nearer end at (0,5), sqrt(50) away, less 1. Minus
    // takes the larger of -4 and 2, which leaves the centre 2 outside.
    const Case cases[] = {
        {"circle outside", Shape::Circle({0, 0}, 2), {5, 0}, 3},
        {"circle inside", Shape::Circle({0, 0}, 2), {0, 1}, -1},
        {"ellipse on edge", Shape::Ellipse({0, 0}, {4, 2}), {4, 0}, 0},
        {"rect side", Shape::RoundedRect({0, 0, 4, 2}, 0), {6, 1}, 2},
        {"rect inside", Shape::RoundedRect({0, 0, 4, 2}, 0), {2, 1}, -1},
        {"rounded corner", Shape::RoundedRect({0, 0, 4, 4}, 1), {5, 5}, std::sqrt(8.0f) - 1},
        {"polygon edge", Shape::Polygon({{0, 0}, {4, 0}, {0, 4}}), {2, -1}, 1},
        {"polygon inside", Shape::Polygon({{0, 0}, {4, 0}, {0, 4}}), {1, 1}, -1},
        {"line side", Shape::Line({0, 0}, {10, 0}, 2), {5, 3}, 2},
        {"line cap", Shape::Line({0, 0}, {10, 0}, 2), {13, 0}, 2},
        {"ring hole", Shape::Ring({0, 0}, 5, 2), {0, 0}, 4},
        {"arc gap", Shape::Arc({0, 0}, 5, 0, PI / 2, 2), {-5, 0}, std::sqrt(50.0f) - 1},
        {"grown", Shape::Circle({0, 0}, 2).Grown(1), {5, 0}, 2},
        {"moved", Shape::Circle({0, 0}, 2).Moved({3, 0}), {3, 0}, -2},
        {"rotated", Shape::RoundedRect({-4, -1, 8, 2}, 0).Rotated(PI / 2, {0, 0}), {0, 3}, -1},
        {"minus", Shape::Circle({0, 0}, 4).Minus(Shape::Circle({0, 0}, 2)), {0, 0}, 2},
        {"outlined", Shape::Circle({0, 0}, 4).Outlined(2), {0, 0}, 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.shape.Distance(c.at), c.expected, 1e-3f) << c.name;
}

// Drawing only evaluates nearby parts of a shape; that must never change a distance.
TEST(ShapeTest, PrunedShapeKeepsDistancesWithinReach) {
    std::vector<Shape> strands;
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * PI / 6;
        // Twelve strands 30 degrees apart all meet at the origin, so many parts are near there and
        // few are near further out.
        strands.push_back(Shape::Line({0, 0}, Vec2{std::cos(a), std::sin(a)} * 10, 0.5f));
    }
    const Shape shapes[] = {
        Shape::Union(strands),
        Shape::Polyline({{-8, -3}, {-4, 3}, {0, -3}, {4, 3}, {8, -3}}, 1),
        Shape::Polygon({{0, -9}, {2, -2}, {9, 0}, {2, 2}, {0, 9}, {-2, 2}, {-9, 0}, {-2, -2}}),
        Shape::Union(strands).Grown(0.3f).Intersect(Shape::Circle({0, 0}, 8)),
    };
    const float reach = 1.5f;
    for (size_t s = 0; s < std::size(shapes); ++s) {
        for (int cy = -8; cy <= 8; cy += 2) {
            for (int cx = -8; cx <= 8; cx += 2) {
                // The small offset keeps the centres off the shapes' axes of symmetry, where
                // several parts would be equally near.
                Vec2 centre{float(cx) + 0.3f, float(cy) - 0.2f};
                Shape pruned = shapes[s].Pruned(centre, reach);
                for (int k = 0; k < 8; ++k) {
                    float a = float(k) * PI / 4;
                    // Pruning keeps distances only within reach of the centre, so the probes sit
                    // at 1.35 of the allowed 1.5, in eight directions.
                    Vec2 p = centre + Vec2{std::cos(a), std::sin(a)} * (reach * 0.9f);
                    ASSERT_NEAR(pruned.Distance(p), shapes[s].Distance(p), 1e-4f)
                        << "shape " << s << " at " << p.x << "," << p.y;
                }
            }
        }
    }
}

TEST(CanvasTest, CircleCoversItsAreaWithSmoothEdges) {
    Canvas c(64, 64);
    c.Fill(Shape::Circle({32, 32}, 20), Paint::Solid(Color::White()));
    engine::Bitmap b = c.ToBitmap();
    // The area is PI * 20 * 20, about 1257 pixels, and the sum may be off by about 6.
    EXPECT_NEAR(AlphaSum(b), PI * 400, PI * 400 * 0.005);
    int partial = 0;
    for (size_t i = 3; i < b.pixels.size(); i += 4)
        partial += (b.pixels[i] > 0 && b.pixels[i] < 255) ? 1 : 0;
    // Every edge pixel is partly covered: about one ring of the circumference.
    EXPECT_GT(partial, int(2 * PI * 20 * 0.8));
    EXPECT_EQ(b.At(32, 32)[3], 255);
    EXPECT_EQ(b.At(0, 0)[3], 0);
}

TEST(CanvasTest, OverCompositesStraightAlpha) {
    Canvas c(4, 4);
    const Shape all = Shape::RoundedRect({0, 0, 4, 4}, 0);
    c.Fill(all, Paint::Solid(Color{1, 0, 0, 0.5f}));
    // Half-transparent red over nothing stays pure red at half alpha (no dark fringe).
    const engine::Bitmap over = c.ToBitmap();
    const uint8_t* p = over.At(1, 1);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[3], 128, 1);

    Canvas d(4, 4);
    d.Fill(all, Paint::Solid(Color{0, 0, 1, 1}));
    // Half red over opaque blue leaves half of each colour, about 128, while alpha is 0.5 + 1 *
    // 0.5 = 1, so the result stays opaque.
    d.Fill(all, Paint::Solid(Color{1, 0, 0, 0.5f}));
    const engine::Bitmap mixed = d.ToBitmap();
    const uint8_t* q = mixed.At(1, 1);
    EXPECT_NEAR(q[0], 128, 1);
    EXPECT_NEAR(q[2], 128, 1);
    EXPECT_EQ(q[3], 255);
}

TEST(CanvasTest, GradientsRunBetweenTheirStopsAndClamp) {
    Paint linear = Paint::Linear({0, 0}, {10, 0}, Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
    // x = 5 is halfway between the stops. The y value has no effect because the gradient runs
    // along x.
    EXPECT_NEAR(linear.At({5, 3}).r, 0.5f, 0.01f);
    EXPECT_NEAR(linear.At({-5, 0}).r, 1.0f, 1e-4f);
    EXPECT_NEAR(linear.At({20, 0}).b, 1.0f, 1e-4f);
    Paint radial = Paint::Radial({0, 0}, 10, Color::White(), Color{1, 1, 1, 0});
    EXPECT_NEAR(radial.At({0, 5}).a, 0.5f, 0.01f);
    // Fading to transparent keeps the colour instead of greying it.
    Paint fade = Paint::Linear({0, 0}, {10, 0}, Color{1, 0, 0, 1}, Color{0, 0, 0, 0});
    EXPECT_NEAR(fade.At({5, 0}).r, 1.0f, 0.01f);
    // The premultiplied lookup agrees with the straight colour.
    Color s = linear.At({3, 0}), pm = linear.PremultipliedAt({3, 0});
    EXPECT_NEAR(pm.r, s.r * s.a, 0.01f);
    EXPECT_NEAR(pm.b, s.b * s.a, 0.01f);
}

TEST(CanvasTest, SelfCrossingPolygonFollowsEvenOdd) {
    Canvas c(100, 100);
    std::vector<Vec2> pentagram;
    for (int i = 0; i < 5; ++i) {
        // Each step turns 144 degrees, so every line skips a corner and the outline crosses
        // itself. The first corner is at (50,5), which puts (50,12) just inside that tip.
        float a = -PI / 2 + float(i) * 4 * PI / 5;
        pentagram.push_back(Vec2{50, 50} + Vec2{std::cos(a), std::sin(a)} * 45);
    }
    c.Fill(Shape::Polygon(pentagram), Paint::Solid(Color::White()));
    engine::Bitmap b = c.ToBitmap();
    EXPECT_EQ(b.At(50, 50)[3], 0) << "the inner pentagon is covered twice, so it is a hole";
    EXPECT_EQ(b.At(50, 12)[3], 255) << "a point is covered once";
}

TEST(CanvasTest, ShadowIsSoftAndMovedClipAndMaskStayInside) {
    Canvas c(80, 80);
    const Shape square = Shape::RoundedRect({20, 20, 30, 30}, 0);
    c.DropShadow(square, {10, 10}, 6, Color{0, 0, 0, 1});
    engine::Bitmap b = c.ToBitmap();
    // Centre of mass moves with the offset; the blur spreads alpha past the shape's edge.
    double sx = 0, sy = 0, sum = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            double a = b.At(x, y)[3];
            sx += a * x;
            sy += a * y;
            sum += a;
        }
    }
    // The square spans 20 to 50 and its shadow 30 to 60, centred on 45. Pixel x covers x to x + 1,
    // so in pixel indices the centre is 44.5. An even blur does not move it.
    EXPECT_NEAR(sx / sum, 44.5, 1.0);
    EXPECT_NEAR(sy / sum, 44.5, 1.0);
    // Pixel 62 lies just past the shadow's edge at 60, so only the blur can reach it, and it must
    // be partly transparent.
    EXPECT_GT(b.At(62, 45)[3], 0);
    EXPECT_LT(b.At(62, 45)[3], 200);

    Canvas d(40, 40);
    d.ClipTo(Shape::Circle({20, 20}, 10));
    d.Fill(Shape::RoundedRect({0, 0, 40, 40}, 0), Paint::Solid(Color::White()));
    // The clip acts at the moment of filling, so clearing it afterwards does not bring back the
    // corners that were cut off.
    d.ClearClip();
    engine::Bitmap e = d.ToBitmap();
    EXPECT_EQ(e.At(20, 20)[3], 255);
    EXPECT_EQ(e.At(2, 2)[3], 0);

    Mask m = d.Coverage(Shape::Circle({20, 20}, 5));
    EXPECT_FLOAT_EQ(m.At(20, 20), 1.0f);
    EXPECT_FLOAT_EQ(m.At(5, 5), 0.0f);
    // Pixel (20,26) has its centre about 6.5 from the middle, outside the radius of 5, and (20,24)
    // about 4.5, inside it. The softness of 6 must affect both.
    Mask soft = d.Coverage(Shape::Circle({20, 20}, 5), 6);
    EXPECT_GT(soft.At(20, 26), 0.0f) << "a soft edge reaches past the outline";
    EXPECT_LT(soft.At(20, 24), 1.0f) << "and fades inside it";
}

TEST(CanvasTest, ViewScalesShapesAndStretchKeepsColours) {
    Canvas c(50, 50);
    // The view puts the origin at (25,25) and makes one unit 50 pixels, so a radius of 0.2 becomes
    // 10 pixels and the area PI * 100.
    c.SetView({25, 25}, 50);
    c.Fill(Shape::Circle({0, 0}, 0.2f), Paint::Solid(Color::White()));
    EXPECT_NEAR(AlphaSum(c.ToBitmap()), PI * 100, PI * 100 * 0.01);

    Canvas small(8, 8);
    small.Fill(Shape::RoundedRect({0, 0, 8, 8}, 0), Paint::Solid(Color::Hex(0x336699)));
    // The stretch is uneven, 8 times across and 6 times down. The source is one flat opaque
    // colour, so any blending between pixels must return that same colour, including at the
    // borders.
    engine::Bitmap big = small.ToBitmapStretched(64, 48);
    ASSERT_EQ(big.width, 64);
    ASSERT_EQ(big.height, 48);
    for (int y = 0; y < 48; y += 7) {
        for (int x = 0; x < 64; x += 5) {
            const uint8_t* p = big.At(x, y);
            EXPECT_NEAR(p[0], 0x33, 1);
            EXPECT_NEAR(p[2], 0x99, 1);
            EXPECT_EQ(p[3], 255);
        }
    }
}

} // namespace
} // namespace art
