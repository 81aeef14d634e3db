// Scaled pictures kept between frames on the software renderer: a copy from the kept scaling
// comes out byte for byte as SDL's own scaled copy (inside the screen, past its sides, cut by a
// clip), only a copy that scrolls is kept, the same size once, and kept scalings go when their
// picture does, when they are no longer drawn, and past the budget.

#include "backend/headless/OffscreenTarget.hpp"
#include "support/Harness.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>

using backend::OffscreenTarget;
using engine::Color;
using engine::Rect;
using engine::Vertex;

namespace {

// Large enough for copies too large to be kept whole (backdrop bands, path tiles).
constexpr int W = 240;
constexpr int H = 180;

enum class Look {
    TRANSLUCENT, // half transparent at the edges, so blending shows in every pixel's value
    OPAQUE,      // as a backdrop band is (copied without blending)
    ROAD,        // as a path tile is: clear around a soft-edged opaque band and a bend
};

engine::Sprite Picture(Look look = Look::TRANSLUCENT) {
    engine::Bitmap b(20, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = b.At(x, y);
            p[0] = uint8_t(x * 12);
            p[1] = uint8_t(y * 18);
            p[2] = uint8_t(255 - x * 6 - y * 4);
            const bool rim = x == 0 || y == 0 || x == 19 || y == 13;
            const int road = std::min(std::abs(y - 5), std::abs(x - 15) + (y > 5 ? 0 : 9));
            switch (look) {
            case Look::TRANSLUCENT:
                p[3] = uint8_t(rim ? 90 : 200 + x);
                break;
            case Look::OPAQUE:
                p[3] = 255;
                break;
            case Look::ROAD:
                p[3] = uint8_t(road <= 1 ? 255 : road == 2 ? 120 : 0);
                break;
            }
        }
    return engine::Sprite::Make(std::move(b));
}

void Frame(OffscreenTarget& t, const engine::Sprite& s, Rect r, std::optional<Rect> clip,
           Color tint) {
    engine::RenderDevice& d = t.Device();
    d.BeginFrame(Color::Hex(0x304050));
    d.SetClip(clip);
    const std::array<Vertex, 4> v{{{{r.x, r.y}, tint, {0, 0}},
                                   {{r.x + r.w, r.y}, tint, {1, 0}},
                                   {{r.x + r.w, r.y + r.h}, tint, {1, 1}},
                                   {{r.x, r.y + r.h}, tint, {0, 1}}}};
    const std::array<int, 6> i{0, 1, 2, 0, 2, 3};
    d.DrawGeometry(&s, v, i);
    d.SetClip(std::nullopt);
    d.EndFrame();
}

// Bytes that differ, within the pixels `within` touches (all of them when not given).
int Differing(const OffscreenTarget& a, const OffscreenTarget& b, std::optional<Rect> within) {
    const Rect r = within.value_or(Rect{0, 0, W, H});
    int differing = 0;
    for (int y = int(std::floor(r.y)); y < int(std::ceil(r.y + r.h)); ++y)
        for (int x = int(std::floor(r.x)); x < int(std::ceil(r.x + r.w)); ++x) {
            uint8_t p[4], q[4];
            if (!a.ReadPixel(x, y, p) || !b.ReadPixel(x, y, q)) return -1;
            for (int c = 0; c < 4; ++c)
                differing += p[c] != q[c] ? 1 : 0;
        }
    return differing;
}

} // namespace

