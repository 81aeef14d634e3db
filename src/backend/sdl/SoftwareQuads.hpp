#pragma once
// SDL's software renderer draws a textured triangle pixel by pixel, sampling the nearest texel,
// about five times slower than it copies a rectangle of the same picture (which also filters as
// the texture asks). Nearly everything the game draws is quads on the screen's axes: these read
// a mesh as such rectangles, so the software device can copy them instead.

#include <SDL.h>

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

} // namespace backend
