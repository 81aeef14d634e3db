#include "backend/sdl/SoftwareQuads.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace backend {

namespace {

// Corners closer than this (in pixels, or in texture coordinates) count as level: a transform
// with a rounding error of a rotation still draws its quads square.
constexpr float LEVEL = 0.01f;
constexpr float UV_LEVEL = 1e-5f;
// How far a texel edge may move, in screen pixels, when rounded to a whole texel.
constexpr float MOST_TEXEL_SHIFT_PX = 0.5f;

bool Near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

int WholePixel(float x) {
    return int(std::floor(x + 0.5f));
}

// One axis of a textured rectangle: screen edges lo..hi show texture coordinates from..to of a
// texture size texels long. Writes the whole texels; false when they are not near enough.
bool TexelSpan(float lo, float hi, float from, float to, int size, int& first, int& last) {
    const float a = from * float(size);
    const float b = to * float(size);
    if (!(b > a)) return false; // mirrored, or a single texel line stretched
    first = int(std::lround(a));
    last = int(std::lround(b));
    if (first < 0 || last > size || last <= first) return false;
    const float pixelsPerTexel = (hi - lo) / (b - a);
    return std::fabs(a - float(first)) * pixelsPerTexel <= MOST_TEXEL_SHIFT_PX &&
           std::fabs(b - float(last)) * pixelsPerTexel <= MOST_TEXEL_SHIFT_PX;
}

} // namespace

bool ReadAsQuads(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                 int textureWidth, int textureHeight, std::vector<QuadCopy>& out) {
    out.clear();
    if (indices.size() % 6 != 0) return false;
    const bool textured = textureWidth > 0 && textureHeight > 0;
    for (size_t t = 0; t < indices.size(); t += 6) {
        std::array<size_t, 6> at{};
        for (size_t k = 0; k < 6; ++k) {
            const int i = indices[t + k];
            if (i < 0 || size_t(i) >= vertices.size()) return false;
            at[k] = size_t(i);
        }
        // Each triangle has three corners, and they share exactly two: the diagonal.
        if (at[0] == at[1] || at[1] == at[2] || at[0] == at[2] || at[3] == at[4] ||
            at[4] == at[5] || at[3] == at[5])
            return false;
        std::array<size_t, 4> corner{at[0], at[1], at[2], 0};
        size_t shared = 0;
        size_t corners = 3;
        std::array<size_t, 2> diagonal{};
        for (size_t k = 3; k < 6; ++k) {
            if (at[k] == at[0] || at[k] == at[1] || at[k] == at[2]) {
                if (shared == 2) return false;
                diagonal[shared++] = at[k];
            } else {
                if (corners == 4) return false;
                corner[corners++] = at[k];
            }
        }
        if (shared != 2 || corners != 4) return false;

        const SDL_Vertex& first = vertices[corner[0]];
        float left = first.position.x, right = left, top = first.position.y, bottom = top;
        for (size_t c : corner) {
            left = std::min(left, vertices[c].position.x);
            right = std::max(right, vertices[c].position.x);
            top = std::min(top, vertices[c].position.y);
            bottom = std::max(bottom, vertices[c].position.y);
        }
        // Rectangles of no area draw nothing.
        if (right - left <= LEVEL || bottom - top <= LEVEL) continue;

        // Every corner at one of the four, each once; the shared two opposite.
        std::array<int, 4> seen{};
        for (size_t c : corner) {
            const SDL_Vertex& p = vertices[c];
            if (!SameColor(p.color, first.color)) return false;
            const bool atLeft = Near(p.position.x, left, LEVEL);
            const bool atTop = Near(p.position.y, top, LEVEL);
            if (!atLeft && !Near(p.position.x, right, LEVEL)) return false;
            if (!atTop && !Near(p.position.y, bottom, LEVEL)) return false;
            if (++seen[size_t((atTop ? 0 : 2) + (atLeft ? 0 : 1))] > 1) return false;
        }
        const SDL_Vertex& d0 = vertices[diagonal[0]];
        const SDL_Vertex& d1 = vertices[diagonal[1]];
        if (Near(d0.position.x, d1.position.x, LEVEL) || Near(d0.position.y, d1.position.y, LEVEL))
            return false;

        QuadCopy quad;
        quad.color = first.color;
        if (textured) {
            // The texture's u follows x alone and its v follows y alone: the two corners on an
            // edge agree on it.
            std::array<float, 2> u{}, v{}; // at the left / right edge, the top / bottom edge
            bool haveU[2] = {false, false};
            bool haveV[2] = {false, false};
            for (size_t c : corner) {
                const SDL_Vertex& p = vertices[c];
                const size_t ux = Near(p.position.x, left, LEVEL) ? 0 : 1;
                const size_t vy = Near(p.position.y, top, LEVEL) ? 0 : 1;
                if (haveU[ux] && !Near(u[ux], p.tex_coord.x, UV_LEVEL)) return false;
                if (haveV[vy] && !Near(v[vy], p.tex_coord.y, UV_LEVEL)) return false;
                u[ux] = p.tex_coord.x;
                v[vy] = p.tex_coord.y;
                haveU[ux] = haveV[vy] = true;
            }
            int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            if (!TexelSpan(left, right, u[0], u[1], textureWidth, x0, x1) ||
                !TexelSpan(top, bottom, v[0], v[1], textureHeight, y0, y1))
                return false;
            quad.source = {x0, y0, x1 - x0, y1 - y0};
        }
        const int x = WholePixel(left);
        const int y = WholePixel(top);
        quad.destination = {x, y, WholePixel(right) - x, WholePixel(bottom) - y};
        if (quad.destination.w > 0 && quad.destination.h > 0) out.push_back(quad);
    }
    return true;
}

void CutIntoBands(const QuadCopy& quad, int bandPx, std::vector<QuadCopy>& out) {
    out.clear();
    const SDL_Rect& s = quad.source;
    const SDL_Rect& d = quad.destination;
    if (s.h <= 0 || d.h <= 0) return;
    const int perBand = std::max(1, int(std::lround(double(bandPx) * s.h / d.h)));
    // Where texel row r of the source lands: the same rounding for the band above and below.
    auto rowAt = [&](int r) { return d.y + int(std::lround(double(r) * d.h / s.h)); };
    for (int r = 0; r < s.h; r += perBand) {
        const int next = std::min(s.h, r + perBand);
        const int top = rowAt(r);
        const int bottom = next == s.h ? d.y + d.h : rowAt(next);
        if (bottom <= top) continue;
        QuadCopy band = quad;
        band.source = {s.x, s.y + r, s.w, next - r};
        band.destination = {d.x, top, d.w, bottom - top};
        out.push_back(band);
    }
}

} // namespace backend
