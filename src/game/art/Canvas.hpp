#pragma once
// A drawing surface for baking sprites: smooth-edged shapes filled with colours or gradients,
// composited "over" one another, plus soft shadows, glows and inner highlights.
//
// Shapes and paints are given in view units (see SetView), y down. Edges get their coverage
// from the shape's signed distance at each pixel centre, so every edge is anti-aliased.

// Bitmap.hpp uses size_t without including its header.
#include <cstddef>

#include "engine/Bitmap.hpp"
#include "engine/Math.hpp"
#include "game/art/Mask.hpp"
#include "game/art/Paint.hpp"
#include "game/art/Shape.hpp"

#include <vector>

namespace art {

class Canvas {
public:
    // A fully transparent canvas; its view starts as plain pixels.
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    // ---- View ----
    // From now on a point p in view units lands on pixel originPx + p * pixelsPerUnit.
    void SetView(engine::Vec2 originPx, float pixelsPerUnit);
    // Pixels per view unit, to turn a view length into pixels.
    float Scale() const { return scale; }

    // ---- Drawing ----
    // Each effect that takes a shape also takes its coverage (see Coverage), so a picture
    // that uses one outline many times works it out once.
    void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    // Paints wherever the mask covers, weighted by its value.
    void FillMask(const Mask& mask, const Paint& paint, float opacity = 1.0f);
    // Soft shadow of the shape: its coverage blurred over `blur` units, moved by `offset`.
    void DropShadow(const Shape& shape, engine::Vec2 offset, float blur, engine::Color colour);
    void DropShadow(const Mask& coverage, engine::Vec2 offset, float blur, engine::Color colour);
    // Soft halo spreading `radius` units around the shape (draw it before the shape); it fades
    // out before the canvas border.
    void Glow(const Shape& shape, float radius, engine::Color colour);
    void Glow(const Mask& coverage, float radius, engine::Color colour);
    // Rim of about `width` units just inside the edge that faces `towardsLight` (a unit
    // direction). With a dark colour and the opposite direction it is an inner shadow.
    void InnerHighlight(const Shape& shape, engine::Vec2 towardsLight, float width,
                        engine::Color colour);
    void InnerHighlight(const Mask& coverage, engine::Vec2 towardsLight, float width,
                        engine::Color colour);
    // Composites a bitmap with its top-left pixel at (x, y), ignoring the view.
    void Draw(const engine::Bitmap& picture, int x, int y, float opacity = 1.0f);

    // ---- Clipping ----
    // Later drawing only lands inside the shape (soft-edged); replaces any earlier clip.
    void ClipTo(const Shape& shape);
    void ClipTo(const Mask& coverage);
    void ClearClip();

    // ---- Reading ----
    // Coverage of a shape under the current view.
    Mask Coverage(const Shape& shape) const;
    // 8-bit straight-alpha copy.
    engine::Bitmap ToBitmap() const;
    // Bilinear stretch to another size with a fine ordered dither: lets a smooth backdrop be
    // drawn small and shown large without banding.
    engine::Bitmap ToBitmapStretched(int outWidth, int outHeight) const;

private:
    struct PixelBox {
        int x0, y0, x1, y1; // half-open
    };
    PixelBox PixelsOf(const Box& b) const;
    engine::Vec2 ToView(int x, int y) const;
    // Calls use(x, y, viewPoint, cover) for every pixel the shape covers at all.
    template <class CoverFn>
    void ForEachCovered(const Shape& shape, CoverFn use) const;
    // Composites a straight-alpha colour at coverage `cover` over pixel (x, y).
    void Blend(int x, int y, engine::Color colour, float cover);

    int width;
    int height;
    // Premultiplied r, g, b, a per pixel, kept in float so layers do not lose precision.
    std::vector<float> rgba;
    engine::Vec2 origin;
    float scale = 1.0f;
    bool clipped = false;
    Mask clip;
};

} // namespace art
