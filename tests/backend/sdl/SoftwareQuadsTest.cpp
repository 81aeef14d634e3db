// Meshes read as the rectangles the software renderer copies: what counts as a rectangle, where
// its edges land, and the bands a tall scaled copy is cut into.

#include "backend/sdl/SoftwareQuads.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using backend::CutIntoBands;
using backend::QuadCopy;
using backend::ReadAsQuads;

namespace {

constexpr SDL_Color WHITE{255, 255, 255, 255};

// Colour comes last here so that it can have a default; SDL_Vertex itself takes it between the
// position and the texture coordinates.
SDL_Vertex At(float x, float y, float u, float v, SDL_Color c = WHITE) {
    return SDL_Vertex{{x, y}, c, {u, v}};
}

// A quad as the engine makes one: top-left, top-right, bottom-right, bottom-left.
std::vector<SDL_Vertex> Quad(float x0, float y0, float x1, float y1, float u0 = 0, float v0 = 0,
                             float u1 = 1, float v1 = 1) {
    return {At(x0, y0, u0, v0), At(x1, y0, u1, v0), At(x1, y1, u1, v1), At(x0, y1, u0, v1)};
}

// Both triangles share the diagonal from corner 0 (top-left) to corner 2 (bottom-right), so these
// indices hold only for the corner order that Quad returns.
const std::vector<int> TWO_TRIANGLES{0, 1, 2, 0, 2, 3};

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
    // The left quad uses vertices 0, 1, 4, 3 and the right one 1, 2, 5, 4, so vertices 1 and 4
    // serve both.
    const std::vector<int> twoSlices{0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
    using Strings = std::vector<std::string>;
    // A failed assert leaves only this lambda, so the later cases still run. The size check has to
    // precede the loop, which indexes the expected lists by the number of quads read.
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
    // Edges are rounded one by one: x 3.4 and 19.4 give 3 and 19, y 7.6 and 23.5 give 8 and 24,
    // hence 16x16 at 3,8.
    expectRead("a sprite at fractional pixels", Quad(3.4f, 7.6f, 19.4f, 23.5f), TWO_TRIANGLES, 16,
               16, {"3,8 16x16"}, {"0,0 16x16"});
    expectRead("the other diagonal", Quad(0, 0, 8, 4), {0, 1, 3, 1, 2, 3}, 4, 2, {"0,0 8x4"},
               {"0,0 4x2"});
    // Texture coordinates are fractions of the sheet: 0.25 and 0.75 of 64 give texel columns 16 to
    // 48, 0.5 and 1 give rows 32 to 64.
    expectRead("part of a sheet", Quad(0, 0, 32, 32, 0.25f, 0.5f, 0.75f, 1), TWO_TRIANGLES, 64, 64,
               {"0,0 32x32"}, {"16,32 32x32"});
    expectRead("untextured", Quad(1, 1, 5, 3), TWO_TRIANGLES, 0, 0, {"1,1 4x2"}, {"0,0 0x0"});
    // The common edge at 10.5 rounds to 11 for both quads, so they cover columns 0 to 10 and 11 to
    // 20. Rounding the widths 10.3 and 10.2 instead would give 10 twice and lose one of the 21
    // columns.
    expectRead("two slices meet on one pixel edge", slices, twoSlices, 20, 8,
               {"0,0 11x8", "11,0 10x8"}, {"0,0 10x8", "10,0 10x8"});
    // Zero width is a successful read with an empty list, unlike the refused meshes below, which
    // return false.
    expectRead("no area: nothing to draw", Quad(5, 5, 5, 9), TWO_TRIANGLES, 8, 8, {}, {});
    // 0.03 of 10 texels is 0.3 texel, less than half a screen pixel at this size. Enlarged four
    // times, the same offset is 1.2 pixels and is refused below.
    expectRead("a texel edge 0.3 off at 1:1 rounds", Quad(0, 0, 10, 10, 0.03f, 0, 1, 1),
               TWO_TRIANGLES, 10, 10, {"0,0 10x10"}, {"0,0 10x10"});

    std::vector<SDL_Vertex> tinted = Quad(0, 0, 10, 10);
    tinted[2].color = SDL_Color{255, 0, 0, 255};
    std::vector<SDL_Vertex> rotated = Quad(0, 0, 10, 10);
    rotated[1].position.y = 1;
    const std::vector<SDL_Vertex> square = Quad(0, 0, 10, 10);
    struct Refused {
        const char* what;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    // These are read against a 10x10 texture. The indices 0, 1, 3, 0, 1, 2 name all four corners,
    // yet both triangles stand on the top edge, overlap and leave the bottom uncovered, so finding
    // four corners is not enough.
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
    for (const Case k : {Case{480, 854}, Case{300, 300}, Case{97, 800}, Case{800, 301}}) {
        QuadCopy quad;
        quad.source = {2, 5, 30, k.sourceRows};
        // The copy starts above and left of the origin, and its bands must still count from row
        // -27 rather than be clipped to 0.
        quad.destination = {-3, -27, 48, k.screenRows};
        quad.color = SDL_Color{10, 20, 30, 40};
        std::vector<QuadCopy> bands;
        CutIntoBands(quad, 128, bands);
        ASSERT_FALSE(bands.empty());
        int screenRow = quad.destination.y;
        int texelRow = quad.source.y;
        for (const QuadCopy& b : bands) {
            EXPECT_EQ(b.destination.y, screenRow) << k.sourceRows << " onto " << k.screenRows;
            // Not equality, because a reduced copy such as 800 rows onto 301 may skip texel rows
            // between bands.
            EXPECT_GE(b.source.y, texelRow) << "texel rows go forward";
            EXPECT_GT(b.destination.h, 0);
            EXPECT_LE(b.destination.h, 2 * 128);
            EXPECT_EQ(b.destination.x, -3);
            EXPECT_EQ(b.destination.w, 48);
            EXPECT_EQ(b.source.x, 2);
            EXPECT_EQ(b.source.w, 30);
            EXPECT_EQ(b.color.a, 40);
            screenRow += b.destination.h;
            texelRow = b.source.y + b.source.h;
        }
        // The loop compares only where bands start, so the far ends are checked here: 854 rows
        // from -27 must end at 827.
        EXPECT_EQ(screenRow, quad.destination.y + k.screenRows);
        EXPECT_EQ(texelRow, quad.source.y + k.sourceRows);
        // Enlarged, no texel row is left out between bands.
        if (k.screenRows >= k.sourceRows) {
            for (size_t i = 1; i < bands.size(); ++i)
                EXPECT_EQ(bands[i].source.y, bands[i - 1].source.y + bands[i - 1].source.h);
        }
    }
}
