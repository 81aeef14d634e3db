/*
 * Evaluates outlines as a tree of signed distances: primitives compute theirs from a few numbers
 * or a point list, and combinations ask their parts and merge the answers. Every node carries its
 * own shift and shrink, which Distance applies around whatever its kind computes, so moving or
 * growing a shape never rewrites its geometry. Bounds walks the same tree to find an enclosing
 * box. Pruned walks it to make a cheaper copy that is valid only near one point, by dropping union
 * parts and edges that cannot matter there.
 */
#include "game/art/Shape.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace art {

using engine::Vec2;

namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Squared distance from p to the segment a-b.
float SegmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 e = b - a;
    Vec2 w = p - a;
    float len2 = Dot(e, e);
    // The clamp keeps the nearest point between the ends. A segment of zero length uses its start
    // point, so repeated points do no harm.
    float t = len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
    Vec2 q = w - e * t;
    return Dot(q, q);
}

Box Grow(Box b, float by) {
    return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
}

} // namespace

Shape Shape::Circle(Vec2 centre, float radius) {
    Shape s;
    s.kind = Kind::Circle;
    s.centre = centre;
    s.size = {radius, radius};
    return s;
}

Shape Shape::Ellipse(Vec2 centre, Vec2 radii) {
    assert(radii.x > 0 && radii.y > 0 && "Shape::Ellipse needs positive radii; use Circle or Line");
    Shape s;
    s.kind = Kind::Ellipse;
    s.centre = centre;
    s.size = radii;
    return s;
}

Shape Shape::RoundedRect(engine::Rect rect, float radius) {
    Shape s;
    s.kind = Kind::RoundedRect;
    s.size = {rect.w * 0.5f, rect.h * 0.5f};
    s.centre = {rect.x + s.size.x, rect.y + s.size.y};
    // Capped at half the shorter side, so the inner box that Distance measures from never gets a
    // negative size. A 4 x 2 rectangle asked for radius 5 gets 1, which makes its short ends
    // semicircles.
    s.radius = std::clamp(radius, 0.0f, std::min(s.size.x, s.size.y));
    return s;
}

Shape Shape::Polygon(std::vector<Vec2> points) {
    assert(points.size() >= 3 && "Shape::Polygon needs at least 3 points");
    Shape s;
    s.kind = Kind::Polygon;
    // Copies of the shape share this one immutable list, so moving, growing or pruning a long
    // outline does not duplicate its points.
    s.points = std::make_shared<const std::vector<Vec2>>(std::move(points));
    return s;
}

Shape Shape::Polyline(std::vector<Vec2> points, float width) {
    assert(points.size() >= 2 && "Shape::Polyline needs at least 2 points");
    Shape s;
    s.kind = Kind::Polyline;
    s.points = std::make_shared<const std::vector<Vec2>>(std::move(points));
    s.radius = width * 0.5f;
    return s;
}

Shape Shape::Line(Vec2 from, Vec2 to, float width) {
    return Polyline({from, to}, width);
}

Shape Shape::Ring(Vec2 centre, float radius, float width) {
    // A sweep of a full turn is what Distance recognises as a closed band without end caps.
    return Arc(centre, radius, 0.0f, TWO_PI, width);
}

Shape Shape::Arc(Vec2 centre, float radius, float from, float to, float width) {
    Shape s;
    s.kind = Kind::Arc;
    s.centre = centre;
    s.size = {radius, radius};
    s.radius = width * 0.5f;
    // Swapping the ends describes the same stroke and keeps the sweep from going negative, which
    // the angle test in Distance relies on.
    if (to < from) std::swap(from, to);
    s.arcFrom = from;
    s.arcSweep = to - from;
    return s;
}

Shape Shape::Union(std::vector<Shape> parts) {
    assert(!parts.empty() && "Shape::Union needs at least one part");
    Shape s;
    s.kind = Kind::Union;
    s.parts = std::move(parts);
    return s;
}

