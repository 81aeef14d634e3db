// Meshes read as the rectangles the software renderer copies: what counts as a rectangle, where
// its edges land, and the bands a tall scaled copy is cut into; and turned quads, blended as
// SDL's triangles draw them.

#include "backend/sdl/SoftwareQuads.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using backend::CutIntoBands;
using backend::QuadCopy;
using backend::ReadAsQuads;

namespace {

// Feeds hand-made triangle meshes to the two readers and checks what they accept and what comes
// out. Level quads go through ReadAsQuads, which yields whole-pixel source and destination
// rectangles, and CutIntoBands splits such a copy by rows. Turned quads go through
// ReadAsTurnedQuad and BlendTurnedQuad, whose pixels are compared with those SDL_RenderGeometry
// draws on an identical surface. Both readers return false for a mesh they cannot represent, so
// much of the tables is about refusals.
constexpr SDL_Color WHITE{255, 255, 255, 255};

SDL_Vertex At(float x, float y, float u, float v, SDL_Color c = WHITE) {
    return SDL_Vertex{{x, y}, c, {u, v}};
}

// A quad as the engine makes one: top-left, top-right, bottom-right, bottom-left.
std::vector<SDL_Vertex> Quad(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0,
                             float u1 = 1, float v1 = 1) {
    return {At(x0, y0, u0, v0), At(x1, y0, u1, v0), At(x1, y1, u1, v1), At(x0, y1, u0, v1)};
}

// Splits the quad along the diagonal from corner 0 to corner 2. The lists with 0, 1, 3, 1, 2, 3
// use the diagonal from 1 to 3 instead.
const std::vector<int> TWO_TRIANGLES{0, 1, 2, 0, 2, 3};

// Turns a rectangle into text such as "3,8 16x16", so the tables stay short and a failed check
// prints both rectangles readably.
std::string Show(const SDL_Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

} // namespace

TEST(SoftwareQuads, ReadsOnlyLevelRectanglesOfOneColourTheRightWayRound) {
    // Two quads sharing an edge at x = 10.5, as the pieces of a nine-slice picture do.
    const std::vector<SDL_Vertex> slices = {At(0.2f, 0, 0, 0),     At(10.5f, 0, 0.5f, 0),
                                            At(20.7f, 0, 1, 0),    At(0.2f, 8, 0, 1),
                                            At(10.5f, 8, 0.5f, 1), At(20.7f, 8, 1, 1)};
    // Vertices 0 to 2 are the top edge and 3 to 5 the bottom one. The quads are 0, 1, 4, 3 and 1,
    // 2, 5, 4, sharing vertices 1 and 4.
    const std::vector<int> twoSlices{0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
    using Strings = std::vector<std::string>;
    auto expectRead = [](const char* what, const std::vector<SDL_Vertex>& vertices,
                         const std::vector<int>& indices, int textureWidth, int textureHeight,
                         const Strings& destinations, const Strings& sources) {
        std::vector<QuadCopy> quads;
        ASSERT_TRUE(ReadAsQuads(vertices, indices, textureWidth, textureHeight, quads)) << what;
        ASSERT_EQ(quads.size(), destinations.size()) << what;
        for (size_t i = 0; i < quads.size(); ++i) {
            EXPECT_EQ(Show(quads[i].destination), destinations[i]) << what;
            EXPECT_EQ(Show(quads[i].source), sources[i]) << what;
        }
    };
    // Edges are rounded, not sizes: 3.4 and 19.4 become 3 and 19, 7.6 and 23.5 become 8 and 24,
    // which leaves 16 x 16.
    expectRead("a sprite at fractional pixels", Quad(3.4f, 7.6f, 19.4f, 23.5f), TWO_TRIANGLES, 16,
               16, {"3,8 16x16"}, {"0,0 16x16"});
    expectRead("the other diagonal", Quad(0, 0, 8, 4), {0, 1, 3, 1, 2, 3}, 4, 2, {"0,0 8x4"},
               {"0,0 4x2"});
    // Texture coordinates are scaled by the sheet's 64 pixels: 0.25 and 0.5 start the source at
    // 16,32, and 0.75 and 1 end it at 48,64.
    expectRead("part of a sheet", Quad(0, 0, 32, 32, 0.25f, 0.5f, 0.75f, 1), TWO_TRIANGLES, 64, 64,
               {"0,0 32x32"}, {"16,32 32x32"});
    expectRead("untextured", Quad(1, 1, 5, 3), TWO_TRIANGLES, 0, 0, {"1,1 4x2"}, {"0,0 0x0"});
    // The shared edge at 10.5 rounds to 11 for both slices, so the first covers 0 to 11 and the
    // second 11 to 21, with neither a gap nor an overlap. In the texture the edge is at 0.5 * 20 =
    // 10.
    expectRead("two slices meet on one pixel edge", slices, twoSlices, 20, 8,
               {"0,0 11x8", "11,0 10x8"}, {"0,0 10x8", "10,0 10x8"});
    // A quad of no width is still read successfully; it simply adds no copy, which is different
    // from a refusal.
    expectRead("no area: nothing to draw", Quad(5, 5, 5, 9), TWO_TRIANGLES, 8, 8, {}, {});
    // 0.03 of 10 texels is 0.3, which rounds to texel 0. Enlarged four times, the same offset
    // would shift the picture by 1.2 pixels, and the table below expects that to be refused.
    expectRead("a texel edge 0.3 off at 1:1 rounds", Quad(0, 0, 10, 10, 0.03f, 0, 1, 1),
               TWO_TRIANGLES, 10, 10, {"0,0 10x10"}, {"0,0 10x10"});

    std::vector<SDL_Vertex> tinted = Quad(0, 0, 10, 10);
    tinted[2].color = SDL_Color{255, 0, 0, 255};
    std::vector<SDL_Vertex> rotated = Quad(0, 0, 10, 10);
    // Lowers the top right corner by one pixel, which is enough to make the top edge slant.
    rotated[1].position.y = 1;
    const std::vector<SDL_Vertex> square = Quad(0, 0, 10, 10);
    struct Refused {
        const char* what;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    // In the gap case both triangles contain the top edge, so they overlap and leave the bottom of
    // the square uncovered. The last case names vertex 4 where just 0 to 3 exist, which must be
    // caught before the vertex is read.
    const Refused refused[] = {
        {"a texel edge 0.3 off enlarged 4x", Quad(0, 0, 40, 40, 0.03f, 0, 1, 1), TWO_TRIANGLES},
        {"mirrored", Quad(0, 0, 10, 10, 1, 0, 0, 1), TWO_TRIANGLES},
        {"upside down", Quad(0, 0, 10, 10, 0, 1, 1, 0), TWO_TRIANGLES},
        {"outside the texture", Quad(0, 0, 10, 10, 0, 0, 2, 1), TWO_TRIANGLES},
        {"one corner tinted", tinted, TWO_TRIANGLES},
        {"rotated", rotated, TWO_TRIANGLES},
        {"two triangles on one edge leave a gap", square, {0, 1, 3, 0, 1, 2}},
        {"a lone triangle", square, {0, 1, 2}},
        {"an index past the vertices", square, {0, 1, 2, 0, 2, 4}},
    };
    for (const Refused& c : refused) {
        std::vector<QuadCopy> quads;
        EXPECT_FALSE(ReadAsQuads(c.vertices, c.indices, 10, 10, quads)) << c.what;
    }
}

// Bands of a scaled copy: every screen row once, every texel row once, in order.
TEST(SoftwareQuads, BandsOfATallCopyMeetWithNoRowMissingOrTwice) {
    struct Case {
        int sourceRows, screenRows;
    };
    // Enlarged by less than two, one to one, enlarged about eight times, and shrunk, with row
    // counts that mostly do not divide evenly.
    for (const Case k : {Case{480, 854}, Case{300, 300}, Case{97, 800}, Case{800, 301}}) {
        QuadCopy quad;
        // Source and destination start away from zero, the destination even at negative pixels, so
        // a band that forgets to add its offset is noticed.
        quad.source = {2, 5, 30, k.sourceRows};
        quad.destination = {-3, -27, 48, k.screenRows};
        quad.color = SDL_Color{10, 20, 30, 40};
        std::vector<QuadCopy> bands;
        CutIntoBands(quad, 128, bands);
        ASSERT_FALSE(bands.empty());
        // These two hold where the next band has to begin: exactly there on the screen, and there
        // or later in the texture.
        int screenRow = quad.destination.y;
        int texelRow = quad.source.y;
        for (const QuadCopy& b : bands) {
            EXPECT_EQ(b.destination.y, screenRow) << k.sourceRows << " onto " << k.screenRows;
            // Not an equality, because a shrunk copy may pass over texel rows between two bands.
            // Enlarged copies are held to the stricter rule at the end.
            EXPECT_GE(b.source.y, texelRow) << "texel rows go forward";
            EXPECT_GT(b.destination.h, 0);
            // A band may be up to 256 rows high here, so the copy of 854 rows needs at least four.
            EXPECT_LE(b.destination.h, 2 * 128);
            EXPECT_EQ(b.destination.x, -3);
            EXPECT_EQ(b.destination.w, 48);
            EXPECT_EQ(b.source.x, 2);
            EXPECT_EQ(b.source.w, 30);
            EXPECT_EQ(b.color.a, 40);
            screenRow += b.destination.h;
            texelRow = b.source.y + b.source.h;
        }
        // Starting at the top and never leaving a gap, the bands must also stop exactly at the
        // last row, or the picture would be cut short or run over.
        EXPECT_EQ(screenRow, quad.destination.y + k.screenRows);
        EXPECT_EQ(texelRow, quad.source.y + k.sourceRows);
        // Enlarged, no texel row is left out between bands.
        if (k.screenRows >= k.sourceRows) {
            for (size_t i = 1; i < bands.size(); ++i)
                EXPECT_EQ(bands[i].source.y, bands[i - 1].source.y + bands[i - 1].source.h);
        }
    }
}

namespace {

// A picture with clear, opaque and partly clear texels in no pattern a rounding could hide in.
std::vector<uint32_t> Texels(int w, int h) {
    std::vector<uint32_t> texels(size_t(w) * size_t(h));
    // A fixed seed gives the same texels in every run, so a failure can be repeated. The
    // multiplication wraps in unsigned arithmetic, which is well defined.
    uint32_t seed = 12345;
    for (uint32_t& t : texels) {
        seed = seed * 1103515245u + 12345u;
        // The top byte decides the kind of texel: one value in four makes it clear, one makes it
        // opaque, and the other two take the alpha from bits 8 to 15, the same bits that hold
        // green.
        const uint32_t alphaPick = (seed >> 24) % 4;
        const uint32_t alpha = alphaPick == 0 ? 0 : (alphaPick == 1 ? 255 : (seed >> 8) & 255);
        t = (seed & 0xffffffu) | alpha << 24; // as RGBA32 on a little-endian machine
    }
    return texels;
}

// The corners of a w x h picture turned about its centre (cx, cy), in the engine's order.
std::vector<SDL_Vertex> Turned(float cx, float cy, float w, float h, float degrees, SDL_Color c) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    // Turns an offset from the centre. As y grows downwards, positive degrees turn clockwise on
    // the screen: with a 10 x 10 picture at 20,20 and 90 degrees, the top left corner goes to
    // about 25,15.
    auto at = [&](float x, float y, float u, float v) {
        return At(cx + x * cs - y * sn, cy + x * sn + y * cs, u, v, c);
    };
    return {at(-w / 2, -h / 2, 0, 0), at(w / 2, -h / 2, 1, 0), at(w / 2, h / 2, 1, 1),
            at(-w / 2, h / 2, 0, 1)};
}

// Pixels of two same-sized surfaces that differ.
int DifferingPixels(SDL_Surface* a, SDL_Surface* b) {
    // Adds one for each row in which any byte differs, so 0 means the surfaces are equal. Only the
    // w * 4 bytes of pixels are compared, leaving out padding at the row's end; both surfaces need
    // four bytes per pixel.
    int differing = 0;
    for (int y = 0; y < a->h; ++y)
        differing +=
            std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<uint8_t*>(b->pixels) + y * b->pitch, size_t(a->w) * 4) != 0;
    return differing;
}

} // namespace

// The quads a jewel turns through, drawn by SDL's own triangles and blended here, come out the
// same to the byte: on a target with alpha and on one without, tinted or not, cut by a clip or by
// the target's edge, with either diagonal and either winding.
TEST(SoftwareQuads, ATurnedQuadBlendsAsSdlsTrianglesDrawIt) {
    constexpr int W = 96, H = 80;
    const std::vector<uint32_t> rgba = Texels(23, 17);
    struct Case {
        const char* what;
        float cx, cy, w, h, degrees;
        SDL_Color tint;
        std::vector<int> indices;
        std::optional<SDL_Rect> clip;
    };
    const SDL_Color tint{200, 120, 255, 180};
    const std::vector<Case> cases = {
        {"a jewel's wobble", 40.3f, 37.6f, 50, 50, 12, WHITE, TWO_TRIANGLES, std::nullopt},
        {"the other way", 40.7f, 38.2f, 50, 50, -7.5f, WHITE, TWO_TRIANGLES, std::nullopt},
        {"enlarged, steep", 48, 40, 70, 30, 63, WHITE, TWO_TRIANGLES, std::nullopt},
        {"shrunk below its texels", 20.5f, 20.5f, 11, 9, 3, WHITE, TWO_TRIANGLES, std::nullopt},
        {"tinted and faded", 40, 40, 44, 52, 9, tint, TWO_TRIANGLES, std::nullopt},
        {"the other diagonal", 41.2f, 39.9f, 48, 40, 11, WHITE, {0, 1, 3, 1, 2, 3}, std::nullopt},
        {"wound the other way", 39.4f, 40.1f, 48, 40, -4, WHITE, {0, 3, 2, 0, 2, 1}, std::nullopt},
        {"past the top left corner", 6.3f, 4.8f, 40, 36, 8, WHITE, TWO_TRIANGLES, std::nullopt},
        {"past the bottom right", 90.2f, 75.5f, 40, 36, -10, tint, TWO_TRIANGLES, std::nullopt},
        {"cut by a clip", 44.6f, 41.3f, 56, 56, 12, WHITE, TWO_TRIANGLES, SDL_Rect{30, 20, 25, 33}},
    };
    // The first format keeps alpha in the target and the second has none, so the blending is
    // checked against both kinds of surface.
    for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_RGB888)}) {
        const std::optional<backend::PixelLayout> layout = backend::LayoutOf(format);
        ASSERT_TRUE(layout) << SDL_GetPixelFormatName(format);
        std::vector<uint32_t> texels = rgba;
        // BlendTurnedQuad takes texels in the target's channel order, so each channel moves from
        // its RGBA32 place to the shift the layout gives. SDL gets the unconverted texels and does
        // its own conversion.
        for (uint32_t& t : texels)
            t = (t & 255) << layout->r | (t >> 8 & 255) << layout->g |
                (t >> 16 & 255) << layout->b | (t >> 24) << layout->a;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on " + SDL_GetPixelFormatName(format));
            SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format);
            SDL_Surface* byQuad = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, format);
            ASSERT_TRUE(bySdl && byQuad);
            // A backdrop of every colour, partly clear where the target keeps alpha.
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // Both surfaces get the same value, so a later difference can only come from
                    // the drawing. Alpha runs from 159 to 255.
                    const uint32_t p = SDL_MapRGBA(bySdl->format, Uint8(x * 2), Uint8(y * 3),
                                                   Uint8(x + y), Uint8(255 - (x * y) % 97));
                    // The pitch is in bytes, and dividing it by 4 gives the step between rows in
                    // 32-bit pixels.
                    static_cast<uint32_t*>(bySdl->pixels)[y * bySdl->pitch / 4 + x] = p;
                    static_cast<uint32_t*>(byQuad->pixels)[y * byQuad->pitch / 4 + x] = p;
                }
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl);
            ASSERT_NE(renderer, nullptr);
            SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                     SDL_TEXTUREACCESS_STATIC, 23, 17);
            ASSERT_NE(texture, nullptr);
            SDL_UpdateTexture(texture, nullptr, rgba.data(), 23 * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            const std::vector<SDL_Vertex> quad = Turned(c.cx, c.cy, c.w, c.h, c.degrees, c.tint);
            // Must be set before the geometry is drawn, since it applies to the drawing that
            // follows.
            if (c.clip) SDL_RenderSetClipRect(renderer, &*c.clip);
            ASSERT_EQ(SDL_RenderGeometry(renderer, texture, quad.data(), int(quad.size()),
                                         c.indices.data(), int(c.indices.size())),
                      0);
            // SDL may hold draw commands back in a batch; without the flush the surface could
            // still show the bare backdrop when it is compared.
            SDL_RenderFlush(renderer);

            backend::TurnedQuad turned;
            ASSERT_TRUE(backend::ReadAsTurnedQuad(quad, c.indices, 23, 17, turned));
            SDL_Rect area{0, 0, W, H};
            if (c.clip) area = *c.clip;
            // The target pointer is moved to the area's top left corner, while the area itself
            // stays in surface coordinates. For the clip at 30,20 with 96 pixels to a row, that is
            // 20 * 96 + 30 = 1950 pixels in.
            backend::BlendTurnedQuad(turned, texels.data(), 23, *layout, area,
                                     static_cast<uint32_t*>(byQuad->pixels) +
                                         area.y * byQuad->pitch / 4 + area.x,
                                     byQuad->pitch / 4);
            EXPECT_EQ(DifferingPixels(bySdl, byQuad), 0) << "rows that differ";
            // An empty box would mean that the reader found nothing to blend.
            EXPECT_GT(turned.box.w * turned.box.h, 0);
            // The texture belongs to the renderer and the renderer draws into the surface, so they
            // are released in that order.
            SDL_DestroyTexture(texture);
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(bySdl);
            SDL_FreeSurface(byQuad);
        }
    }
}

