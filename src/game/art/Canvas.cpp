#include "game/art/Canvas.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

uint8_t ToByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Side of the pixel blocks that are tested as a whole before any pixel in them is.
constexpr int BLOCK = 8;

// 4x4 Bayer thresholds centred on zero, in units of one 8-bit step.
constexpr float BAYER[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

} // namespace

Canvas::Canvas(int width_, int height_)
    : width(width_), height(height_), rgba(size_t(width_) * size_t(height_) * 4, 0.0f), clip(0, 0) {
    assert(width_ > 0 && height_ > 0 && "Canvas needs a positive size; check the sprite size");
}

void Canvas::SetView(Vec2 originPx, float pixelsPerUnit) {
    assert(pixelsPerUnit > 0 && "Canvas::SetView needs a positive scale");
    origin = originPx;
    scale = pixelsPerUnit;
}

Canvas::PixelBox Canvas::PixelsOf(const Box& b) const {
    // One spare pixel each side holds the partly covered edge.
    int x0 = int(std::floor(origin.x + b.x0 * scale)) - 1;
    int y0 = int(std::floor(origin.y + b.y0 * scale)) - 1;
    int x1 = int(std::ceil(origin.x + b.x1 * scale)) + 1;
    int y1 = int(std::ceil(origin.y + b.y1 * scale)) + 1;
    return {std::clamp(x0, 0, width), std::clamp(y0, 0, height), std::clamp(x1, 0, width),
            std::clamp(y1, 0, height)};
}

Vec2 Canvas::ToView(int x, int y) const {
    return {(float(x) + 0.5f - origin.x) / scale, (float(y) + 0.5f - origin.y) / scale};
}

void Canvas::Blend(int x, int y, Color colour, float cover) {
    if (clipped) cover *= clip.At(x, y);
    float a = colour.a * cover;
    if (a <= 0) return;
    float* px = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    float keep = 1.0f - a;
    px[0] = colour.r * a + px[0] * keep;
    px[1] = colour.g * a + px[1] * keep;
    px[2] = colour.b * a + px[2] * keep;
    px[3] = a + px[3] * keep;
}

template <class CoverFn>
void Canvas::ForEachCovered(const Shape& shape, CoverFn use) const {
    const PixelBox box = PixelsOf(shape.Bounds());
    for (int by = box.y0; by < box.y1; by += BLOCK) {
        const int by1 = std::min(by + BLOCK, box.y1);
        for (int bx = box.x0; bx < box.x1; bx += BLOCK) {
            const int bx1 = std::min(bx + BLOCK, box.x1);
            // A distance changes by at most one pixel per pixel moved, so a block whose
            // centre is far enough from the edge is wholly inside or wholly outside. The
            // margin also covers the looser distance estimates (ellipses).
            const float w = float(bx1 - bx), h = float(by1 - by);
            const float reach = 0.5f * std::sqrt(w * w + h * h) * 1.25f + 1.0f;
            const Vec2 mid{(float(bx + bx1) * 0.5f - origin.x) / scale,
                           (float(by + by1) * 0.5f - origin.y) / scale};
            const float d = shape.Distance(mid) * scale;
            if (d > reach) continue;
            if (d < -reach) {
                for (int y = by; y < by1; ++y)
                    for (int x = bx; x < bx1; ++x)
                        use(x, y, ToView(x, y), 1.0f);
                continue;
            }
            const Shape local = shape.Pruned(mid, reach / scale);
            for (int y = by; y < by1; ++y) {
                for (int x = bx; x < bx1; ++x) {
                    Vec2 p = ToView(x, y);
                    float cover = std::clamp(0.5f - local.Distance(p) * scale, 0.0f, 1.0f);
                    if (cover > 0) use(x, y, p, cover);
                }
            }
        }
    }
}

