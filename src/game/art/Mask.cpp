/*
 * Keeps a grid of coverage values together with bounds, the box outside which the values count as
 * 0. Most operations visit just that box, so whatever moves or spreads coverage has to widen
 * bounds, and whatever narrows bounds must leave zeros behind. Blurred and Shifted return new
 * masks, while Multiply, Cut, Invert and Scale change the mask in place. Two masks can be combined
 * only if they are the same size.
 */
#include "game/art/Mask.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace art {

Mask::Mask(int width_, int height_, float fill)
    : width(width_), height(height_), values(size_t(width_) * size_t(height_), fill) {
    assert(width_ >= 0 && height_ >= 0 && "Mask needs a non-negative size");
    bounds = {0, 0, width, height};
}

Mask::Mask(int width_, int height_, PixelBox area) : Mask(width_, height_) {
    bounds = Clamped(area);
    // A box that lies outside the mask collapses when clamped, such as x 12 to 15 becoming 10 to
    // 10 at width 10; all such cases are stored as the same empty box.
    if (bounds.Empty()) bounds = {};
}

PixelBox Mask::Clamped(PixelBox box) const {
    return {std::clamp(box.x0, 0, width), std::clamp(box.y0, 0, height),
            std::clamp(box.x1, 0, width), std::clamp(box.y1, 0, height)};
}

Mask Mask::Blurred(float radius) const {
    Mask out = *this;
    // Three box passes approach a gaussian; a box of half width k has variance k(k+1)/3 per
    // pass, so three of them give sigma ~ k, and the visible fade spans about two sigma.
    float sigma = radius * 0.5f;
    if (sigma < 0.35f || bounds.Empty()) return out;
    // A radius of 6 gives sigma 3, k = 3 and bounds 9 wider on each side. Sigmas from 0.35 up to
    // 0.5 would round to 0, so k is held at 1.
    int k = std::max(1, int(std::lround(sigma)));
    // Each pass spreads the mask by k on each side.
    out.bounds =
        Clamped({bounds.x0 - 3 * k, bounds.y0 - 3 * k, bounds.x1 + 3 * k, bounds.y1 + 3 * k});
    for (int pass = 0; pass < 3; ++pass) {
        out.BoxPass(k, true);
        out.BoxPass(k, false);
    }
    return out;
}

// Averages each row or column in place over 2k + 1 values. It neither reads nor writes beyond
// bounds, which is why Blurred widens them first.
void Mask::BoxPass(int k, bool horizontal) {
    const PixelBox& b = bounds;
    const int lineFrom = horizontal ? b.y0 : b.x0, lineTo = horizontal ? b.y1 : b.x1;
    const int from = horizontal ? b.x0 : b.y0, to = horizontal ? b.x1 : b.y1;
    const int length = to - from;
    const size_t stride = horizontal ? 1 : size_t(width);
    const float norm = 1.0f / float(2 * k + 1);
    // A copy of the line is needed because values already overwritten must still be subtracted
    // from the sum later.
    std::vector<float> line(static_cast<size_t>(length));
    for (int l = lineFrom; l < lineTo; ++l) {
        float* start = horizontal ? &At(from, l) : &At(l, from);
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = start[size_t(i) * stride];
        // Running sum over [i-k, i+k]; beyond the bounds everything is 0.
        float sum = 0;
        for (int i = 0; i <= std::min(k, length - 1); ++i)
            sum += line[size_t(i)];
        for (int i = 0; i < length; ++i) {
            start[size_t(i) * stride] = sum * norm;
            int add = i + k + 1, drop = i - k;
            if (add < length) sum += line[size_t(add)];
            if (drop >= 0) sum -= line[size_t(drop)];
        }
    }
}

Mask Mask::Shifted(engine::Vec2 by) const {
    if (bounds.Empty()) return Mask(width, height, PixelBox{});
    // Rounding down keeps the fraction in 0 to 1 for negative shifts too: -0.25 becomes -1 and
    // 0.75. The fraction spills into one more pixel, hence the extra column and row in the new
    // bounds.
    float fx = std::floor(by.x), fy = std::floor(by.y);
    int ix = int(fx), iy = int(fy);
    float tx = by.x - fx, ty = by.y - fy;
    Mask out(width, height,
             PixelBox{bounds.x0 + ix, bounds.y0 + iy, bounds.x1 + ix + 1, bounds.y1 + iy + 1});
    auto sample = [&](int x, int y) {
        return (x >= bounds.x0 && y >= bounds.y0 && x < bounds.x1 && y < bounds.y1) ? At(x, y)
                                                                                    : 0.0f;
    };
    // out(x) = in(x - by): bilinear between the four source pixels around it.
    const PixelBox& ob = out.bounds;
    for (int y = ob.y0; y < ob.y1; ++y) {
        for (int x = ob.x0; x < ob.x1; ++x) {
            int sx = x - ix, sy = y - iy;
            float a = sample(sx, sy), b = sample(sx - 1, sy);
            float c = sample(sx, sy - 1), d = sample(sx - 1, sy - 1);
            float top = a + (b - a) * tx;
            float bottom = c + (d - c) * tx;
            out.At(x, y) = top + (bottom - top) * ty;
        }
    }
    return out;
}

void Mask::Multiply(const Mask& other) {
    assert(other.width == width && other.height == height &&
           "Mask::Multiply needs masks of one size; make both from the same canvas");
    for (int y = bounds.y0; y < bounds.y1; ++y)
        for (int x = bounds.x0; x < bounds.x1; ++x)
            At(x, y) *= other.At(x, y);
    // Bounds shrink only after the multiplication, which has by now zeroed what lies outside the
    // other mask's box. Shrinking first would leave old values outside bounds.
    PixelBox o = other.bounds;
    PixelBox both{std::max(bounds.x0, o.x0), std::max(bounds.y0, o.y0), std::min(bounds.x1, o.x1),
                  std::min(bounds.y1, o.y1)};
    bounds = both.Empty() ? PixelBox{} : both;
}

void Mask::Cut(const Mask& other) {
    assert(other.width == width && other.height == height &&
           "Mask::Cut needs masks of one size; make both from the same canvas");
    for (int y = bounds.y0; y < bounds.y1; ++y)
        for (int x = bounds.x0; x < bounds.x1; ++x)
            At(x, y) *= 1.0f - other.At(x, y);
}

void Mask::Invert() {
    // Goes over the whole grid, because the zeros outside bounds turn into full coverage; bounds
    // must then take in everything.
    for (float& v : values)
        v = 1.0f - v;
    bounds = {0, 0, width, height};
}

// Zeros outside bounds stay 0 under any factor, so the box is enough. Results are capped at 1,
// full coverage.
void Mask::Scale(float factor) {
    for (int y = bounds.y0; y < bounds.y1; ++y)
        for (int x = bounds.x0; x < bounds.x1; ++x)
            At(x, y) = std::min(1.0f, At(x, y) * factor);
}

} // namespace art
