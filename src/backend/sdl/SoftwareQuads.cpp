#include "backend/sdl/SoftwareQuads.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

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

namespace {

// Corners SDL keeps in int with one bit of fraction, and whose products it takes in int: beyond
// this far off the screen they could overflow there, and its pixels could not be matched.
constexpr int MOST_CORNER_PX = 4000;

// SDL's cross product AB x AC, in its fixed point (pixels doubled).
int64_t Cross(SDL_Point a, SDL_Point b, int64_t cx, int64_t cy) {
    return int64_t(b.x - a.x) * (cy - a.y) - int64_t(b.y - a.y) * (cx - a.x);
}

// SDL's top-left rule: whether a pixel centre on edge a-b belongs to the triangle.
bool TopLeft(SDL_Point a, SDL_Point b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The pixels of the box the triangle can touch: its corners' box, the far column and row left
// out, as SDL takes it.
SDL_Rect TriangleBox(const TurnedQuad::Triangle& t) {
    int left = t.corner[0].x, right = left, top = t.corner[0].y, bottom = top;
    for (const SDL_Point& c : t.corner) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    return {left, top, right - left, bottom - top};
}

int64_t TwiceArea(const TurnedQuad::Triangle& t) {
    return Cross(t.corner[0], t.corner[1], t.corner[2].x, t.corner[2].y);
}

// floor(n / weights) as a whole part and a remainder (0 <= rest < weights): a texel coordinate
// walked along a row, each step an addition where SDL divides.
struct WholeAndRest {
    int64_t whole = 0, rest = 0;
    WholeAndRest(int64_t n, int64_t weights)
        : whole(FloorDiv(n, weights)), rest(n - whole * weights) {}
};

// floor(v / 255) for v up to 255 * 255, without dividing.
inline uint32_t Div255(uint32_t v) {
    return (v + 1 + (v >> 8)) >> 8;
}

// The tint by the bytes of a pixel in a layout: the colour bytes from the lowest, and alpha.
struct ByteTint {
    std::array<uint32_t, 3> colour{};
    uint32_t alpha = 255;
    bool none = true;          // white and opaque: the texel as it is
    bool keepsAlpha = true;    // the target has alpha; else its fourth byte is left 0
    uint32_t opaqueMask = ~0u; // what of an opaque texel an untinted copy keeps
    ByteTint(SDL_Color tint, const PixelLayout& layout) {
        const int first = layout.a == 0 ? 8 : 0;
        for (size_t k = 0; k < 3; ++k) {
            const int at = first + 8 * int(k);
            colour[k] = at == layout.r ? tint.r : (at == layout.g ? tint.g : tint.b);
        }
        alpha = tint.a;
        none = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
        keepsAlpha = layout.alpha;
        if (!keepsAlpha) opaqueMask = ~(255u << layout.a);
    }
};

// Blends a texel over a pixel, both with alpha in the byte at ALPHA (0 or 24), as
// SDL_BlitTriangle_Slow does: the tint taken first, then the texel's colour by its alpha, then the
// pixel by what is left.
template <int ALPHA>
inline void BlendTexel(uint32_t texel, const ByteTint& tint, uint32_t& pixel) {
    constexpr int FIRST = ALPHA == 0 ? 8 : 0;
    const uint32_t alpha = (texel >> ALPHA) & 255;
    // A clear texel leaves the pixel as it was, an opaque one untinted replaces it.
    if (alpha == 0) return;
    if (alpha == 255 && tint.none) {
        pixel = texel & tint.opaqueMask;
        return;
    }
    const uint32_t sa = tint.none ? alpha : Div255(alpha * tint.alpha);
    const uint32_t left = 255 - sa;
    uint32_t out = 0;
    for (size_t k = 0; k < 3; ++k) {
        const int at = FIRST + 8 * int(k);
        uint32_t c = (texel >> at) & 255;
        if (!tint.none) c = Div255(c * tint.colour[k]);
        if (sa < 255) c = Div255(c * sa);
        out |= (c + Div255(left * ((pixel >> at) & 255))) << at;
    }
    if (tint.keepsAlpha) out |= (sa + Div255(left * ((pixel >> ALPHA) & 255))) << ALPHA;
    pixel = out;
}

// Blends one triangle into area as SDL_SW_BlitTriangle draws it: the same edge functions at the
// same pixel centres, the same rule for pixels on an edge, the same texel for each.
template <int ALPHA>
void BlendTriangle(const TurnedQuad::Triangle& t, const SDL_Color& tint, const uint32_t* texels,
                   int texturePitch, const PixelLayout& layout, const SDL_Rect& area,
                   uint32_t* pixels, int pitch) {
    const int64_t signedArea = TwiceArea(t);
    if (signedArea == 0) return;
    // Corners in SDL's fixed point.
    std::array<SDL_Point, 3> d{};
    for (size_t i = 0; i < 3; ++i)
        d[i] = {t.corner[i].x * 2, t.corner[i].y * 2};
    const int64_t area4 = Cross(d[0], d[1], d[2].x, d[2].y); // four times signedArea
    const bool clockwise = area4 > 0;
    const int64_t weights = clockwise ? area4 : -area4; // what the three edge functions add up to
    const int64_t sign = clockwise ? 1 : -1;
    // Each edge function's step for a pixel to the right and a pixel down.
    const std::array<int64_t, 3> stepX{sign * (d[1].y - d[2].y) * 2, sign * (d[2].y - d[0].y) * 2,
                                       sign * (d[0].y - d[1].y) * 2};
    const std::array<int64_t, 3> stepY{sign * (d[2].x - d[1].x) * 2, sign * (d[0].x - d[2].x) * 2,
                                       sign * (d[1].x - d[0].x) * 2};
    const std::array<int64_t, 3> bias{TopLeft(d[1], d[2], clockwise) ? 0 : -1,
                                      TopLeft(d[2], d[0], clockwise) ? 0 : -1,
                                      TopLeft(d[0], d[1], clockwise) ? 0 : -1};
    SDL_Rect tb = TriangleBox(t);
    // Only the part inside area is drawn; the edge functions are exact wherever they start.
    if (SDL_IntersectRect(&tb, &area, &tb) == SDL_FALSE) return;
    // The edge functions at the centre of the first pixel.
    const int64_t px = int64_t(tb.x) * 2 + 1;
    const int64_t py = int64_t(tb.y) * 2 + 1;
    std::array<int64_t, 3> row{sign * Cross(d[1], d[2], px, py), sign * Cross(d[2], d[0], px, py),
                               sign * Cross(d[0], d[1], px, py)};
    const std::array<SDL_Point, 3>& s = t.texel;
    const int64_t u0 = s[0].x - s[2].x, u1 = s[1].x - s[2].x, uBase = int64_t(s[2].x) * weights;
    const int64_t v0 = s[0].y - s[2].y, v1 = s[1].y - s[2].y, vBase = int64_t(s[2].y) * weights;
    // A pixel's step in whole texels and in remainder: the index moves by the whole steps, and by
    // one more texel (or row) where a remainder carries. The corners' bounds keep every weight
    // and remainder within 32 bits.
    const WholeAndRest uStep(stepX[0] * u0 + stepX[1] * u1, weights);
    const WholeAndRest vStep(stepX[0] * v0 + stepX[1] * v1, weights);
    const ptrdiff_t atStep = ptrdiff_t(vStep.whole) * texturePitch + ptrdiff_t(uStep.whole);
    const int32_t weights32 = int32_t(weights);
    const int32_t uStepRest = int32_t(uStep.rest);
    const int32_t vStepRest = int32_t(vStep.rest);
    // A copy: the pixels written could otherwise be taken to change it.
    const ByteTint byteTint(tint, layout);

    for (int y = 0; y < tb.h; ++y, row[0] += stepY[0], row[1] += stepY[1], row[2] += stepY[2]) {
        // The run of the row where every edge function (with its bias) is at least 0.
        int64_t first = 0, last = int64_t(tb.w) - 1;
        for (size_t e = 0; e < 3 && first <= last; ++e) {
            const int64_t c = row[e] + bias[e];
            const int64_t k = stepX[e];
            if (k == 0) {
                if (c < 0) last = -1;
            } else if (k > 0) {
                if (c < 0) first = std::max(first, FloorDiv(-c + k - 1, k));
            } else {
                last = c < 0 ? -1 : std::min(last, FloorDiv(c, -k));
            }
        }
        if (first > last) continue;
        const int64_t w0 = row[0] + first * stepX[0];
        const int64_t w1 = row[1] + first * stepX[1];
        const WholeAndRest u(w0 * u0 + w1 * u1 + uBase, weights);
        const WholeAndRest v(w0 * v0 + w1 * v1 + vBase, weights);
        ptrdiff_t at = ptrdiff_t(v.whole) * texturePitch + ptrdiff_t(u.whole);
        int32_t uRest = int32_t(u.rest);
        int32_t vRest = int32_t(v.rest);
        uint32_t* out = pixels + ptrdiff_t(tb.y + y - area.y) * pitch + (tb.x - area.x);
        for (int64_t x = first; x <= last; ++x) {
            BlendTexel<ALPHA>(texels[at], byteTint, out[x]);
            uRest += uStepRest;
            vRest += vStepRest;
            const bool uCarry = uRest >= weights32;
            const bool vCarry = vRest >= weights32;
            uRest -= uCarry ? weights32 : 0;
            vRest -= vCarry ? weights32 : 0;
            at += atStep + (uCarry ? 1 : 0) + (vCarry ? texturePitch : 0);
        }
    }
}

} // namespace

bool ReadAsTurnedQuad(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                      int textureWidth, int textureHeight, TurnedQuad& out) {
    if (indices.size() != 6 || textureWidth <= 0 || textureHeight <= 0) return false;
    for (int i : indices)
        if (i < 0 || size_t(i) >= vertices.size()) return false;
    // The two triangles' corners, the two they share, and the one of each they do not.
    std::array<int, 2> shared{};
    std::array<int, 2> own{};
    int sharedCount = 0;
    for (size_t k = 0; k < 3; ++k) {
        const int i = indices[k];
        if (i == indices[(k + 1) % 3]) return false;
        const bool inOther = i == indices[3] || i == indices[4] || i == indices[5];
        if (inOther) {
            if (sharedCount == 2) return false;
            shared[size_t(sharedCount++)] = i;
        } else {
            own[0] = i;
        }
    }
    if (sharedCount != 2 || indices[3] == indices[4] || indices[4] == indices[5] ||
        indices[3] == indices[5])
        return false;
    for (size_t k = 3; k < 6; ++k)
        if (indices[k] != shared[0] && indices[k] != shared[1]) own[1] = indices[k];
    const std::array<int, 4> corners{shared[0], shared[1], own[0], own[1]};

    const SDL_Vertex& first = vertices[size_t(corners[0])];
    for (int c : corners) {
        const SDL_Vertex& v = vertices[size_t(c)];
        if (!SameColor(v.color, first.color)) return false;
        // SDL refuses texture coordinates outside the texture.
        if (!(v.tex_coord.x >= 0 && v.tex_coord.x <= 1 && v.tex_coord.y >= 0 && v.tex_coord.y <= 1))
            return false;
        if (!(std::fabs(v.position.x) <= float(MOST_CORNER_PX) &&
              std::fabs(v.position.y) <= float(MOST_CORNER_PX)))
            return false;
    }
    // Corners level with each other may be a rectangle SDL copies rather than rasterises.
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b) {
            const SDL_Vertex& p = vertices[size_t(corners[a])];
            const SDL_Vertex& q = vertices[size_t(corners[b])];
            if (p.position.x == q.position.x || p.position.y == q.position.y) return false;
        }