Shape Shape::Minus(const Shape& cut) const {
    Shape s;
    s.kind = Kind::Minus;
    s.parts = {*this, cut};
    return s;
}

Shape Shape::Intersect(const Shape& other) const {
    Shape s;
    s.kind = Kind::Intersect;
    s.parts = {*this, other};
    return s;
}

Shape Shape::Grown(float amount) const {
    Shape s = *this;
    // Lowering the distance everywhere moves its zero line outwards. A circle of radius 2 grown by
    // 0.5 reads 0.5 - 0.5 = 0 at 2.5 from its centre. Repeated calls add up.
    s.shrink -= amount;
    return s;
}

Shape Shape::Moved(Vec2 by) const {
    Shape s = *this;
    s.shift = s.shift + by;
    return s;
}

Shape Shape::Rotated(float angle, Vec2 pivot) const {
    Shape s;
    s.kind = Kind::Rotated;
    s.centre = pivot;
    // The cosine and sine are taken once here instead of at every query. The whole shape, with its
    // own shift and shrink, becomes the single part, so earlier moves are turned about the pivot
    // as well.
    s.size = {std::cos(angle), std::sin(angle)};
    s.parts = {*this};
    return s;
}

Shape Shape::Outlined(float width) const {
    Shape s;
    s.kind = Kind::Outlined;
    s.radius = width * 0.5f;
    s.parts = {*this};
    return s;
}

inline float Shape::EdgeDistance2(Vec2 p, uint32_t i) const {
    const std::vector<Vec2>& pts = *points;
    // Edge 0 of a polygon closes the outline from the last corner. Polylines have no such edge,
    // and Pruned numbers theirs from 1.
    size_t from = i == 0 ? pts.size() - 1 : size_t(i) - 1;
    return SegmentDistance2(p, pts[from], pts[i]);
}

