#include "game/art/Canvas.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

uint8_t ToByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Side of the pixel blocks that are tested as a whole before any pixel in them is.
constexpr int BLOCK = 16;

// 4x4 Bayer thresholds centred on zero, in units of one 8-bit step.
constexpr float BAYER[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

} // namespace

Canvas::Canvas(int width_, int height_)
    : width(width_), height(height_), rgba(size_t(width_) * size_t(height_) * 4, 0.0f), clip(0, 0) {
    assert(width_ > 0 && height_ > 0 && "Canvas needs a positive size; check the sprite size");
}

Canvas Canvas::Centred(int px) {
    assert(px >= 4 && "square sprites need at least 4 pixels; check the requested size");
    Canvas c(px, px);
    c.SetView({float(px) * 0.5f, float(px) * 0.5f}, float(px));
    return c;
}

void Canvas::SetView(Vec2 originPx, float pixelsPerUnit) {
    assert(pixelsPerUnit > 0 && "Canvas::SetView needs a positive scale");
    origin = originPx;
    scale = pixelsPerUnit;
    invScale = 1.0f / pixelsPerUnit;
}

PixelBox Canvas::PixelsOf(const Box& b, float softPx) const {
    // One spare pixel each side holds the partly covered edge, plus the outer half of a soft
    // edge's ramp.
    const float spare = 1.0f + softPx * 0.5f;
    int x0 = int(std::floor(origin.x + b.x0 * scale - spare));
    int y0 = int(std::floor(origin.y + b.y0 * scale - spare));
    int x1 = int(std::ceil(origin.x + b.x1 * scale + spare));
    int y1 = int(std::ceil(origin.y + b.y1 * scale + spare));
    return {std::clamp(x0, 0, width), std::clamp(y0, 0, height), std::clamp(x1, 0, width),
            std::clamp(y1, 0, height)};
}

Vec2 Canvas::ToView(int x, int y) const {
    return {(float(x) + 0.5f - origin.x) * invScale, (float(y) + 0.5f - origin.y) * invScale};
}

void Canvas::Blend(int x, int y, Color premultiplied, float cover) {
    if (clipped) cover *= clip.At(x, y);
    float a = premultiplied.a * cover;
    if (a <= 0) return;
    float* px = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    float keep = 1.0f - a;
    px[0] = premultiplied.r * cover + px[0] * keep;
    px[1] = premultiplied.g * cover + px[1] * keep;
    px[2] = premultiplied.b * cover + px[2] * keep;
    px[3] = a + px[3] * keep;
}