    out = TurnedQuad{};
    out.color = first.color;
    bool anyArea = false;
    for (size_t t = 0; t < 2; ++t) {
        TurnedQuad::Triangle& tri = out.triangle[t];
        for (size_t k = 0; k < 3; ++k) {
            const SDL_Vertex& v = vertices[size_t(indices[t * 3 + k])];
            // As SDL queues them: positions and texture coordinates cut toward zero.
            tri.corner[k] = {int(v.position.x), int(v.position.y)};
            tri.texel[k] = {int(v.tex_coord.x * float(textureWidth)),
                            int(v.tex_coord.y * float(textureHeight))};
        }
        // SDL samples up to the texels' far edge included, so it takes that edge in by one.
        int maxX = tri.texel[0].x, minX = maxX, maxY = tri.texel[0].y, minY = maxY;
        for (const SDL_Point& p : tri.texel) {
            maxX = std::max(maxX, p.x);
            minX = std::min(minX, p.x);
            maxY = std::max(maxY, p.y);
            minY = std::min(minY, p.y);
        }
        for (SDL_Point& p : tri.texel) {
            if (maxX > minX && p.x == maxX) --p.x;
            if (maxY > minY && p.y == maxY) --p.y;
            if (p.x < 0 || p.x >= textureWidth || p.y < 0 || p.y >= textureHeight) return false;
        }
        const int64_t area = std::llabs(TwiceArea(tri)) * 4;
        if (area == 0) continue;
        // SDL takes the last corner's texel times the area in int.
        for (const SDL_Point& p : tri.texel)
            if (int64_t(p.x) * area > INT_MAX || int64_t(p.y) * area > INT_MAX) return false;
        const SDL_Rect box = TriangleBox(tri);
        if (!anyArea) {
            out.box = box;
        } else {
            SDL_UnionRect(&out.box, &box, &out.box);
        }
        anyArea = true;
    }
    // The two must lie on either side of the edge they share, or a pixel could be drawn twice.
    auto side = [&](int corner) {
        const SDL_Vertex& a = vertices[size_t(shared[0])];
        const SDL_Vertex& b = vertices[size_t(shared[1])];
        const SDL_Vertex& c = vertices[size_t(corner)];
        return Cross({int(a.position.x), int(a.position.y)}, {int(b.position.x), int(b.position.y)},
                     int(c.position.x), int(c.position.y));
    };
    const int64_t s0 = side(own[0]);
    const int64_t s1 = side(own[1]);
    if ((s0 > 0 && s1 > 0) || (s0 < 0 && s1 < 0)) return false;
    return true;
}