Mask Canvas::Coverage(const Shape& shape) const {
    Mask m(width, height);
    ForEachCovered(shape, [&m](int x, int y, Vec2, float cover) { m.At(x, y) = cover; });
    return m;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity) {
    ForEachCovered(shape, [&](int x, int y, Vec2 p, float cover) {
        Blend(x, y, paint.At(p), cover * opacity);
    });
}

void Canvas::FillMask(const Mask& mask, const Paint& paint, float opacity) {
    assert(mask.Width() == width && mask.Height() == height &&
           "Canvas::FillMask needs a mask of the canvas's size; make it with Coverage");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float cover = mask.At(x, y);
            if (cover > 0) Blend(x, y, paint.At(ToView(x, y)), cover * opacity);
        }
    }
}

void Canvas::DropShadow(const Shape& shape, Vec2 offset, float blur, Color colour) {
    DropShadow(Coverage(shape), offset, blur, colour);
}

void Canvas::DropShadow(const Mask& coverage, Vec2 offset, float blur, Color colour) {
    FillMask(coverage.Blurred(blur * scale).Shifted(offset * scale), Paint::Solid(colour));
}

void Canvas::Glow(const Shape& shape, float radius, Color colour) {
    Glow(Coverage(shape.Grown(radius * 0.25f)), radius, colour);
}

void Canvas::Glow(const Mask& coverage, float radius, Color colour) {
    Mask m = coverage.Blurred(radius * scale);
    // A halo cut off by the picture's border shows as a box; let it die out before it.
    const float margin = std::max(1.0f, radius * scale);
    for (int y = 0; y < height; ++y) {
        float dy = std::min(float(y) + 0.5f, float(height - y) - 0.5f);
        for (int x = 0; x < width; ++x) {
            float dx = std::min(float(x) + 0.5f, float(width - x) - 0.5f);
            float t = std::clamp(std::min(dx, dy) / margin, 0.0f, 1.0f);
            m.At(x, y) *= t * t * (3.0f - 2.0f * t);
        }
    }
    FillMask(m, Paint::Solid(colour));
}

void Canvas::InnerHighlight(const Shape& shape, Vec2 towardsLight, float rimWidth, Color colour) {
    InnerHighlight(Coverage(shape), towardsLight, rimWidth, colour);
}

void Canvas::InnerHighlight(const Mask& coverage, Vec2 towardsLight, float rimWidth, Color colour) {
    // The rim is what the shape covers and a copy pushed away from the light does not.
    Mask pushed = coverage.Shifted(towardsLight * (-rimWidth * scale)).Blurred(rimWidth * scale);
    pushed.Invert();
    pushed.Multiply(coverage);
    FillMask(pushed, Paint::Solid(colour));
}

void Canvas::Draw(const engine::Bitmap& picture, int x, int y, float opacity) {
    for (int sy = 0; sy < picture.height; ++sy) {
        int ty = y + sy;
        if (ty < 0 || ty >= height) continue;
        for (int sx = 0; sx < picture.width; ++sx) {
            int tx = x + sx;
            if (tx < 0 || tx >= width) continue;
            const uint8_t* s = picture.At(sx, sy);
            if (s[3] == 0) continue;
            Color c{float(s[0]) / 255.0f, float(s[1]) / 255.0f, float(s[2]) / 255.0f,
                    float(s[3]) / 255.0f};
            Blend(tx, ty, c, opacity);
        }
    }
}

void Canvas::ClipTo(const Shape& shape) {
    ClipTo(Coverage(shape));
}

void Canvas::ClipTo(const Mask& coverage) {
    assert(coverage.Width() == width && coverage.Height() == height &&
           "Canvas::ClipTo needs a mask of the canvas's size; make it with Coverage");
    clip = coverage;
    clipped = true;
}

void Canvas::ClearClip() {
    clipped = false;
    clip = Mask(0, 0);
}