template <class CoverFn>
void Canvas::CoverBlock(const Shape& shape, PixelBox b, float softPx, CoverFn& use) const {
    // A distance changes by at most one pixel per pixel moved, so a block whose centre is far
    // enough from the edge is wholly inside or wholly outside; the 1.25 also covers the
    // looser distance estimates (ellipses). Blocks on the edge split in four, so only pixels
    // near the edge are measured one by one.
    const int w = b.x1 - b.x0, h = b.y1 - b.y0;
    const float ramp = std::max(1.0f, softPx);
    // Pixel centres lie within half of (w - 1, h - 1) of the block's middle.
    const float reach =
        0.5f * std::sqrt(float((w - 1) * (w - 1) + (h - 1) * (h - 1))) * 1.25f + ramp * 0.5f;
    const Vec2 mid{(float(b.x0 + b.x1) * 0.5f - origin.x) * invScale,
                   (float(b.y0 + b.y1) * 0.5f - origin.y) * invScale};
    const float d = shape.Distance(mid) * scale;
    if (d > reach) return;
    if (d < -reach) {
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                use(x, y, ToView(x, y), 1.0f);
        return;
    }
    // A soft ramp changes slowly, so across a block much narrower than the ramp the distance
    // is read at the block's corner pixels and interpolated in between.
    const int softLeaf = std::clamp(int(softPx * 0.5f), 2, BLOCK / 2);
    if (softPx > 1.0f && w <= softLeaf && h <= softLeaf && w > 1 && h > 1) {
        const float fx0 = float(b.x0), fy0 = float(b.y0);
        const float dw = float(w - 1), dh = float(h - 1);
        const float d00 = shape.Distance(ToView(b.x0, b.y0)) * scale;
        const float d10 = shape.Distance(ToView(b.x1 - 1, b.y0)) * scale;
        const float d01 = shape.Distance(ToView(b.x0, b.y1 - 1)) * scale;
        const float d11 = shape.Distance(ToView(b.x1 - 1, b.y1 - 1)) * scale;
        for (int y = b.y0; y < b.y1; ++y) {
            const float ty = (float(y) - fy0) / dh;
            const float left = d00 + (d01 - d00) * ty, right = d10 + (d11 - d10) * ty;
            for (int x = b.x0; x < b.x1; ++x) {
                const float dist = left + (right - left) * (float(x) - fx0) / dw;
                const float t = std::clamp(0.5f - dist / ramp, 0.0f, 1.0f);
                const float cover = t * t * (3.0f - 2.0f * t);
                if (cover > 0) use(x, y, ToView(x, y), cover);
            }
        }
        return;
    }
    if (w <= 2 && h <= 2) {
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                Vec2 p = ToView(x, y);
                // A crisp edge is a one-pixel linear ramp (box-filtered coverage); a soft one
                // is a smooth ramp as wide as asked, which looks like a blurred edge.
                float t = std::clamp(0.5f - shape.Distance(p) * scale / ramp, 0.0f, 1.0f);
                float cover = softPx > 1.0f ? t * t * (3.0f - 2.0f * t) : t;
                if (cover > 0) use(x, y, p, cover);
            }
        }
        return;
    }
    // Big blocks drop the parts of the shape that lie too far away to matter inside them.
    std::optional<Shape> local;
    if (w >= BLOCK / 2) local = shape.Pruned(mid, reach * invScale);
    const Shape& inner = local ? *local : shape;
    const int mx = b.x0 + (w + 1) / 2, my = b.y0 + (h + 1) / 2;
    for (PixelBox q : {PixelBox{b.x0, b.y0, mx, my}, PixelBox{mx, b.y0, b.x1, my},
                       PixelBox{b.x0, my, mx, b.y1}, PixelBox{mx, my, b.x1, b.y1}})
        if (!q.Empty()) CoverBlock(inner, q, softPx, use);
}

template <class CoverFn>
void Canvas::ForEachCovered(const Shape& shape, float softPx, CoverFn use) const {
    const PixelBox box = PixelsOf(shape.Bounds(), softPx);
    for (int by = box.y0; by < box.y1; by += BLOCK)
        for (int bx = box.x0; bx < box.x1; bx += BLOCK)
            CoverBlock(shape, {bx, by, std::min(bx + BLOCK, box.x1), std::min(by + BLOCK, box.y1)},
                       softPx, use);
}

Mask Canvas::Coverage(const Shape& shape, float softness) const {
    const float softPx = softness * scale;
    Mask m(width, height, PixelsOf(shape.Bounds(), softPx));
    ForEachCovered(shape, softPx, [&m](int x, int y, Vec2, float cover) { m.At(x, y) = cover; });
    return m;
}

Mask Canvas::Coverage(const std::vector<Shape>& parts, float softness) const {
    const float softPx = softness * scale;
    PixelBox area;
    for (const Shape& part : parts) {
        PixelBox b = PixelsOf(part.Bounds(), softPx);
        area = area.Empty() ? b
                            : PixelBox{std::min(area.x0, b.x0), std::min(area.y0, b.y0),
                                       std::max(area.x1, b.x1), std::max(area.y1, b.y1)};
    }
    Mask m(width, height, area);
    for (const Shape& part : parts) {
        ForEachCovered(part, softPx, [&m](int x, int y, Vec2, float cover) {
            m.At(x, y) = std::max(m.At(x, y), cover);
        });
    }
    return m;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity) {
    if (paint.IsSolid()) {
        const Color flat = paint.PremultipliedAt({});
        ForEachCovered(shape, 0.0f, [&](int x, int y, Vec2, float cover) {
            Blend(x, y, flat, cover * opacity);
        });
        return;
    }
    ForEachCovered(shape, 0.0f, [&](int x, int y, Vec2 p, float cover) {
        Blend(x, y, paint.PremultipliedAt(p), cover * opacity);
    });
}

