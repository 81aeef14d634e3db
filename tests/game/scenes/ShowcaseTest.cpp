// The showcase drawn offscreen: each piece appears where it was placed, in its own colours.

#include "backend/headless/OffscreenTarget.hpp"
#include "engine/Renderer.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/scenes/ShowcaseScene.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Draws the showcase scene into an offscreen target and compares mean colours read from the screen
// with means taken from the sprites' own bitmaps. Both samplers average a 7 by 7 square on the 0
// to 255 scale, and Distance reduces two means to one number for the thresholds. Each test sets
// the render device and registers the scenes before loading, then runs a frame or more so there
// are pixels to read.
struct Rgb {
    float r = 0, g = 0, b = 0;
};

// Mean colour of the opaque pixels in a small square around the centre of a bitmap.
Rgb SpriteCentre(const engine::Bitmap& bmp) {
    Rgb sum;
    int n = 0;
    // Nothing here checks bounds, so the bitmap must be at least 7 pixels on each side.
    for (int y = bmp.height / 2 - 3; y <= bmp.height / 2 + 3; ++y)
        for (int x = bmp.width / 2 - 3; x <= bmp.width / 2 + 3; ++x) {
            const uint8_t* p = bmp.At(x, y);
            // Translucent pixels would pull the mean away from what is seen on screen; if none is
            // opaque the result is black.
            if (p[3] < 250) continue;
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++n;
        }
    return n ? Rgb{sum.r / float(n), sum.g / float(n), sum.b / float(n)} : Rgb{};
}

Rgb ScreenAround(const backend::OffscreenTarget& target, int cx, int cy) {
    Rgb sum;
    int n = 0;
    for (int y = cy - 3; y <= cy + 3; ++y)
        for (int x = cx - 3; x <= cx + 3; ++x) {
            uint8_t p[4];
            // Unreadable pixels are left out of the mean, so a square over the edge averages what
            // remains.
            if (!target.ReadPixel(x, y, p)) continue;
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++n;
        }
    return n ? Rgb{sum.r / float(n), sum.g / float(n), sum.b / float(n)} : Rgb{};
}

// Straight-line distance in RGB: 20 off in each channel gives about 34.6, and black to white about
// 441.7.
float Distance(Rgb a, Rgb b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

} // namespace

TEST(Showcase, EveryPieceIsDrawnWhereItWasPlaced) {
    test::Harness h;
    backend::OffscreenTarget target(480, 800, "");
    h.engine().SetRenderDevice(&target.Device());
    scenes::RegisterAll(h.engine());
    h.Load("Showcase");
    h.Frame();
    const art::SpriteBank& bank = art::SpriteBank::Get();
    std::vector<Rgb> seen;
    for (int i = 0; i < 9; ++i) {
        // Index 7 is the multicolour piece and 8 the star; this order must match ShowcasePosition.
        const engine::Sprite& s =
            i < 7 ? bank.jewels[size_t(i)] : (i == 7 ? bank.multiColour : bank.star);
        engine::Vec2 world = scenes::ShowcasePosition(i);
        engine::Vec2 screen = engine::Camera::main->WorldToScreenPoint({world, 0});
        // Screen points count y upwards but pixel rows count down, so y 600 reads row 200 of the
        // 800.
        Rgb drawn = ScreenAround(target, int(screen.x), int(800 - screen.y));
        Rgb expected = SpriteCentre(*s.bitmap);
        EXPECT_LT(Distance(drawn, expected), 40.0f) << "piece " << i;
        seen.push_back(drawn);
    }
    // And the seven colours really are seven colours.
    for (int a = 0; a < 7; ++a)
        for (int b = a + 1; b < 7; ++b)
            EXPECT_GT(Distance(seen[size_t(a)], seen[size_t(b)]), 30.0f) << a << " vs " << b;
}

// On a landscape window and a tall phone the backdrop reaches every edge and every piece,
// its tile included, stays whole on screen.
TEST(Showcase, FitsLandscapeAndTallWindows) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1280, 800}, Size{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        test::Harness h;
        backend::OffscreenTarget target(size.w, size.h, "");
        // The screen must have the target's size, or projected points and pixels would not line
        // up.
        h.engine().SetScreen(size.w, size.h);
        h.engine().SetRenderDevice(&target.Device());
        scenes::RegisterAll(h.engine());
        h.Load("Showcase");
        h.Frames(2);
        engine::Camera* cam = engine::Camera::main;
        const engine::Color bare = cam->backgroundColor;
        const Rgb clear{bare.r * 255, bare.g * 255, bare.b * 255};
        // An inset of 8 keeps the whole square inside: x 5 to 11 at the left.
        for (int x : {8, size.w / 2, size.w - 8})
            EXPECT_GT(Distance(ScreenAround(target, x, size.h / 2), clear), 20.0f)
                << "the camera's bare colour shows at x " << x;
        for (int i = 0; i < 9; ++i) {
            engine::Vec2 world = scenes::ShowcasePosition(i);
            engine::Vec2 left = cam->WorldToScreenPoint({world.x - 0.6f, world.y, 0});
            engine::Vec2 right = cam->WorldToScreenPoint({world.x + 0.6f, world.y, 0});
            EXPECT_GE(left.x, 0) << "piece " << i << " is cut at the left";
            EXPECT_LE(right.x, float(size.w)) << "piece " << i << " is cut at the right";
        }
    }
}
