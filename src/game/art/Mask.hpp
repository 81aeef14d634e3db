#pragma once
// Per-pixel coverage (0..1) the size of a canvas: what shadows, glows, highlights and clips
// are made of. A mask knows the box outside which it is all 0, so work on a small shape in a
// big picture stays small.

#include "engine/Math.hpp"

#include <cstddef>
#include <vector>

namespace art {

// Pixel rectangle, half-open: x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

class Mask {
public:
    // All pixels at `fill`; any pixel may be written.
    Mask(int width, int height, float fill = 0.0f);
    // All pixels 0, and only pixels inside `area` will be written: work stays inside it.
    Mask(int width, int height, PixelBox area);

    int Width() const { return width; }
    int Height() const { return height; }
    // Outside this box every value is 0.
    const PixelBox& Bounds() const { return bounds; }
    float At(int x, int y) const { return values[Index(x, y)]; }
    // Writable value; with an area given at construction, only inside it.
    float& At(int x, int y) { return values[Index(x, y)]; }

    // Soft copy: a gaussian-like blur whose edge fades over about `radius` pixels.
    Mask Blurred(float radius) const;
    // Copy moved by `by` pixels (fractions interpolate); what moves in from outside is 0.
    Mask Shifted(engine::Vec2 by) const;
    // Pixel by pixel: this * other.
    void Multiply(const Mask& other);
    // Pixel by pixel: this * (1 - other), i.e. other taken out of this.
    void Cut(const Mask& other);
    // Pixel by pixel: 1 - this.
    void Invert();
    // Pixel by pixel: min(1, this * factor).
    void Scale(float factor);

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
    PixelBox Clamped(PixelBox box) const;
    // One running-sum box pass of half width k along the rows (horizontal) or columns of the
    // bounds.
    void BoxPass(int k, bool horizontal);

    int width;
    int height;
    PixelBox bounds;
    std::vector<float> values;
};

} // namespace art