std::optional<PixelLayout> LayoutOf(Uint32 format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_BYTESPERPIXEL(format) != 4 || SDL_PIXELTYPE(format) != SDL_PIXELTYPE_PACKED32 ||
        SDL_PIXELLAYOUT(format) != SDL_PACKEDLAYOUT_8888 ||
        SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) == SDL_FALSE)
        return std::nullopt;
    auto shift = [](Uint32 mask) {
        int n = 0;
        while (n < 32 && ((mask >> n) & 1u) == 0)
            ++n;
        return n;
    };
    PixelLayout layout;
    layout.r = shift(r);
    layout.g = shift(g);
    layout.b = shift(b);
    layout.alpha = a != 0;
    // Without alpha the byte left over holds the texels' alpha.
    layout.a = layout.alpha ? shift(a) : shift(~(r | g | b));
    if (layout.a != 0 && layout.a != 24) return std::nullopt;
    return layout;
}

void BlendTurnedQuad(const TurnedQuad& quad, const uint32_t* texels, int texturePitch,
                     const PixelLayout& layout, const SDL_Rect& area, uint32_t* pixels, int pitch) {
    for (const TurnedQuad::Triangle& t : quad.triangle) {
        if (layout.a == 0) {
            BlendTriangle<0>(t, quad.color, texels, texturePitch, layout, area, pixels, pitch);
        } else {
            BlendTriangle<24>(t, quad.color, texels, texturePitch, layout, area, pixels, pitch);
        }
    }
}

} // namespace backend
