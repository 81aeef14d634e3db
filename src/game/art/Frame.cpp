#include "game/art/Frame.hpp"

#include "game/art/Drawing.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

// One pixel of the band: distance from the board's edge in pixels, the direction away from the
// board there (y down), and how much of the pixel the band covers.
struct BandSample {
    float d = 0;
    Vec2 normal;
    float cover = 1;
};

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The band's cross-section: a thin dark seam against the tiles, a bright rounded crest, and a
// darker outer lip. Sides facing the light are a little brighter. Every piece uses this one
// profile, so wherever two pieces meet their pixels agree.
Color BandColour(float f, Vec2 normal) {
    const Color seam = Color::Hex(0x5A3812);
    const Color mid = Color::Hex(0xE9BE62);
    const Color crest = Color::Hex(0xFFF0C4);
    const Color lip = Color::Hex(0xA66F26);
    const Color edge = Color::Hex(0x3E2408);
    Color c;
    if (f < 0.14f)
        c = Mix(seam, mid, Smooth(f / 0.14f));
    else if (f < 0.42f)
        c = Mix(mid, crest, Smooth((f - 0.14f) / 0.28f));
    else if (f < 0.84f)
        c = Mix(crest, lip, Smooth((f - 0.42f) / 0.42f));
    else
        c = Mix(lip, edge, Smooth((f - 0.84f) / 0.16f));
    float lit = normal.x * LIGHT.x + normal.y * LIGHT.y;
    return lit > 0 ? Lighter(c, 0.22f * lit) : Darker(c, 0.22f * -lit);
}

template <class SampleFn>
engine::Bitmap Band(int w, int h, int thickness, SampleFn sample) {
    engine::Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            BandSample s = sample(float(x) + 0.5f, float(y) + 0.5f);
            if (s.cover <= 0) continue;
            Color c = BandColour(std::clamp(s.d / float(thickness), 0.0f, 1.0f), s.normal);
            uint8_t* p = b.At(x, y);
            p[0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
            p[1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
            p[2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
            p[3] = uint8_t(std::lround(std::clamp(s.cover, 0.0f, 1.0f) * 255.0f));
        }
    }
    return b;
}

// Round outer corner about the corner point c of the cell.
engine::Bitmap OuterCorner(int t, Vec2 c) {
    const float ft = float(t);
    return Band(t, t, t, [&](float x, float y) {
        Vec2 v{x - c.x, y - c.y};
        float d = v.Length();
        BandSample s;
        s.d = d;
        s.normal = d > 0 ? v * (1.0f / d) : Vec2{};
        s.cover = std::clamp(ft - d + 0.5f, 0.0f, 1.0f);
        return s;
    });
}

// Mitred inner corner: the band nearest each of the two cells takes that cell's side.
// fromLeft: the cell beside the notch is on the left (else right); fromTop: the other cell is
// above (else below).
engine::Bitmap InnerCorner(int t, bool fromLeft, bool fromTop) {
    const float ft = float(t);
    const float nx = fromLeft ? 1.0f : -1.0f;
    const float ny = fromTop ? 1.0f : -1.0f;
    engine::Bitmap b(t, t);
    for (int y = 0; y < t; ++y) {
        for (int x = 0; x < t; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float dx = fromLeft ? px : ft - px;
            float dy = fromTop ? py : ft - py;
            Color cx = BandColour(dx / ft, {nx, 0});
            Color cy = BandColour(dy / ft, {0, ny});
            // Blend across the mitre line so it is smooth rather than stair-stepped.
            Color c = Mix(cx, cy, Smooth(dx - dy + 0.5f));
            uint8_t* p = b.At(x, y);
            p[0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
            p[1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
            p[2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
            p[3] = 255;
        }
    }
    return b;
}

} // namespace

int FrameThicknessPixels(int ppu) {
    assert(ppu >= 8 && "frame pieces need at least 8 pixels per square; pass the board's ppu");
    return std::max(2, int(std::lround(FRAME_THICKNESS * float(ppu))));
}

std::array<FramePiece, 4> FrameSides(int ppu) {
    const int t = FrameThicknessPixels(ppu);
    const float ft = float(t);
    const float out = 0.5f + ft / float(ppu) * 0.5f;
    std::array<FramePiece, 4> sides;
    sides[0] = {Band(ppu, t, t,
                     [](float, float y) {
                         return BandSample{y, {0, 1}, 1};
                     }),
                {0, -out}};
    sides[1] = {Band(ppu, t, t,
                     [ft](float, float y) {
                         return BandSample{ft - y, {0, -1}, 1};
                     }),
                {0, out}};
    sides[2] = {Band(t, ppu, t,
                     [ft](float x, float) {
                         return BandSample{ft - x, {-1, 0}, 1};
                     }),
                {-out, 0}};
    sides[3] = {Band(t, ppu, t, [](float x, float) { return BandSample{x, {1, 0}, 1}; }), {out, 0}};
    return sides;
}

std::array<FramePiece, 8> FrameCorners(int ppu) {
    const int t = FrameThicknessPixels(ppu);
    const float ft = float(t);
    const float half = ft / float(ppu) * 0.5f;
    const float out = 0.5f + half;
    const float in = 0.5f - half;
    std::array<FramePiece, 8> corners;
    // Outer corners hug the cell corner, which is the piece's corner nearest the cell.
    corners[0] = {OuterCorner(t, {ft, ft}), {-out, out}};
    corners[1] = {OuterCorner(t, {0, ft}), {out, out}};
    corners[2] = {OuterCorner(t, {ft, 0}), {-out, -out}};
    corners[3] = {OuterCorner(t, {0, 0}), {out, -out}};
    // Inner corners sit inside the notch's empty square, against the notch point.
    corners[4] = {InnerCorner(t, true, true), {out, in}};
    corners[5] = {InnerCorner(t, false, true), {in, in}};
    corners[6] = {InnerCorner(t, true, false), {out, out}};
    corners[7] = {InnerCorner(t, false, false), {in, out}};
    return corners;
}

} // namespace art
