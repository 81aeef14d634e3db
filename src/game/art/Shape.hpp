#pragma once
// An outline described by its signed distance (negative inside, positive outside), so any
// shape can be drawn with smooth edges, grown, shrunk and combined.

#include "engine/Math.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace art {

// Axis-aligned bounds in shape coordinates.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class Shape {
public:
    // ---- Primitives (coordinates are the canvas's view units, y down) ----
    static Shape Circle(engine::Vec2 centre, float radius);
    static Shape Ellipse(engine::Vec2 centre, engine::Vec2 radii);
    // Rectangle given by its top-left corner and size, corners rounded by radius (0 = sharp).
    static Shape RoundedRect(engine::Rect rect, float radius);
    // Closed outline of at least 3 points, any winding; overlaps follow the even-odd rule.
    static Shape Polygon(std::vector<engine::Vec2> points);
    // Stroke of the given width through at least 2 points, with round caps and joins.
    static Shape Polyline(std::vector<engine::Vec2> points, float width);
    static Shape Line(engine::Vec2 from, engine::Vec2 to, float width);
    // Band of the given width centred on the circle of radius.
    static Shape Ring(engine::Vec2 centre, float radius, float width);
    // Stroke along the circle from angle `from` to `to` (radians, clockwise on screen), round caps.
    static Shape Arc(engine::Vec2 centre, float radius, float from, float to, float width);

    // ---- Combinations ----
    static Shape Union(std::vector<Shape> parts);
    // This shape with `cut` taken out of it.
    Shape Minus(const Shape& cut) const;
    Shape Intersect(const Shape& other) const;
    // The same outline grown by amount (shrunk when negative); grown corners come out round.
    Shape Grown(float amount) const;
    Shape Moved(engine::Vec2 by) const;
    // Turned by angle (radians, clockwise on screen) about pivot.
    Shape Rotated(float angle, engine::Vec2 pivot) const;
    // A band of the given width centred on this shape's outline.
    Shape Outlined(float width) const;

    // ---- Queries ----
    // Signed distance from p to the outline, in shape units (exact near the edge, which is
    // what smooth edges need; a fair estimate further away for ellipses).
    float Distance(engine::Vec2 p) const;
    // Box outside which Distance is positive.
    Box Bounds() const;
    // A simpler shape with the same distances within `reach` of `centre`: the parts of unions
    // that cannot be nearest there are dropped. Drawing asks for it once per pixel block.
    Shape Pruned(engine::Vec2 centre, float reach) const;

private:
    enum class Kind {
        Circle,
        Ellipse,
        RoundedRect,
        Polygon,
        Polyline,
        Arc,
        Union,
        Minus,
        Intersect,
        Rotated,
        Outlined
    };

    Shape() = default;
    static Box PointsBounds(const std::vector<engine::Vec2>& pts);
    // Squared distance from p to edge i (see edges).
    float EdgeDistance2(engine::Vec2 p, uint32_t i) const;

    Kind kind = Kind::Circle;
    engine::Vec2 centre;
    // Circle: x = radius. Ellipse: radii. RoundedRect: half size. Arc: x = radius.
    engine::Vec2 size;
    // RoundedRect corner radius; Polyline/Arc/Outlined half width; Rotated: centre is the pivot
    // and size holds cos, sin of the angle.
    float radius = 0;
    float arcFrom = 0, arcSweep = 0;
    // Added to the distance: grows (negative) or shrinks the outline.
    float shrink = 0;
    engine::Vec2 shift;
    // Polygon corners or polyline points; shared, since pruned copies keep them all.
    std::shared_ptr<const std::vector<engine::Vec2>> points;
    // When not empty, the only edges that can be nearest (a pruned copy): polygon edge i runs
    // from corner i - 1 to i, polyline segment i from point i - 1 to i.
    std::vector<uint32_t> edges;
    std::vector<Shape> parts;
};

} // namespace art
