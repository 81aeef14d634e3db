#include "game/art/Mask.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace art {

Mask::Mask(int width_, int height_, float fill)
    : width(width_), height(height_), values(size_t(width_) * size_t(height_), fill) {
    assert(width_ >= 0 && height_ >= 0 && "Mask needs a non-negative size");
}

Mask Mask::Blurred(float radius) const {
    Mask out = *this;
    // Three box passes approach a gaussian; a box of half width k has variance k(k+1)/3 per
    // pass, so three of them give sigma ~ k, and the visible fade spans about two sigma.
    float sigma = radius * 0.5f;
    if (sigma < 0.35f) return out;
    int k = std::max(1, int(std::lround(sigma)));
    for (int pass = 0; pass < 3; ++pass) {
        out.BoxPass(k, true);
        out.BoxPass(k, false);
    }
    return out;
}

void Mask::BoxPass(int k, bool horizontal) {
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const float norm = 1.0f / float(2 * k + 1);
    std::vector<float> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return horizontal ? At(i, l) : At(l, i); };
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = at(i);
        // Running sum over [i-k, i+k], with zero beyond the edges.
        float sum = 0;
        for (int i = 0; i <= std::min(k, length - 1); ++i)
            sum += line[size_t(i)];
        for (int i = 0; i < length; ++i) {
            at(i) = sum * norm;
            int add = i + k + 1, drop = i - k;
            if (add < length) sum += line[size_t(add)];
            if (drop >= 0) sum -= line[size_t(drop)];
        }
    }
}

Mask Mask::Shifted(engine::Vec2 by) const {
    Mask out(width, height);
    float fx = std::floor(by.x), fy = std::floor(by.y);
    int ix = int(fx), iy = int(fy);
    float tx = by.x - fx, ty = by.y - fy;
    auto sample = [&](int x, int y) {
        return (x >= 0 && y >= 0 && x < width && y < height) ? At(x, y) : 0.0f;
    };
    // out(x) = in(x - by): bilinear between the four source pixels around it.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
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
    for (size_t i = 0; i < values.size(); ++i)
        values[i] *= other.values[i];
}

void Mask::Invert() {
    for (float& v : values)
        v = 1.0f - v;
}

void Mask::Scale(float factor) {
    for (float& v : values)
        v = std::min(1.0f, v * factor);
}

} // namespace art
