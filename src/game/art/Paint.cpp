/*
 * Builds the fills that shapes are painted with and works out a gradient's colour at a point. The
 * factories reduce the geometry to an origin and an axis, so that a point becomes a position along
 * the gradient with little arithmetic, and finish by sampling the stops into a table. At blends
 * the stops directly and returns straight alpha, while the table serves the premultiplied lookup
 * made per pixel. The helpers at the end are plain colour arithmetic and share no state with the
 * class.
 */
#include "game/art/Paint.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

// Blends in premultiplied space so a fade to transparent does not pick up a dark fringe.
Color MixPremultiplied(Color a, Color b, float t) {
    float alpha = engine::Lerp(a.a, b.a, t);
    // Nothing is visible here, and the divisions below would be by zero.
    if (alpha <= 0) return Color::Clear();
    // Halfway from opaque red to fully clear white, alpha is 0.5 and red is 0.5 / 0.5 = 1 while
    // green stays 0, so the fade remains pure red.
    float r = engine::Lerp(a.r * a.a, b.r * b.a, t) / alpha;
    float g = engine::Lerp(a.g * a.a, b.g * b.a, t) / alpha;
    float bl = engine::Lerp(a.b * a.a, b.b * b.a, t) / alpha;
    return {r, g, bl, alpha};
}

} // namespace

Paint Paint::Solid(Color colour) {
    Paint p;
    p.kind = Kind::Solid;
    p.stops = {{0, colour}};
    return p;
}

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<ColorStop> stops) {
    assert(!stops.empty() && "Paint::Linear needs at least one colour stop");
    Paint p;
    p.kind = Kind::Linear;
    p.origin = from;
    Vec2 d = to - from;
    float len2 = d.x * d.x + d.y * d.y;
    // Dividing by the squared length makes the dot product in Along run from 0 to 1. From (0,0) to
    // (0,4) the axis is (0,0.25), so y = 2 gives 0.5. Coinciding ends leave a zero axis, which
    // puts every point at position 0.
    p.axis = len2 > 0 ? d * (1.0f / len2) : Vec2{};
    p.stops = std::move(stops);
    // Has to come after the stops are stored, since the table is sampled from them.
    p.BuildTable();
    return p;
}

Paint Paint::Linear(Vec2 from, Vec2 to, Color a, Color b) {
    return Linear(from, to, {{0, a}, {1, b}});
}

Paint Paint::Radial(Vec2 centre, float radius, std::vector<ColorStop> stops) {
    assert(!stops.empty() && "Paint::Radial needs at least one colour stop");
    assert(radius > 0 && "Paint::Radial needs a positive radius");
    Paint p;
    p.kind = Kind::Radial;
    p.origin = centre;
    p.axis = {1.0f / radius, 0};
    p.stops = std::move(stops);
    p.BuildTable();
    return p;
}

Paint Paint::Radial(Vec2 centre, float radius, Color inner, Color outer) {
    return Radial(centre, radius, {{0, inner}, {1, outer}});
}

Paint Paint::Sweep(Vec2 centre, float start, std::vector<ColorStop> stops) {
    assert(!stops.empty() && "Paint::Sweep needs at least one colour stop");
    Paint p;
    p.kind = Kind::Sweep;
    p.origin = centre;
    p.axis = {start, 0};
    p.stops = std::move(stops);
    p.BuildTable();
    return p;
}

Color Paint::At(Vec2 p) const {
    if (kind == Kind::Solid) return stops[0].colour;
    return StopsAt(Along(p));
}

void Paint::BuildTable() {
    const float first = stops.front().at, last = stops.back().at;
    tableFrom = first;
    // A single stop, or stops all at one position, gives scale 0, so each lookup reads entry 0.
    tableScale = last > first ? float(TABLE) / (last - first) : 0.0f;
    // The extra entry lets the lookup read index i + 1 even in the last cell.
    table.resize(size_t(TABLE) + 1);
    for (int i = 0; i <= TABLE; ++i) {
        Color c = StopsAt(first + (last - first) * float(i) / float(TABLE));
        table[size_t(i)] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    }
}

Color Paint::StopsAt(float t) const {
    if (t <= stops.front().at) return stops.front().colour;
    if (t >= stops.back().at) return stops.back().colour;
    for (size_t i = 1; i < stops.size(); ++i) {
        // The first stop at or past t closes the span. Where two stops share a position to make a
        // hard step, t exactly on it gets the earlier stop's colour and anything above it blends
        // from the later one.
        if (t <= stops[i].at) {
            const ColorStop& a = stops[i - 1];
            const ColorStop& b = stops[i];
            float span = b.at - a.at;
            return MixPremultiplied(a.colour, b.colour, span > 0 ? (t - a.at) / span : 1.0f);
        }
    }
    return stops.back().colour;
}

Color Mix(Color a, Color b, float t) {
    return {engine::Lerp(a.r, b.r, t), engine::Lerp(a.g, b.g, t), engine::Lerp(a.b, b.b, t),
            engine::Lerp(a.a, b.a, t)};
}

Color Lighter(Color c, float amount) {
    return {engine::Lerp(c.r, 1, amount), engine::Lerp(c.g, 1, amount),
            engine::Lerp(c.b, 1, amount), c.a};
}

Color Darker(Color c, float amount) {
    float k = 1.0f - amount;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color Hsv(float hue, float saturation, float value, float alpha) {
    // Subtracting the floor wraps negative hues too: -0.25 becomes 0.75, which is sector 4 with f
    // = 0.5.
    float h = hue - std::floor(hue);
    float sector = h * 6.0f;
    int i = int(sector);
    float f = sector - float(i);
    float p = value * (1 - saturation);
    float q = value * (1 - saturation * f);
    float t = value * (1 - saturation * (1 - f));
    // A tiny negative hue can round to h = 1 and so to sector 6; the modulo brings it back to
    // sector 0, where f = 0 gives the same red as hue 0.
    switch (i % 6) {
    case 0:
        return {value, t, p, alpha};
    case 1:
        return {q, value, p, alpha};
    case 2:
        return {p, value, t, alpha};
    case 3:
        return {p, q, value, alpha};
    case 4:
        return {t, p, value, alpha};
    default:
        return {value, p, q, alpha};
    }
}

} // namespace art
