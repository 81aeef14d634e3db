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
    // A px x px canvas whose view unit is the whole picture, origin at its centre (so the
    // picture spans -0.5..0.5 on both axes): the frame of every square sprite.
    static Canvas Centred(int px);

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
    // Coverage of a shape under the current view. With a softness (view units) the edge
    // fades smoothly over that width, centred on the outline: it looks like a blurred edge
    // and costs no more than a crisp one.
    Mask Coverage(const Shape& shape, float softness = 0.0f) const;
    // Coverage of the union of many parts, part by part: the same as a Shape::Union of them,
    // and much quicker when the parts are many and small (strands, dots).
    Mask Coverage(const std::vector<Shape>& parts, float softness = 0.0f) const;
    // 8-bit straight-alpha copy.
    engine::Bitmap ToBitmap() const;
    // Bilinear stretch to another size with a fine ordered dither: lets a smooth backdrop be
    // drawn small and shown large without banding.
    engine::Bitmap ToBitmapStretched(int outWidth, int outHeight) const;

private:
    // Pixels a box in view units touches, with room for an edge ramp of softPx pixels.
    PixelBox PixelsOf(const Box& b, float softPx = 0.0f) const;
    // Fades a halo to nothing within `radius` units of the canvas border.
    void FadeAtBorder(Mask& m, float radius) const;
    engine::Vec2 ToView(int x, int y) const;
    // Calls use(x, y, viewPoint, cover) for every pixel the shape covers at all.
    // softPx: width of the edge ramp in pixels (up to 1 = a crisp anti-aliased edge).
    template <class CoverFn>
    void ForEachCovered(const Shape& shape, float softPx, CoverFn use) const;
    template <class CoverFn>
    void CoverBlock(const Shape& shape, PixelBox block, float softPx, CoverFn& use) const;
    // Composites a premultiplied colour at coverage `cover` over pixel (x, y).
    void Blend(int x, int y, engine::Color premultiplied, float cover);

    int width;
    int height;
    // Premultiplied r, g, b, a per pixel, kept in float so layers do not lose precision.
    std::vector<float> rgba;
    engine::Vec2 origin;
    float scale = 1.0f;
    float invScale = 1.0f;
    bool clipped = false;
    Mask clip;
};

} // namespace art