void Canvas::FillMask(const Mask& mask, const Paint& paint, float opacity) {
    assert(mask.Width() == width && mask.Height() == height &&
           "Canvas::FillMask needs a mask of the canvas's size; make it with Coverage");
    const PixelBox box = mask.Bounds();
    const bool solid = paint.IsSolid();
    const Color flat = paint.PremultipliedAt({});
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            float cover = mask.At(x, y);
            if (cover <= 0) continue;
            Blend(x, y, solid ? flat : paint.PremultipliedAt(ToView(x, y)), cover * opacity);
        }
    }
}

void Canvas::DropShadow(const Shape& shape, Vec2 offset, float blur, Color colour) {
    FillMask(Coverage(shape.Moved(offset), blur * 2.0f), Paint::Solid(colour));
}

void Canvas::DropShadow(const Mask& coverage, Vec2 offset, float blur, Color colour) {
    FillMask(coverage.Blurred(blur * scale).Shifted(offset * scale), Paint::Solid(colour));
}

void Canvas::Glow(const Shape& shape, float radius, Color colour) {
    Mask m = Coverage(shape.Grown(radius * 0.25f), radius * 2.0f);
    FadeAtBorder(m, radius);
    FillMask(m, Paint::Solid(colour));
}

void Canvas::Glow(const Mask& coverage, float radius, Color colour) {
    Mask m = coverage.Blurred(radius * scale);
    FadeAtBorder(m, radius);
    FillMask(m, Paint::Solid(colour));
}

void Canvas::FadeAtBorder(Mask& m, float radius) const {
    // A halo cut off by the picture's border shows as a box; let it die out before it.
    const float margin = std::max(1.0f, radius * scale);
    const PixelBox box = m.Bounds();
    for (int y = box.y0; y < box.y1; ++y) {
        float dy = std::min(float(y) + 0.5f, float(height - y) - 0.5f);
        for (int x = box.x0; x < box.x1; ++x) {
            float dx = std::min(float(x) + 0.5f, float(width - x) - 0.5f);
            float t = std::clamp(std::min(dx, dy) / margin, 0.0f, 1.0f);
            m.At(x, y) *= t * t * (3.0f - 2.0f * t);
        }
    }
}

void Canvas::InnerHighlight(const Shape& shape, Vec2 towardsLight, float rimWidth, Color colour) {
    // The rim is what the shape covers and a copy pushed away from the light does not.
    Mask rim = Coverage(shape);
    rim.Cut(Coverage(shape.Moved(towardsLight * -rimWidth), rimWidth * 2.0f));
    FillMask(rim, Paint::Solid(colour));
}

void Canvas::InnerHighlight(const Mask& coverage, Vec2 towardsLight, float rimWidth, Color colour) {
    Mask pushed = coverage.Shifted(towardsLight * (-rimWidth * scale)).Blurred(rimWidth * scale);
    Mask rim = coverage;
    rim.Cut(pushed);
    FillMask(rim, Paint::Solid(colour));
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
            float a = float(s[3]) / 255.0f;
            Color c{float(s[0]) / 255.0f * a, float(s[1]) / 255.0f * a, float(s[2]) / 255.0f * a,
                    a};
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
        float k = 1.0f / a;
        d[0] = ToByte(s[0] * k);
        d[1] = ToByte(s[1] * k);
        d[2] = ToByte(s[2] * k);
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
            const int32_t u = 256 - t;
            const int32_t d = dither[x & 3];
            const int32_t alpha = (a[3] * u + a[7] * t + 32768) >> 16;
            o[0] = uint8_t(std::min((a[0] * u + a[4] * t + d) >> 16, 255));
            o[1] = uint8_t(std::min((a[1] * u + a[5] * t + d) >> 16, 255));
            o[2] = uint8_t(std::min((a[2] * u + a[6] * t + d) >> 16, 255));
            o[3] = uint8_t(std::min(alpha, 255));
        }
    }
    return out;
}

} // namespace art