TEST(KeptStretches, CopiesFromTheKeptScalingMatchSdlsOwnScaledCopies) {
    test::Harness h;
    const engine::Sprite translucent = Picture(), opaque = Picture(Look::OPAQUE),
                         road = Picture(Look::ROAD);
    // RGBA is the pictures' own format; a window's has no alpha, and an opaque picture copied
    // untinted is kept converted to it.
    constexpr Uint32 WINDOW = SDL_PIXELFORMAT_RGB888, RGBA = SDL_PIXELFORMAT_RGBA32;
    constexpr Color WHITE = Color::White(), FADED{1, 1, 1, 0.6f}, TINTED{0.5f, 1, 0.8f, 1};
    const std::optional<Rect> CLIP = Rect{40.5f, 30, 100, 80};
    const struct {
        const char* what;
        Rect place;
        std::optional<Rect> clip;
        Color tint;
        Look look;
        Uint32 format;
        bool converted;
    } cases[] = {
        // clang-format off
        {"inside the screen", {10, 12, 201, 141}, std::nullopt, WHITE, Look::TRANSLUCENT, RGBA, false},
        {"past the left side", {-40, 20, 230, 131}, std::nullopt, WHITE, Look::TRANSLUCENT, RGBA, false},
        {"past both sides", {-30, 5, 300, 103}, std::nullopt, FADED, Look::TRANSLUCENT, RGBA, false},
        {"past the top", {20, -50, 190, 151}, std::nullopt, TINTED, Look::TRANSLUCENT, RGBA, false},
        {"cut by a clip", {15, 12, 210, 150}, CLIP, WHITE, Look::TRANSLUCENT, RGBA, false},
        {"opaque, in a window", {10, 12, 201, 141}, std::nullopt, WHITE, Look::OPAQUE, WINDOW, true},
        {"opaque, in a window, past both sides", {-30, 5, 300, 103}, std::nullopt, WHITE, Look::OPAQUE, WINDOW, true},
        {"opaque, in a window, cut by a clip", {15, 12, 210, 150}, CLIP, WHITE, Look::OPAQUE, WINDOW, true},
        {"opaque, in a window, faded", {-40, 20, 230, 131}, std::nullopt, FADED, Look::OPAQUE, WINDOW, false},
        {"opaque, in a window, tinted", {20, -50, 190, 151}, std::nullopt, TINTED, Look::OPAQUE, WINDOW, false},
        {"translucent, in a window", {-30, 5, 300, 103}, std::nullopt, WHITE, Look::TRANSLUCENT, WINDOW, false},
        {"opaque, in RGBA", {10, 12, 201, 141}, std::nullopt, WHITE, Look::OPAQUE, RGBA, false},
        {"a road", {-30, 5, 300, 103}, std::nullopt, WHITE, Look::ROAD, RGBA, false},
        {"a road, in a window", {-40, 20, 230, 131}, std::nullopt, WHITE, Look::ROAD, WINDOW, false},
        {"a road, in a window, cut by a clip", {15, 12, 210, 150}, CLIP, WHITE, Look::ROAD, WINDOW, false},
        {"a road, faded", {10, 12, 201, 141}, std::nullopt, FADED, Look::ROAD, RGBA, false},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Sprite& picture = c.look == Look::OPAQUE ? opaque
                                        : c.look == Look::ROAD ? road
                                                               : translucent;
        OffscreenTarget kept(W, H, "", c.format);
        OffscreenTarget plain(W, H, "", c.format);
        plain.Device().Stretches().SetBudget(0);
        // The later frames move the copy down by whole pixels, as a scrolled map moves it:
        // the same size, kept from the second frame on. Where a clip cuts the copy, it shows what
        // the whole copy shows there.
        for (int k = 0; k < 3; ++k) {
            const Rect at{c.place.x, c.place.y + float(2 * k), c.place.w, c.place.h};
            Frame(kept, picture, at, c.clip, c.tint);
            Frame(plain, picture, at, std::nullopt, c.tint);
            EXPECT_EQ(Differing(kept, plain, c.clip), 0) << "frame " << k;
        }
        // Kept once it scrolled; a cut copy was scaled for itself alone before that.
        EXPECT_EQ(kept.Device().Stretches().Count(), 1u);
        EXPECT_EQ(kept.Device().Stretches().ConvertedCount(), c.converted ? 1u : 0u);
        EXPECT_EQ(kept.Device().Stretches().Made(), c.clip ? 2u : 1u);
        EXPECT_EQ(plain.Device().Stretches().Count(), 0u);
    }
}

