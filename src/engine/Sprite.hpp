#pragma once
// A sprite: a baked picture plus how it maps onto scene units.

#include "engine/Bitmap.hpp"
#include "engine/Math.hpp"

#include <atomic>
#include <memory>

namespace engine {

struct Sprite {
    std::shared_ptr<const Bitmap> bitmap;
    // Unique per baked picture; the backend keys its texture cache on it.
    uint64_t id = 0;
    // Pixels of the bitmap per scene unit (world sprites) or per canvas unit (UI images).
    float pixelsPerUnit = 100.0f;
    // Pivot in 0..1 of the picture, from its bottom-left corner.
    Vec2 pivot{0.5f, 0.5f};
    // Nine-slice borders in pixels (left, bottom, right, top); all 0 = plain stretch.
    int border[4] = {0, 0, 0, 0};

    explicit operator bool() const { return bitmap && !bitmap->Empty(); }
    int Width() const { return bitmap ? bitmap->width : 0; }
    int Height() const { return bitmap ? bitmap->height : 0; }
    // Size in scene units at scale 1.
    Vec2 Size() const { return {float(Width()) / pixelsPerUnit, float(Height()) / pixelsPerUnit}; }
    bool Sliced() const { return border[0] || border[1] || border[2] || border[3]; }

    static Sprite Make(Bitmap pixels, float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f}) {
        Sprite s;
        s.bitmap = std::make_shared<const Bitmap>(std::move(pixels));
        s.id = NextId();
        s.pixelsPerUnit = pixelsPerUnit;
        s.pivot = pivot;
        return s;
    }
    Sprite Sliced(int left, int bottom, int right, int top) const {
        Sprite s = *this;
        s.border[0] = left;
        s.border[1] = bottom;
        s.border[2] = right;
        s.border[3] = top;
        return s;
    }

private:
    static uint64_t NextId() {
        static constinit std::atomic<uint64_t> counter{0};
        return ++counter;
    }
};

} // namespace engine
