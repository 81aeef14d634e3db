#pragma once
// SDL's software renderer draws a textured triangle pixel by pixel, sampling the nearest texel,
// about five times slower than it copies a rectangle of the same picture (which also filters as
// the texture asks). Nearly everything the game draws is quads on the screen's axes: these read
// a mesh as such rectangles, so the software device can copy them instead.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace backend {

// One rectangle of a mesh: which texels (none when untextured) go onto which whole pixels,
// tinted by one colour.
struct QuadCopy {
    SDL_Rect source{};
    SDL_Rect destination{};
    SDL_Color color{};
};

// Reads each run of six indices as two triangles that together cover one rectangle on the
// screen's axes, of one colour, whose texture coordinates follow the same axes the same way
// round. Edges are rounded to whole pixels and (textured) whole texels; a texel edge may move at
// most half a screen pixel in that. Rectangles of no area are left out. False when any pair of
// triangles is not such a rectangle (rotated, mirrored, a fan, coordinates outside the
// texture): the caller draws that mesh as triangles. Untextured when textureWidth is 0.
bool ReadAsQuads(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                 int textureWidth, int textureHeight, std::vector<QuadCopy>& out);

// A scaled copy goes through scratch surfaces as large as its destination, so a tall one (a
// backdrop) briefly costs a second screen of memory. This cuts it into bands of about bandPx
// screen rows, each a whole number of texel rows, which meet with no row between them.
void CutIntoBands(const QuadCopy& quad, int bandPx, std::vector<QuadCopy>& out);

// A textured quad drawn any other way round (a picture turned a little), as SDL's software
// renderer rasterises it: two triangles, each with its corners in whole pixels and the whole
// texels they show, exactly as SDL rounds them, the box of pixels the two can touch, and their
// tint. SDL draws each pixel of a triangle with two 64-bit divisions to find its texel and a blend
// that takes both pixels apart by their formats; BlendTurnedQuad gives the same pixels with
// additions.
struct TurnedQuad {
    struct Triangle {
        std::array<SDL_Point, 3> corner{}; // whole screen pixels
        std::array<SDL_Point, 3> texel{};  // as SDL samples them (the far edge taken in by one)
    };
    std::array<Triangle, 2> triangle{};
    SDL_Rect box{};
    SDL_Color color{};
};

// Reads six indices as two triangles of one colour that share an edge and lie on either side of
// it (so no pixel is drawn twice), textured within the texture, as SDL would draw them with the
// renderer's scale at 1 and its viewport at the origin. False for anything else, or anything SDL
// itself copies as a rectangle: the caller draws that as triangles.
bool ReadAsTurnedQuad(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                      int textureWidth, int textureHeight, TurnedQuad& out);

// Where a pixel of 8 bits a channel in 32 keeps each channel (as bit shifts), and whether its
// fourth byte is alpha; when it is not, texels in this layout keep their alpha there.
struct PixelLayout {
    int r = 0, g = 8, b = 16, a = 24;
    bool alpha = true;
};

// The layout of an SDL pixel format of 8 bits a channel in 32; none for any other.
std::optional<PixelLayout> LayoutOf(Uint32 format);

// Blends the quad into the screen pixels `area` (a row every pitch pixels) as SDL's triangles
// blend it into a target of that layout: at each pixel a triangle covers, the very texel SDL
// samples there, tinted, over the pixel, rounded as SDL rounds. texels holds the texture's pixels
// in the same layout, a row every texturePitch pixels. Pixels outside area are left alone.
void BlendTurnedQuad(const TurnedQuad& quad, const uint32_t* texels, int texturePitch,
                     const PixelLayout& layout, const SDL_Rect& area, uint32_t* pixels, int pitch);

} // namespace backend