TEST(KeptStretches, OnlyAScrollingCopyIsKeptAndItGoesWithItsPictureOrWhenNoLongerDrawn) {
    test::Harness h;
    OffscreenTarget target(W, H, "");
    const auto& kept = target.Device().Stretches();
    engine::Sprite still = Picture();
    std::optional<engine::Sprite> gone = Picture();
    // Drawn again where it was (a screen standing still, a popup animating over it): nothing
    // is kept. Drawn one row lower each frame (a scrolling map): kept from the second frame.
    for (int k = 0; k < 3; ++k)
        Frame(target, still, {0, 0, 200, 140}, std::nullopt, Color::White());
    EXPECT_EQ(kept.Count(), 0u);
    for (int k = 0; k < 3; ++k) {
        Frame(target, still, {0, float(k), 200, 140}, std::nullopt, Color::White());
        Frame(target, *gone, {0, float(k), 200, 140}, std::nullopt, Color::White());
    }
    EXPECT_EQ(kept.Count(), 2u);
    gone.reset();
    // The next frame finds the picture gone and lets its texture and scaling go.
    Frame(target, still, {0, 3, 200, 140}, std::nullopt, Color::White());
    EXPECT_EQ(kept.Count(), 1u);
    // Drawn at another size from now on: the old size's scaling goes after a few frames.
    for (int k = 0; k < 20; ++k)
        Frame(target, still, {0, float(k), 190, 135}, std::nullopt, Color::White());
    EXPECT_EQ(kept.Count(), 1u);
    EXPECT_EQ(kept.Made(), 3u);
}

TEST(KeptStretches, KeepsNoMoreThanItsBudgetEvenWithinAFrame) {
    test::Harness h;
    OffscreenTarget target(W, H, "");
    auto& kept = target.Device().Stretches();
    kept.SetBudget(200 * 140 * 4 + 100); // room for one 200 x 140 scaling
    const engine::Sprite a = Picture(), b = Picture();
    OffscreenTarget plain(W, H, "");
    plain.Device().Stretches().SetBudget(0);
    // Both scroll by a row a frame; only one fits.
    for (int k = 0; k < 3; ++k)
        for (OffscreenTarget* t : {&target, &plain}) {
            engine::RenderDevice& d = t->Device();
            d.BeginFrame(Color::Black());
            for (const engine::Sprite* s : {&a, &b}) {
                const float y = float(3 + k);
                const std::array<Vertex, 4> v{{{{2, y}, Color::White(), {0, 0}},
                                               {{202, y}, Color::White(), {1, 0}},
                                               {{202, y + 140}, Color::White(), {1, 1}},
                                               {{2, y + 140}, Color::White(), {0, 1}}}};
                const std::array<int, 6> i{0, 1, 2, 0, 2, 3};
                d.DrawGeometry(s, v, i);
            }
            d.EndFrame();
        }
    EXPECT_EQ(kept.Count(), 1u);
    EXPECT_LE(kept.Bytes(), 200u * 140u * 4u + 100u);
    EXPECT_EQ(Differing(target, plain, std::nullopt), 0)
        << "the second picture was scaled as drawn";
}

// A picture drawn into the recorder's layer (a still backdrop) is drawn there once and copied
// from the layer after: it keeps no scaling, and the layer shows what a direct copy shows.
TEST(KeptStretches, APictureDrawnIntoTheLayerKeepsNoScaling) {
    test::Harness h;
    const engine::Sprite picture = Picture();
    OffscreenTarget layered(W, H, "");
    OffscreenTarget plain(W, H, "");
    plain.Device().Stretches().SetBudget(0);
    engine::RenderDevice& d = layered.Device();
    ASSERT_TRUE(d.BeginLayer(Color::Hex(0x304050)));
    const std::array<Vertex, 4> v{{{{10, 12}, Color::White(), {0, 0}},
                                   {{211, 12}, Color::White(), {1, 0}},
                                   {{211, 153}, Color::White(), {1, 1}},
                                   {{10, 153}, Color::White(), {0, 1}}}};
    const std::array<int, 6> i{0, 1, 2, 0, 2, 3};
    d.DrawGeometry(&picture, v, i);
    d.EndLayer();
    d.BeginFrame(Color::Hex(0x304050));
    d.DrawLayer();
    d.EndFrame();
    Frame(plain, picture, {10, 12, 201, 141}, std::nullopt, Color::White());
    EXPECT_EQ(Differing(layered, plain, std::nullopt), 0);
    EXPECT_EQ(layered.Device().Stretches().Count(), 0u);
}