TEST(SoftwareQuads, OnlyTurnedQuadsSdlRasterisesAsTwoTrianglesAreReadAsSuch) {
    std::vector<SDL_Vertex> tinted = Turned(20, 20, 10, 10, 10, WHITE);
    tinted[2].color = SDL_Color{255, 0, 0, 255};
    std::vector<SDL_Vertex> outside = Turned(20, 20, 10, 10, 10, WHITE);
    // 1.01 of the 16 texels is 16.16, just past the texture's right edge.
    outside[1].tex_coord.x = 1.01f;
    std::vector<SDL_Vertex> folded = Turned(20, 20, 10, 10, 10, WHITE);
    // The fourth corner brought over the diagonal, to the second's side.
    folded[3].position = {(folded[1].position.x + 20) / 2, (folded[1].position.y + 20) / 2};
    struct Refused {
        const char* what;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    // The level quad is refused here although ReadAsQuads takes its like. At 90 degrees the
    // corners line up again, to within rounding, and that is refused too. In the case of one
    // shared corner, the second triangle names corner 3 twice and so has no area.
    const Refused refused[] = {
        {"level: SDL copies it as a rectangle", Quad(0, 0, 10, 10), TWO_TRIANGLES},
        {"two corners level with each other", Turned(20, 20, 10, 10, 90, WHITE), TWO_TRIANGLES},
        {"one corner tinted", tinted, TWO_TRIANGLES},
        {"outside the texture", outside, TWO_TRIANGLES},
        {"folded over its diagonal: the two overlap", folded, TWO_TRIANGLES},
        {"far off the screen", Turned(9000, 20, 10, 10, 10, WHITE), TWO_TRIANGLES},
        {"a lone triangle", Turned(20, 20, 10, 10, 10, WHITE), {0, 1, 2}},
        {"two triangles sharing one corner", Turned(20, 20, 10, 10, 10, WHITE), {0, 1, 2, 0, 3, 3}},
        {"an index past the vertices", Turned(20, 20, 10, 10, 10, WHITE), {0, 1, 2, 0, 2, 4}},
    };
    for (const Refused& c : refused) {
        backend::TurnedQuad quad;
        EXPECT_FALSE(backend::ReadAsTurnedQuad(c.vertices, c.indices, 16, 16, quad)) << c.what;
    }
}
