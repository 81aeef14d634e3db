#pragma once
// Per-pixel coverage (0..1) the size of a canvas: what shadows, glows, highlights and clips
// are made of.

#include "engine/Math.hpp"

#include <vector>

namespace art {

class Mask {
public:
    // All pixels at `fill`.
    Mask(int width, int height, float fill = 0.0f);

    int Width() const { return width; }
    int Height() const { return height; }
    float At(int x, int y) const { return values[Index(x, y)]; }
    float& At(int x, int y) { return values[Index(x, y)]; }

    // Soft copy: a gaussian-like blur whose edge fades over about `radius` pixels.
    Mask Blurred(float radius) const;
    // Copy moved by `by` pixels (fractions interpolate); what moves in from outside is 0.
    Mask Shifted(engine::Vec2 by) const;
    // Pixel by pixel: this * other.
    void Multiply(const Mask& other);
    // Pixel by pixel: 1 - this.
    void Invert();
    // Pixel by pixel: min(1, this * factor).
    void Scale(float factor);

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
    // One running-sum box pass of half width k along rows (horizontal) or columns.
    void BoxPass(int k, bool horizontal);

    int width;
    int height;
    std::vector<float> values;
};

} // namespace art