float Shape::Distance(Vec2 p) const {
    // Moves the query point back instead of moving the geometry; everything below, including the
    // parts, works in unshifted coordinates.
    p = p - shift;
    float d = 0;
    switch (kind) {
    case Kind::Circle:
        d = (p - centre).Length() - size.x;
        break;
    case Kind::Ellipse: {
        // First-order distance: the implicit function over its gradient, exact on the edge.
        Vec2 q = p - centre;
        float kx = q.x / size.x, ky = q.y / size.y;
        float k = std::sqrt(kx * kx + ky * ky);
        // At the centre the gradient term would divide by zero. The depth there is simply the
        // smaller radius.
        if (k < 1e-6f) {
            d = -std::min(size.x, size.y);
            break;
        }
        float gx = kx / size.x, gy = ky / size.y;
        float g = std::sqrt(gx * gx + gy * gy) / k;
        // With both radii 2, a point 3 from the centre has k = 1.5 and g = 0.5, so d = 0.5 / 0.5 =
        // 1, the true distance.
        d = (k - 1.0f) / g;
        break;
    }
    case Kind::RoundedRect: {
        float qx = std::fabs(p.x - centre.x) - (size.x - radius);
        float qy = std::fabs(p.y - centre.y) - (size.y - radius);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // The root measures beyond the inner box's edges and corners, and the min term takes over
        // inside it. For half size (4,2) and radius 1, the centre has qx = -3 and qy = -1, so d =
        // 0 - 1 - 1 = -2, the depth below the nearest side.
        d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
        break;
    }
    case Kind::Polygon: {
        const std::vector<Vec2>& pts = *points;
        const size_t n = pts.size();
        float best = 1e30f;
        bool inside = false;
        // Even in a pruned copy this loop visits all the edges, because inside or outside depends
        // on every crossing. Only the distance part may be limited to the kept edges.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            Vec2 a = pts[i], b = pts[j];
            if (edges.empty()) best = std::min(best, SegmentDistance2(p, a, b));
            // Even-odd crossing test on a ray towards +x, without a divide: the edge crosses
            // right of p when the cross product has the sign of the edge's direction in y.
            if ((a.y > p.y) != (b.y > p.y)) {
                float cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
                if ((cross > 0) == (b.y > a.y)) inside = !inside;
            }
        }
        for (uint32_t e : edges)
            best = std::min(best, EdgeDistance2(p, e));
        d = inside ? -std::sqrt(best) : std::sqrt(best);
        break;
    }
    case Kind::Polyline: {
        const std::vector<Vec2>& pts = *points;
        float best = 1e30f;
        if (edges.empty()) {
            for (size_t i = 1; i < pts.size(); ++i)
                best = std::min(best, SegmentDistance2(p, pts[i - 1], pts[i]));
        } else {
            for (uint32_t e : edges)
                best = std::min(best, EdgeDistance2(p, e));
        }
        d = std::sqrt(best) - radius;
        break;
    }
    case Kind::Arc: {
        Vec2 q = p - centre;
        float len = q.Length();
        if (arcSweep >= TWO_PI) {
            d = std::fabs(len - size.x) - radius;
            break;
        }
        // Measures the angle from the arc's start and wraps it into one turn, so arcs crossing the
        // jump of atan2 at half a turn still work. With a start of 3 and a sweep of 1, a point at
        // angle -3 gives -6, wrapped to about 0.28, which is on the arc.
        float t = std::fmod(std::atan2(q.y, q.x) - arcFrom, TWO_PI);
        if (t < 0) t += TWO_PI;
        if (t <= arcSweep) {
            d = std::fabs(len - size.x) - radius;
        } else {
            // Beyond the sweep the nearest part is one of the two end points; measuring to them as
            // circles produces the round caps.
            Vec2 a = centre + Vec2{std::cos(arcFrom), std::sin(arcFrom)} * size.x;
            float to = arcFrom + arcSweep;
            Vec2 b = centre + Vec2{std::cos(to), std::sin(to)} * size.x;
            d = std::min((p - a).Length(), (p - b).Length()) - radius;
        }
        break;
    }
    case Kind::Union:
        d = parts[0].Distance(p);
        for (size_t i = 1; i < parts.size(); ++i)
            d = std::min(d, parts[i].Distance(p));
        break;
    case Kind::Minus:
        // Negating the cut's distance turns it inside out, so a point counts as inside only when
        // it is in the first part and outside the second.
        d = std::max(parts[0].Distance(p), -parts[1].Distance(p));
        break;
    case Kind::Intersect:
        d = std::max(parts[0].Distance(p), parts[1].Distance(p));
        break;
    case Kind::Rotated: {
        // Turn the query point back by the angle instead of turning the shape.
        Vec2 q = p - centre;
        d = parts[0].Distance(centre +
                              Vec2{q.x * size.x + q.y * size.y, q.y * size.x - q.x * size.y});
        break;
    }
    case Kind::Outlined:
        // Dropping the sign makes both sides of the outline count alike, so the band reaches half
        // the width inwards and outwards.
        d = std::fabs(parts[0].Distance(p)) - radius;
        break;
    }
    return d + shrink;
}