engine::Bitmap Canvas::ToBitmap() const {
    engine::Bitmap out(width, height);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        const float* s = &rgba[i * 4];
        uint8_t* d = &out.pixels[i * 4];
        float a = s[3];
        if (a <= 0.5f / 255.0f) continue;
        d[0] = ToByte(s[0] / a);
        d[1] = ToByte(s[1] / a);
        d[2] = ToByte(s[2] / a);
        d[3] = ToByte(a);
    }
    return out;
}

engine::Bitmap Canvas::ToBitmapStretched(int outWidth, int outHeight) const {
    assert(outWidth > 0 && outHeight > 0 && "Canvas::ToBitmapStretched needs a positive size");
    // Interpolate straight colours in 8.8 fixed point: a backdrop is opaque, so the divide
    // happens once per source pixel, and whole numbers keep the big output loop quick.
    std::vector<int32_t> straight(rgba.size());
    for (size_t i = 0; i < rgba.size(); i += 4) {
        float a = rgba[i + 3];
        float k = a > 0 ? 255.0f * 256.0f / a : 0.0f;
        for (size_t c = 0; c < 3; ++c)
            straight[i + c] = int32_t(std::clamp(rgba[i + c] * k, 0.0f, 65280.0f));
        straight[i + 3] = int32_t(std::clamp(a, 0.0f, 1.0f) * 65280.0f);
    }
    // Where each output column samples from: its left source column and a weight of 0..256.
    std::vector<int32_t> col0(static_cast<size_t>(outWidth));
    std::vector<int32_t> colT(static_cast<size_t>(outWidth));
    const float sx = float(width) / float(outWidth);
    for (int x = 0; x < outWidth; ++x) {
        float fx = std::clamp((float(x) + 0.5f) * sx - 0.5f, 0.0f, float(width - 1));
        int x0 = std::min(int(fx), width - 1);
        col0[size_t(x)] = x0 * 4;
        colT[size_t(x)] = x0 + 1 < width ? int32_t((fx - float(x0)) * 256.0f) : 0;
    }
    engine::Bitmap out(outWidth, outHeight);
    // One spare pixel so the right neighbour of the last column is always readable.
    std::vector<int32_t> row((size_t(width) + 1) * 4);
    const float sy = float(height) / float(outHeight);
    for (int y = 0; y < outHeight; ++y) {
        float fy = std::clamp((float(y) + 0.5f) * sy - 0.5f, 0.0f, float(height - 1));
        int y0 = std::min(int(fy), height - 1);
        int y1 = std::min(y0 + 1, height - 1);
        int32_t ty = int32_t((fy - float(y0)) * 256.0f);
        const int32_t* r0 = &straight[size_t(y0) * size_t(width) * 4];
        const int32_t* r1 = &straight[size_t(y1) * size_t(width) * 4];
        for (size_t i = 0; i < size_t(width) * 4; ++i)
            row[i] = r0[i] + (((r1[i] - r0[i]) * ty) >> 8);
        // Ordered dither of under one 8-bit step hides the bands of long, slow gradients.
        int32_t dither[4];
        for (int k = 0; k < 4; ++k)
            dither[k] = int32_t((BAYER[(y & 3) * 4 + k] + 0.5f) / 16.0f * 65536.0f);
        uint8_t* o = out.At(0, y);
        for (int x = 0; x < outWidth; ++x, o += 4) {
            const int32_t* a = &row[size_t(col0[size_t(x)])];
            const int32_t t = colT[size_t(x)];
            const int32_t alpha = a[3] * (256 - t) + a[7] * t;
            if (alpha < 128 * 256) continue;
            const int32_t d = dither[x & 3];
            for (int k = 0; k < 3; ++k) {
                int32_t v = (a[k] * (256 - t) + a[k + 4] * t + d) >> 16;
                o[k] = uint8_t(std::min(v, 255));
            }
            o[3] = uint8_t(std::min((alpha + 32768) >> 16, 255));
        }
    }
    return out;
}

} // namespace art
