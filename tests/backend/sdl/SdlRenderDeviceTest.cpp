// The SDL render device drawn into an offscreen picture: colours land in the right byte order,
// textures sample the sprite's bitmap the right way up, blending uses straight alpha, clips
// hold, turned pictures match SDL's triangles, text shows where it is aligned, and a missing font
// or a bad path only logs.

#include "backend/sdl/SdlRenderDevice.hpp"
#include "backend/headless/OffscreenTarget.hpp"
#include "engine/Log.hpp"
#include "engine/PictureCache.hpp"
#include "engine/UI.hpp"
#include "support/Harness.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using backend::OffscreenTarget;
using backend::SdlRenderDevice;
using engine::Color;
using engine::Rect;
using engine::Vertex;

namespace {

using Rgba = std::array<int, 4>;

constexpr Color BACKGROUND = Color::Hex(0x102030);

Rgba PixelAt(const OffscreenTarget& target, int x, int y) {
    uint8_t rgba[4] = {0, 0, 0, 0};
    EXPECT_TRUE(target.ReadPixel(x, y, rgba)) << "pixel " << x << "," << y;
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Every pixel of a width x height target, row by row.
std::vector<Rgba> AllPixels(const OffscreenTarget& target, int width, int height) {
    std::vector<Rgba> all;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            all.push_back(PixelAt(target, x, y));
    return all;
}

bool Near(const Rgba& a, const Rgba& b, int tolerance) {
    for (size_t i = 0; i < 4; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}

void Quad(engine::RenderDevice& device, const engine::Sprite* sprite, Rect r, Color color) {
    const Vertex vertices[4] = {{{r.x, r.y}, color, {0, 0}},
                                {{r.x + r.w, r.y}, color, {1, 0}},
                                {{r.x + r.w, r.y + r.h}, color, {1, 1}},
                                {{r.x, r.y + r.h}, color, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    device.DrawGeometry(sprite, vertices, indices);
}

// Pixels brighter than the black background inside [x0, x1) x [y0, y1).
int LitPixels(const OffscreenTarget& target, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (PixelAt(target, x, y)[0] > 100) ++lit;
        }
    }
    return lit;
}

// Draws the geometry scene used by the pixel and PNG checks into a 64 x 64 target.
void DrawScene(OffscreenTarget& target) {
    engine::RenderDevice& device = target.Device();
    device.BeginFrame(BACKGROUND);

    // A solid red triangle in the top-left corner.
    const Color red{1, 0, 0, 1};
    const Vertex triangle[3] = {{{0, 0}, red, {}}, {{30, 0}, red, {}}, {{0, 30}, red, {}}};
    const int triangleIndices[3] = {0, 1, 2};
    device.DrawGeometry(nullptr, triangle, triangleIndices);

    // A 2 x 2 bitmap stretched over the top-right quarter: orange, green / blue, white.
    engine::Bitmap bitmap(2, 2);
    const uint8_t texels[4][4] = {
        {255, 128, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i)
        std::copy(texels[i], texels[i] + 4, bitmap.At(i % 2, i / 2));
    const engine::Sprite sprite = engine::Sprite::Make(std::move(bitmap));
    Quad(device, &sprite, {32, 0, 32, 32}, Color::White());

    // Half-transparent blue over the background.
    Quad(device, nullptr, {0, 32, 16, 16}, {0, 0, 1, 0.5f});

    // Yellow over the whole bottom half, clipped to a strip.
    device.SetClip(Rect{16, 32, 8, 32});
    Quad(device, nullptr, {0, 32, 64, 32}, {1, 1, 0, 1});
    // An empty clip shows nothing at all; it is not "no clip".
    device.SetClip(Rect{0, 0, 0, 10});
    Quad(device, nullptr, {0, 0, 64, 64}, {1, 0, 1, 1});
    device.SetClip(std::nullopt);
    device.EndFrame();
}

} // namespace

TEST(SdlRenderDevice, DrawsSolidTexturedBlendedAndClippedGeometry) {
    OffscreenTarget target(64, 64, "");
    DrawScene(target);

    const Rgba bg{0x10, 0x20, 0x30, 255};
    struct Case {
        int x, y;
        Rgba expected;
        const char* what;
    };
    const Case cases[] = {
        {4, 4, {255, 0, 0, 255}, "inside the triangle"},
        {28, 28, bg, "beyond the triangle's long edge"},
        {33, 1, {255, 128, 0, 255}, "top-left texel, bytes r,g,b,a"},
        {62, 1, {0, 255, 0, 255}, "top-right texel"},
        {33, 30, {0, 0, 255, 255}, "bottom-left texel: v = 0 is the bitmap's top row"},
        {62, 30, {255, 255, 255, 255}, "bottom-right texel"},
        {8, 40, {8, 16, 152, 255}, "straight-alpha blend of 50% blue"},
        {20, 50, {255, 255, 0, 255}, "inside the clip"},
        {30, 50, bg, "right of the clip"},
        {4, 60, bg, "left of the clip"},
    };
    for (const Case& c : cases) {
        const Rgba got = PixelAt(target, c.x, c.y);
        EXPECT_TRUE(Near(got, c.expected, 2))
            << c.what << " at " << c.x << "," << c.y << ": got " << got[0] << "," << got[1] << ","
            << got[2] << "," << got[3];
    }
    uint8_t rgba[4];
    EXPECT_FALSE(target.ReadPixel(64, 0, rgba));
    EXPECT_FALSE(target.ReadPixel(0, -1, rgba));
}

// A textured quad taller than two bands (a backdrop, the screen crack) is drawn as a stack of
// bands to keep the software renderer's scratch memory small. The bands must join with no row
// missing, doubled or shifted: at 1:1 and at whole-number enlargements, whatever band the
// quad's height ends in.
TEST(SdlRenderDevice, ATallTexturedQuadShowsEveryRowOfItsPictureInPlace) {
    struct Case {
        int height; // screen rows
        int scale;  // screen rows per picture row
    };
    for (const Case k :
         {Case{300, 1}, Case{263, 1}, Case{310, 1}, Case{300, 2}, Case{297, 3}, Case{316, 4}}) {
        OffscreenTarget target(8, 340, "");
        const int rows = k.height / k.scale;
        engine::Bitmap bitmap(4, rows);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* p = bitmap.At(x, y);
                p[0] = uint8_t(y & 255);
                p[1] = uint8_t(y >> 8 ? 200 : 40);
                p[2] = 77;
                p[3] = 255;
            }
        const engine::Sprite sprite = engine::Sprite::Make(std::move(bitmap));
        engine::RenderDevice& device = target.Device();
        device.BeginFrame(BACKGROUND);
        Quad(device, &sprite, {2, 10, 4, float(k.height)}, Color::White());
        device.EndFrame();
        int wrong = 0;
        for (int y = 0; y < k.height; ++y) {
            const int row = y / k.scale;
            const Rgba got = PixelAt(target, 3, 10 + y);
            if (Near(got, {row & 255, row >> 8 ? 200 : 40, 77, 255}, 1)) continue;
            if (++wrong <= 3)
                ADD_FAILURE() << k.height << " rows at " << k.scale << "x: screen row " << y
                              << " shows " << got[0] << "," << got[1];
        }
        const Rgba bg{0x10, 0x20, 0x30, 255};
        EXPECT_TRUE(Near(PixelAt(target, 3, 9), bg, 1)) << "above the quad";
        EXPECT_TRUE(Near(PixelAt(target, 3, 10 + k.height), bg, 1)) << "below the quad";
    }
}

// The software device copies level quads as rectangles and draws the rest (here a mirrored
// quad) as triangles. A copy takes its vertices' tint and alpha as triangles do; an opaque
// picture is copied without blending, and triangles of it drawn after still blend.
TEST(SdlRenderDevice, ACopiedQuadIsTintedByItsVerticesAndLeavesTrianglesBlending) {
    OffscreenTarget target(48, 16, "");
    engine::Bitmap bitmap(2, 2);
    for (int i = 0; i < 4; ++i) {
        uint8_t* p = bitmap.At(i % 2, i / 2);
        p[0] = p[1] = p[2] = p[3] = 255;
    }
    const engine::Sprite sprite = engine::Sprite::Make(std::move(bitmap));
    engine::RenderDevice& device = target.Device();
    device.BeginFrame(BACKGROUND);
    Quad(device, &sprite, {0, 0, 16, 16}, {1, 0, 0, 0.5f});
    Quad(device, &sprite, {16, 0, 16, 16}, Color::White());
    const Color halfWhite{1, 1, 1, 0.5f};
    const Vertex mirrored[4] = {{{32, 0}, halfWhite, {1, 0}},
                                {{48, 0}, halfWhite, {0, 0}},
                                {{48, 16}, halfWhite, {0, 1}},
                                {{32, 16}, halfWhite, {1, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    device.DrawGeometry(&sprite, mirrored, indices);
    device.EndFrame();

    const struct {
        int x;
        Rgba expected;
        const char* what;
    } cases[] = {
        {8, {(255 + 0x10) / 2, 0x20 / 2, 0x30 / 2, 255}, "copied: half-transparent red"},
        {24, {255, 255, 255, 255}, "copied: opaque white"},
        {40,
         {(255 + 0x10) / 2, (255 + 0x20) / 2, (255 + 0x30) / 2, 255},
         "triangles: half-transparent white"},
    };
    for (const auto& c : cases) {
        const Rgba got = PixelAt(target, c.x, 8);
        EXPECT_TRUE(Near(got, c.expected, 2))
            << c.what << ": got " << got[0] << "," << got[1] << "," << got[2];
    }
}

// The software device keeps a picture scaled to a size it keeps being drawn at, and blends that
// 1:1 instead of scaling it again. The kept copies must show exactly what SDL's own scaled copy
// shows (tinted, translucent, in the bands of a tall quad, cut by a clip), and a picture that
// grows, drawn at a new size every frame, must not fill the memory with sizes never drawn again.
TEST(SdlRenderDevice, APictureKeptAtItsScaledSizeShowsWhatSdlScaledAndSizesSeenOnceAreNotKept) {
    constexpr int W = 64, H = 300;
    OffscreenTarget target(W, H, "");
    auto& device = dynamic_cast<SdlRenderDevice&>(target.Device());
    engine::Bitmap bitmap(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = bitmap.At(x, y);
            p[0] = uint8_t(x * 16);
            p[1] = uint8_t(y * 16);
            p[2] = uint8_t(255 - x * 8);
            p[3] = uint8_t(x < 4 ? 255 : 60 + y * 12); // opaque and translucent parts
        }
    const engine::Sprite sprite = engine::Sprite::Make(std::move(bitmap));
    auto frame = [&](std::optional<Rect> clip) {
        device.BeginFrame(BACKGROUND);
        Quad(device, &sprite, {3, 3, 11, 11}, {1, 0.5f, 0.5f, 0.75f});
        Quad(device, &sprite, {20, 3, 5, 9}, Color::White());
        // Taller than two bands: drawn band by band, each kept on its own.
        Quad(device, &sprite, {40, 10, 10, 270}, {1, 1, 1, 0.6f});
        device.SetClip(clip);
        Quad(device, &sprite, {3, 20, 13, 13}, Color::White());
        device.SetClip(std::nullopt);
        device.EndFrame();
    };
    auto pixels = [&] { return AllPixels(target, W, H); };
    frame(std::nullopt);
    const std::vector<Rgba> bySdl = pixels();
    EXPECT_EQ(device.ScaledCopyBytes(), 0u) << "a size drawn once is only noted";
    // A popup that has just opened, or a board that has just settled, draws its pictures at
    // their sizes for a few frames and then stands still: nothing is kept for that.
    frame(std::nullopt);
    frame(std::nullopt);
    EXPECT_EQ(device.ScaledCopyBytes(), 0u) << "drawn at the same sizes in three frames only";
    EXPECT_TRUE(pixels() == bySdl);
    frame(std::nullopt);
    EXPECT_GT(device.ScaledCopyBytes(), 0u) << "drawn at the same sizes frame after frame: kept";
    EXPECT_TRUE(pixels() == bySdl) << "the kept copies blend as SDL's scaled copies did";

    // Cut by a clip, the part left shows the very pixels of the whole copy.
    frame(Rect{5, 24, 7, 20});
    for (int y = 18; y < 36; ++y)
        for (int x = 0; x < 18; ++x) {
            const bool inside = x >= 5 && x < 12 && y >= 24;
            const Rgba want = inside ? bySdl[size_t(y * W + x)] : Rgba{0x10, 0x20, 0x30, 255};
            EXPECT_EQ(PixelAt(target, x, y), want) << x << "," << y;
        }

    const size_t kept = device.ScaledCopyBytes();
    for (int size = 20; size < 40; ++size) {
        device.BeginFrame(BACKGROUND);
        Quad(device, &sprite, {0, 40, float(size), float(size)}, Color::White());
        device.EndFrame();
    }
    EXPECT_EQ(device.ScaledCopyBytes(), kept) << "a growing picture's sizes are not kept";

    // A screen left standing lets them go; drawn again, it shows the same.
    device.DropScaledCopies();
    EXPECT_EQ(device.ScaledCopyBytes(), 0u);
    for (int k = 0; k < 4; ++k)
        frame(std::nullopt);
    EXPECT_GT(device.ScaledCopyBytes(), 0u) << "kept again after they were let go";
    EXPECT_TRUE(pixels() == bySdl) << "kept again after they were let go";
}

// A kept copy's opaque middle (a button's face) is copied without blending and the rest around it
// blended: in the pictures' format and in a window's (no alpha), whole, cut by a clip, tinted and
// faded, over a background that differs pixel by pixel, the frame shows what SDL's blended copy
// of the whole picture showed.
TEST(SdlRenderDevice, AKeptPicturesOpaqueMiddleShowsWhatBlendingItWholeShowed) {
    constexpr int W = 96, H = 96;
    engine::Bitmap face(24, 24);
    engine::Bitmap ground(8, 8);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            uint8_t* p = face.At(x, y);
            const int edge = std::min({x, y, 23 - x, 23 - y});
            p[0] = uint8_t(40 + x * 8);
            p[1] = uint8_t(200 - y * 6);
            p[2] = uint8_t(90 + x * 3 + y * 2);
            p[3] = uint8_t(edge == 0 ? 0 : (edge < 4 ? 50 * edge : 255));
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = ground.At(x, y);
            p[0] = uint8_t(x * 31);
            p[1] = uint8_t(y * 29);
            p[2] = uint8_t((x ^ y) * 33);
            p[3] = 255;
        }
    const engine::Sprite faceSprite = engine::Sprite::Make(std::move(face));
    const engine::Sprite groundSprite = engine::Sprite::Make(std::move(ground));
    const struct {
        const char* what;
        Uint32 format;
        std::optional<Rect> clip;
        Color tint;
    } cases[] = {
        {"RGBA", SDL_PIXELFORMAT_RGBA32, std::nullopt, Color::White()},
        {"a window's format", SDL_PIXELFORMAT_RGB888, std::nullopt, Color::White()},
        {"cut by a clip", SDL_PIXELFORMAT_RGB888, Rect{20.5f, 9, 30, 41}, Color::White()},
        {"cut by a clip, RGBA", SDL_PIXELFORMAT_RGBA32, Rect{3, 30, 60, 12}, Color::White()},
        {"tinted", SDL_PIXELFORMAT_RGB888, std::nullopt, Color{1, 0.5f, 0.7f, 1}},
        {"faded", SDL_PIXELFORMAT_RGBA32, std::nullopt, Color{1, 1, 1, 0.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OffscreenTarget target(W, H, "", c.format);
        auto& device = dynamic_cast<SdlRenderDevice&>(target.Device());
        auto frame = [&] {
            device.BeginFrame(BACKGROUND);
            Quad(device, &groundSprite, {0, 0, W, H}, Color::White());
            device.SetClip(c.clip);
            Quad(device, &faceSprite, {7, 5, 41, 43}, c.tint);
            Quad(device, &faceSprite, {50, 52, 40, 40}, c.tint);
            device.SetClip(std::nullopt);
            device.EndFrame();
        };
        auto pixels = [&] { return AllPixels(target, W, H); };
        // The first frames are SDL's own scaled copies; from the fourth they are kept.
        frame();
        const std::vector<Rgba> bySdl = pixels();
        frame();
        frame();
        for (int k = 0; k < 2; ++k) {
            frame();
            EXPECT_GT(device.ScaledCopyBytes(), 0u);
            EXPECT_TRUE(pixels() == bySdl) << "frame " << k;
        }
    }
}

// A frame's clear (and a region's fill) is put off until something is drawn, so that a layer
// copied over all of it spares the fill; a frame or region that draws nothing is still cleared.
// A picture turned a little (a hinted jewel) comes out of the device as SDL's own triangles draw
// it, to the byte, tinted or not and under a clip; what the device keeps for it goes with the
// scaled copies.
TEST(SdlRenderDevice, ATurnedPictureShowsWhatSdlsTrianglesDrawAndItsKeptTexelsGo) {
    constexpr int SIZE = 72;
    engine::Bitmap bitmap(21, 19);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 21; ++x) {
            uint8_t* p = bitmap.At(x, y);
            p[0] = uint8_t(x * 12);
            p[1] = uint8_t(y * 13);
            p[2] = uint8_t(200 - x * y);
            // Clear at the corners, opaque in the middle, partly clear between.
            const int edge = std::min({x, y, 20 - x, 18 - y});
            p[3] = uint8_t(edge == 0 ? 0 : std::min(255, edge * 70));
        }
    const engine::Bitmap copy = bitmap;
    const engine::Sprite sprite = engine::Sprite::Make(std::move(bitmap));
    struct Case {
        const char* what;
        Color tint;
        std::optional<SDL_Rect> clip;
    };
    const Case cases[] = {
        {"as it is", Color::White(), std::nullopt},
        {"tinted and faded", Color{1, 0.6f, 0.3f, 0.7f}, std::nullopt},
        {"under a clip", Color::White(), SDL_Rect{20, 25, 30, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float a = 0.2f, cx = 35.4f, cy = 36.7f;
        std::array<Vertex, 4> v{};
        const float corners[4][4] = {
            {-15, -14, 0, 0}, {15, -14, 1, 0}, {15, 14, 1, 1}, {-15, 14, 0, 1}};
        for (size_t i = 0; i < 4; ++i) {
            const float x = corners[i][0], y = corners[i][1];
            v[i] = {
                {cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)},
                c.tint,
                {corners[i][2], corners[i][3]}};
        }
        const int indices[6] = {0, 1, 2, 0, 2, 3};

        OffscreenTarget target(SIZE, SIZE, "");
        SdlRenderDevice& device = target.Device();
        device.BeginFrame(BACKGROUND);
        if (c.clip)
            device.SetClip(
                Rect{float(c.clip->x), float(c.clip->y), float(c.clip->w), float(c.clip->h)});
        device.DrawGeometry(&sprite, v, indices);
        device.EndFrame();
        EXPECT_EQ(device.Turned().Count(), 1u) << "drawn from the texels kept";

        // The same triangles straight through SDL.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 21, 19);
        SDL_UpdateTexture(texture, nullptr, copy.pixels.data(), 21 * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0x10, 0x20, 0x30, 255);
        SDL_RenderClear(renderer);
        if (c.clip) SDL_RenderSetClipRect(renderer, &*c.clip);
        std::array<SDL_Vertex, 4> sdl{};
        for (size_t i = 0; i < 4; ++i) {
            auto byte = [](float f) { return Uint8(std::lround(f * 255)); };
            sdl[i] = {{v[i].position.x, v[i].position.y},
                      {byte(c.tint.r), byte(c.tint.g), byte(c.tint.b), byte(c.tint.a)},
                      {v[i].uv.x, v[i].uv.y}};
        }
        SDL_RenderGeometry(renderer, texture, sdl.data(), 4, indices, 6);
        SDL_RenderFlush(renderer);
        int differing = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x) {
                const Rgba got = PixelAt(target, x, y);
                const uint8_t* want =
                    static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
                if (got != Rgba{want[0], want[1], want[2], want[3]}) ++differing;
            }
        EXPECT_EQ(differing, 0);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);

        device.DropScaledCopies();
        EXPECT_EQ(device.Turned().Count(), 0u);
        EXPECT_EQ(device.Turned().Bytes(), 0u);
    }
}

TEST(SdlRenderDevice, AClearIsMadeEvenWhenNothingIsDrawnAfterIt) {
    OffscreenTarget target(16, 16, "");
    engine::RenderDevice& device = target.Device();
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
    device.BeginFrame(red);
    Quad(device, nullptr, {0, 0, 16, 16}, {1, 1, 1, 1});
    device.EndFrame();
    device.BeginFrame(blue);
    device.EndFrame();
    EXPECT_EQ(PixelAt(target, 8, 8), (Rgba{0, 0, 255, 255})) << "a frame with no draws";
    device.BeginRegion(green, Rect{0, 0, 8, 16});
    device.BeginRegion(red, Rect{8, 0, 4, 16});
    device.EndFrame();
    const struct {
        int x;
        Rgba expected;
        const char* what;
    } cases[] = {{2, {0, 255, 0, 255}, "a region left for the next"},
                 {9, {255, 0, 0, 255}, "the last region"},
                 {14, {0, 0, 255, 255}, "outside the regions"}};
    for (const auto& c : cases)
        EXPECT_EQ(PixelAt(target, c.x, 8), c.expected) << c.what;
}

TEST(SdlRenderDevice, TextLandsWhereItIsAlignedAndTheCacheStaysBounded) {
    OffscreenTarget target(128, 48, "");
    auto& device = dynamic_cast<SdlRenderDevice&>(target.Device());
    struct Case {
        engine::HAlign halign;
        bool leftHalfLit;
        bool rightHalfLit;
    };
    const Case cases[] = {{engine::HAlign::Left, true, false},
                          {engine::HAlign::Right, false, true},
                          {engine::HAlign::Center, true, true}};
    for (const Case& c : cases) {
        device.BeginFrame(Color::Black());
        engine::TextStyle style;
        style.sizePx = 16;
        style.halign = c.halign;
        style.bold = c.halign == engine::HAlign::Right;
        style.outlinePx = c.halign == engine::HAlign::Center ? 2 : 0;
        device.DrawText("Hi\nHi", {0, 0, 128, 48}, style);
        device.EndFrame();
        EXPECT_EQ(LitPixels(target, 0, 0, 64, 48) > 0, c.leftHalfLit) << int(c.halign);
        EXPECT_EQ(LitPixels(target, 64, 0, 128, 48) > 0, c.rightHalfLit) << int(c.halign);
        // Two lines: both the upper and the lower half of the box carry glyphs.
        EXPECT_GT(LitPixels(target, 0, 0, 128, 24), 0) << int(c.halign);
        EXPECT_GT(LitPixels(target, 0, 24, 128, 48), 0) << int(c.halign);
    }

    // A ticking clock label must not grow the cache without end.
    for (int second = 0; second < 400; ++second) {
        device.DrawText(std::to_string(second), {0, 0, 128, 48}, engine::TextStyle{});
    }
    EXPECT_EQ(device.CachedTextCount(), SdlRenderDevice::TEXT_CACHE_SIZE);

    // Text that grows a pixel size a frame (a popup scaling in) does not keep a font for each.
    for (int px = 4; px < 124; ++px) {
        device.BeginFrame(Color::Black());
        engine::TextStyle style;
        style.sizePx = float(px);
        device.DrawText("Level", {0, 0, 128, 48}, style);
        device.EndFrame();
    }
    EXPECT_LE(device.OpenFontCount(), 3u);
}

// A UI label too long for its box, drawn with the real font: no glyph lands outside the box,
// whether the box lets it wrap (tall) or only shrink (one line high), outline included; and
// the measure the fit uses is the width DrawText gives the line.
TEST(SdlRenderDevice, ALabelFitsItsBoxWithTheRealFont) {
    OffscreenTarget target(240, 120, "");
    engine::RenderDevice& device = target.Device();
    engine::TextStyle style;
    style.sizePx = 20;
    engine::Vec2 word = device.MeasureText("Booster", style);
    device.BeginFrame(Color::Black());
    style.halign = engine::HAlign::Left;
    device.DrawText("Booster", {10, 10, 200, 40}, style);
    device.EndFrame();
    EXPECT_EQ(LitPixels(target, 10 + int(word.x) + 1, 0, 240, 120), 0) << "measured too narrow";
    EXPECT_GT(LitPixels(target, 10 + int(word.x) - 4, 0, 10 + int(word.x), 120), 0)
        << "measured too wide";

    const struct {
        const char* what;
        Rect box;
    } boxes[] = {{"wraps", {60, 10, 120, 100}}, {"shrinks", {60, 40, 120, 26}}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.what);
        engine::Text label;
        label.text = "Tap a jewel to use the booster";
        label.fontSize = 22;
        label.bold = true;
        label.outline = 1.5f;
        device.BeginFrame(Color::Black());
        label.DrawUi(device, b.box, 1, 1);
        device.EndFrame();
        const int x0 = int(b.box.x), y0 = int(b.box.y);
        const int x1 = int(b.box.x + b.box.w), y1 = int(b.box.y + b.box.h);
        EXPECT_GT(LitPixels(target, x0, y0, x1, y1), 50);
        EXPECT_EQ(LitPixels(target, 0, 0, x0, 120) + LitPixels(target, x1, 0, 240, 120) +
                      LitPixels(target, x0, 0, x1, y0) + LitPixels(target, x0, y1, x1, 120),
                  0)
            << "glyphs outside the box";
    }
}

// With the picture cache open, the first frame's text is kept: the next start draws the same
// lines with no font opened, pixel for pixel. Lines of later frames are only drawn.
TEST(SdlRenderDevice, TheFirstFramesTextIsKeptAndDrawnAgainWithoutAFont) {
    test::TempDir dir;
    engine::PictureCache::Open(dir.path().string(), "build-1");
    engine::TextStyle title;
    title.sizePx = 20;
    title.bold = true;
    title.outlinePx = 2;
    auto drawFirstFrame = [&](OffscreenTarget& target) {
        target.Device().BeginFrame(BACKGROUND);
        target.Device().DrawText("Title\nsub", {0, 0, 96, 64}, title);
        target.Device().DrawText("small", {0, 40, 96, 24}, engine::TextStyle{});
        target.Device().EndFrame();
    };
    auto files = [&] {
        size_t n = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            n += entry.is_regular_file() ? 1 : 0;
        return n;
    };
    std::vector<Rgba> drawn;
    {
        OffscreenTarget target(96, 64, "");
        drawFirstFrame(target);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x)
                drawn.push_back(PixelAt(target, x, y));
        const size_t kept = files();
        EXPECT_GT(kept, 0u);
        target.Device().BeginFrame(BACKGROUND);
        target.Device().DrawText("later", {0, 0, 96, 24}, engine::TextStyle{});
        target.Device().EndFrame();
        EXPECT_EQ(files(), kept) << "a later frame's line is not kept";
    }
    OffscreenTarget again(96, 64, "");
    drawFirstFrame(again);
    EXPECT_EQ(dynamic_cast<SdlRenderDevice&>(again.Device()).OpenFontCount(), 0u);
    int differ = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            differ += PixelAt(again, x, y) != drawn[size_t(y * 96 + x)] ? 1 : 0;
    EXPECT_EQ(differ, 0);
    EXPECT_GT(LitPixels(again, 0, 0, 96, 64), 40) << "the text is there";
    engine::PictureCache::Close();
}

// A screen uses a dozen text sizes, but only three fonts stay open: layout reads each size's
// metrics kept from when it was opened, so a size whose font was closed lays its lines out as
// before, and a new line in it opens the font again.
TEST(SdlRenderDevice, TextInManySizesKeepsFewFontsOpenAndItsPlace) {
    OffscreenTarget target(128, 64, "");
    auto& device = dynamic_cast<SdlRenderDevice&>(target.Device());
    engine::TextStyle style;
    style.sizePx = 20;
    style.valign = engine::VAlign::Bottom;
    auto draw = [&](const char* text, float px) {
        device.BeginFrame(Color::Black());
        engine::TextStyle s = style;
        s.sizePx = px;
        device.DrawText(text, {0, 0, 128, 64}, s);
        device.EndFrame();
    };
    draw("Score", 20);
    const int top = [&] {
        for (int y = 0; y < 64; ++y)
            if (LitPixels(target, 0, y, 128, y + 1) > 0) return y;
        return -1;
    }();
    ASSERT_GE(top, 0);
    for (float px : {12.f, 14.f, 16.f, 18.f, 22.f, 24.f, 30.f, 36.f})
        draw("Score", px);
    EXPECT_LE(device.OpenFontCount(), 3u);
    draw("Score", 20); // its font closed since; the line and the metrics are kept
    EXPECT_EQ(LitPixels(target, 0, 0, 128, top), 0) << "the line sits where it sat";
    EXPECT_GT(LitPixels(target, 0, top, 128, top + 1), 0);
    draw("Level", 20); // a new line in that size opens its font again
    EXPECT_GT(LitPixels(target, 0, 0, 128, 64), 0);
    EXPECT_LE(device.OpenFontCount(), 3u);
}

TEST(SdlRenderDevice, MissingFontLogsOnceAndDrawsNothing) {
    engine::LogCapture log;
    OffscreenTarget target(32, 32, "/nonexistent-font-dir");
    target.Device().BeginFrame(Color::Black());
    target.Device().DrawText("Score", {0, 0, 32, 32}, engine::TextStyle{});
    target.Device().DrawText("Score", {0, 0, 32, 32}, engine::TextStyle{});
    target.Device().EndFrame();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("Text: cannot open font \"/nonexistent-font-dir/"));
    EXPECT_EQ(LitPixels(target, 0, 0, 32, 32), 0);
}

TEST(SdlRenderDevice, SavesTheFrameAsPngAndReportsAPathItCannotWrite) {
    test::TempDir dir;
    OffscreenTarget target(64, 64, "");
    DrawScene(target);

    const std::string path = dir.File("frame.png");
    ASSERT_TRUE(target.SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 64);
    EXPECT_EQ(rgba->h, 64);
    const auto* topRight = static_cast<const uint8_t*>(rgba->pixels) + 1 * rgba->pitch + 62 * 4;
    EXPECT_EQ(Rgba({topRight[0], topRight[1], topRight[2], topRight[3]}), Rgba({0, 255, 0, 255}));
    SDL_FreeSurface(rgba);

    engine::LogCapture log;
    EXPECT_FALSE(target.SavePng(dir.File("missing-folder/frame.png")));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("Screenshot: cannot write"));
}