Shape Shape::Pruned(Vec2 at, float reach) const {
    Shape s = *this;
    Vec2 p = at - shift;
    // A copy that already has an edge list keeps it unchanged and leaves through the check for
    // empty parts below.
    if ((kind == Kind::Polygon || kind == Kind::Polyline) && edges.empty()) {
        // Same rule as for union parts below, edge by edge.
        const std::vector<Vec2>& pts = *points;
        const uint32_t first = kind == Kind::Polygon ? 0 : 1;
        std::vector<float> d;
        d.reserve(pts.size());
        float nearest = 1e30f;
        for (uint32_t i = first; i < pts.size(); ++i) {
            d.push_back(std::sqrt(EdgeDistance2(p, i)));
            nearest = std::min(nearest, d.back());
        }
        // The nearest edge passes its own test for any reach of 0 or more, so the list cannot end
        // up empty, which would mean all edges. With nearest 2 and reach 1, edges up to distance 4
        // are kept.
        for (uint32_t i = first; i < pts.size(); ++i)
            if (d[i - first] - reach <= nearest + reach) s.edges.push_back(i);
        return s;
    }
    if (parts.empty()) return s;
    if (kind == Kind::Rotated) {
        // The part lives in unturned coordinates, so the point is turned back as in Distance.
        // Turning preserves lengths, so reach needs no change.
        Vec2 q = p - centre;
        p = centre + Vec2{q.x * size.x + q.y * size.y, q.y * size.x - q.x * size.y};
    }
    if (kind == Kind::Union) {
        // A part farther than the nearest part by more than the reach's diameter can never be
        // the nearest anywhere within reach.
        std::vector<float> d(parts.size());
        float nearest = 1e30f;
        for (size_t i = 0; i < parts.size(); ++i) {
            d[i] = parts[i].Distance(p);
            nearest = std::min(nearest, d[i]);
        }
        s.parts.clear();
        for (size_t i = 0; i < parts.size(); ++i)
            if (d[i] - reach <= nearest + reach) s.parts.push_back(parts[i].Pruned(p, reach));
        return s;
    }
    // Minus, Intersect, Rotated and Outlined need every operand for their result, so none is
    // dropped and each is only simplified inside.
    for (Shape& part : s.parts)
        part = part.Pruned(p, reach);
    return s;
}

Box Shape::PointsBounds(const std::vector<Vec2>& pts) {
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (Vec2 p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

Box Shape::Bounds() const {
    Box b;
    switch (kind) {
    case Kind::Circle:
    case Kind::Ellipse:
    case Kind::RoundedRect:
        b = {centre.x - size.x, centre.y - size.y, centre.x + size.x, centre.y + size.y};
        break;
    case Kind::Polygon:
        b = PointsBounds(*points);
        break;
    case Kind::Polyline:
        b = Grow(PointsBounds(*points), radius);
        break;
    case Kind::Arc:
        // Ignores the angles and boxes the whole circle, which is larger than a short arc needs
        // but always contains it.
        b = Grow({centre.x, centre.y, centre.x, centre.y}, size.x + radius);
        break;
    case Kind::Union:
        b = parts[0].Bounds();
        for (size_t i = 1; i < parts.size(); ++i) {
            Box o = parts[i].Bounds();
            b = {std::min(b.x0, o.x0), std::min(b.y0, o.y0), std::max(b.x1, o.x1),
                 std::max(b.y1, o.y1)};
        }
        break;
    case Kind::Minus:
        // Taking something away cannot extend the shape, so the cut's box is irrelevant.
        b = parts[0].Bounds();
        break;
    case Kind::Intersect: {
        Box a = parts[0].Bounds(), o = parts[1].Bounds();
        // Boxes that lie apart give an inverted result, with x1 < x0 or y1 < y0.
        b = {std::max(a.x0, o.x0), std::max(a.y0, o.y0), std::min(a.x1, o.x1),
             std::min(a.y1, o.y1)};
        break;
    }
    case Kind::Rotated: {
        Box a = parts[0].Bounds();
        std::vector<Vec2> corners;
        for (Vec2 c : {Vec2{a.x0, a.y0}, Vec2{a.x1, a.y0}, Vec2{a.x0, a.y1}, Vec2{a.x1, a.y1}}) {
            Vec2 q = c - centre;
            // The forward turn, opposite to the one in Distance. Boxing the four turned corners
            // may overestimate but contains the part.
            corners.push_back(centre +
                              Vec2{q.x * size.x - q.y * size.y, q.x * size.y + q.y * size.x});
        }
        b = PointsBounds(corners);
        break;
    }
    case Kind::Outlined:
        b = Grow(parts[0].Bounds(), radius);
        break;
    }
    // Only growth needs a wider box; a shrunk shape still fits in the original one.
    if (shrink < 0) b = Grow(b, -shrink);
    return {b.x0 + shift.x, b.y0 + shift.y, b.x1 + shift.x, b.y1 + shift.y};
}

} // namespace art
