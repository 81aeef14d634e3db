/*
 * Builds corner lists and paints the shaded gems, twinkles and gold stars from them. The point
 * helpers return plain corners, which GemShape and GemTable turn into a silhouette and a flat top;
 * DrawGem then layers shadow, facets, table, gloss and rim on the canvas, and DrawGoldStar layers
 * its bevels in much the same way. Both clip to the silhouette while shading the inside and clear
 * the clip before working on the rim. Line widths and offsets are fractions of the radius, so they
 * follow the picture's scale.
 */
#include "game/art/Drawing.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Unit vector along v. A zero vector comes back as zero rather than dividing by zero, so an edge
// of no length gets a light value of 0 and keeps its plain colour.
Vec2 Normalised(Vec2 v) {
    float len = v.Length();
    return len > 0 ? v * (1.0f / len) : Vec2{};
}

// Largest distance from the centre to the outline: the gem's radius.
float Reach(const GemCut& cut) {
    float r = 0;
    for (Vec2 p : cut.outline)
        r = std::max(r, (p - cut.centre).Length());
    return r;
}

// Smallest distance from the centre to an outline edge, so rounding can pull the edges in
// by the amount it later pushes the corners out.
float Apothem(const GemCut& cut) {
    float best = 1e9f;
    const size_t n = cut.outline.size();
    // j trails i by one and starts at the last corner, so the closing edge is measured too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = cut.outline[j], b = cut.outline[i];
        Vec2 e = b - a;
        float len2 = Dot(e, e);
        // t places the point of the edge nearest the centre, clamped so it stays between the two
        // corners. Two equal corners give len2 = 0, and t = 0 then measures to that corner.
        float t = len2 > 0 ? std::clamp(Dot(cut.centre - a, e) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, (cut.centre - (a + e * t)).Length());
    }
    return best;
}

} // namespace

// The first corner is not repeated at the end; Closed adds it where a polyline has to come full
// circle.
std::vector<Vec2> RegularPolygon(Vec2 centre, float radius, int n, float start) {
    std::vector<Vec2> pts;
    pts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        float a = start + 2.0f * PI * float(i) / float(n);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return pts;
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int n, float start) {
    std::vector<Vec2> pts;
    pts.reserve(size_t(n) * 2);
    // Corners come at half the spacing of the points: even ones on the outer radius, odd ones on
    // the inner. With n = 5 they are 36 degrees apart, so the tips are 72 degrees apart.
    for (int i = 0; i < 2 * n; ++i) {
        float a = start + PI * float(i) / float(n);
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return pts;
}

std::vector<Vec2> TraceOutline(const Shape& shape, Vec2 centre, int samples, float start) {
    assert(shape.Distance(centre) < 0 && "TraceOutline needs a centre inside the shape");
    Box b = shape.Bounds();
    // A corner of the bounds is at most 1.414 times as far from the centre as the farthest side,
    // so 1.5 times that distance ends every ray outside the shape.
    float far = std::max({std::fabs(b.x0 - centre.x), std::fabs(b.x1 - centre.x),
                          std::fabs(b.y0 - centre.y), std::fabs(b.y1 - centre.y)}) *
                1.5f;
    std::vector<Vec2> pts;
    pts.reserve(size_t(samples));
    for (int i = 0; i < samples; ++i) {
        float a = start + 2.0f * PI * float(i) / float(samples);
        Vec2 dir{std::cos(a), std::sin(a)};
        float lo = 0, hi = far;
        // Bisection along the ray: lo stays inside, hi stays outside. It relies on the ray
        // crossing the outline once, and 24 halvings narrow the gap to about a 16-millionth of
        // far.
        for (int step = 0; step < 24; ++step) {
            float mid = (lo + hi) * 0.5f;
            if (shape.Distance(centre + dir * mid) < 0)
                lo = mid;
            else
                hi = mid;
        }
        pts.push_back(centre + dir * ((lo + hi) * 0.5f));
    }
    return pts;
}

std::vector<Vec2> ScaledAbout(const std::vector<Vec2>& points, Vec2 centre, float factor) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points)
        out.push_back(centre + (p - centre) * factor);
    return out;
}

// Works on its own copy, so the caller's list stays open. An empty list stays empty.
std::vector<Vec2> Closed(std::vector<Vec2> points) {
    if (!points.empty()) points.push_back(points.front());
    return points;
}

// An exact silhouette wins over everything else, and then rounding is not applied to it.
Shape GemShape(const GemCut& cut) {
    if (cut.silhouette) return *cut.silhouette;
    if (cut.rounding <= 0) return Shape::Polygon(cut.outline);
    float apothem = Apothem(cut);
    // With an apothem of 0.4 and a rounding of 0.1, k is 0.75: the nearest edge moves in to 0.3
    // and growing by 0.1 brings it back to 0.4, now with round corners. The floor of 0.1 keeps the
    // polygon from vanishing or flipping over when the rounding reaches the apothem.
    float k = std::max(0.1f, (apothem - cut.rounding) / apothem);
    return Shape::Polygon(ScaledAbout(cut.outline, cut.centre, k)).Grown(cut.rounding);
}

std::vector<Vec2> GemTable(const GemCut& cut) {
    // The table sits a little towards the light, as if the gem were tilted to the viewer.
    Vec2 tilt = Normalised(LIGHT) * (Reach(cut) * 0.05f);
    std::vector<Vec2> table;
    table.reserve(cut.breaks.size());
    // One table corner per break, in the same order, because DrawGem pairs inner[j] with breaks[j]
    // by index.
    for (int i : cut.breaks)
        table.push_back(cut.centre + (cut.outline[size_t(i)] - cut.centre) * cut.table + tilt);
    return table;
}

void DrawGem(Canvas& canvas, const GemCut& cut, Color base, const std::vector<Color>& facetColours,
             const Paint* table) {
    assert(cut.outline.size() >= 3 && cut.breaks.size() >= 3 &&
           "DrawGem needs an outline and at least three facet breaks");
    assert((facetColours.empty() || facetColours.size() == cut.breaks.size()) &&
           "DrawGem needs one facet colour per break, or none");
    const float size = Reach(cut);
    const Vec2 light = Normalised(LIGHT);
    const Shape body = GemShape(cut);
    const std::vector<Vec2> inner = GemTable(cut);
    const size_t n = cut.outline.size();
    const size_t facets = cut.breaks.size();

    // Worked out once, then reused for the base fill, the clip and both rim masks.
    const Mask cover = canvas.Coverage(body);
    canvas.DropShadow(body, Vec2{0.02f, 0.07f} * size, 0.14f * size,
                      Color{0.02f, 0.0f, 0.1f, 0.55f});
    canvas.FillMask(cover, Paint::Solid(Darker(base, 0.35f)));

    canvas.ClipTo(cover);
    for (size_t j = 0; j < facets; ++j) {
        size_t from = size_t(cut.breaks[j]);
        size_t to = size_t(cut.breaks[(j + 1) % facets]);
        // Breaks run in ascending order, so only the last facet wraps. With 8 corners and breaks
        // 0, 2, 4, 6 it goes from 6 to 0, which becomes 8, and i % n visits corners 6, 7 and 0.
        if (to <= from) to += n;
        std::vector<Vec2> poly;
        for (size_t i = from; i <= to; ++i)
            poly.push_back(cut.outline[i % n]);
        // The outline was walked forwards, so the table edge is added backwards; the other order
        // would make the polygon cross itself.
        poly.push_back(inner[(j + 1) % facets]);
        poly.push_back(inner[j]);

        // Facets facing the light are lifted towards white, the others sink towards black.
        Vec2 a = cut.outline[from], b = cut.outline[to % n];
        Vec2 mid = (a + b) * 0.5f;
        // Perpendicular to the chord between the two breaks. The next line flips it if it points
        // inwards, so the outline may wind either way.
        Vec2 normal = Normalised(Vec2{b.y - a.y, a.x - b.x});
        if (Dot(normal, mid - cut.centre) < 0) normal = normal * -1.0f;
        float lit = Dot(normal, light);
        Color colour = facetColours.empty() ? base : facetColours[j];
        Color shade = lit > 0 ? Lighter(colour, 0.55f * lit) : Darker(colour, 0.5f * -lit);
        Vec2 innerMid = (inner[j] + inner[(j + 1) % facets]) * 0.5f;
        // The slight growth makes neighbouring facets overlap, which keeps the dark base from
        // showing through as hairlines between them.
        canvas.Fill(Shape::Polygon(poly).Grown(0.004f * size),
                    Paint::Linear(mid, innerMid, Darker(shade, 0.15f), Lighter(shade, 0.12f)));
    }

    // Table: bright where the light falls, deepening away from it.
    Shape top = Shape::Polygon(inner);
    // The highlight's centre is shifted from the gem's centre towards the light.
    Vec2 hot = cut.centre + light * (size * 0.35f);
    if (table) {
        canvas.Fill(top, *table);
    } else {
        canvas.Fill(top, Paint::Radial(hot, size * 1.0f,
                                       {{0.0f, Lighter(base, 0.5f)},
                                        {0.45f, Lighter(base, 0.12f)},
                                        {1.0f, Darker(base, 0.12f)}}));
    }
    // Crisp cut lines along the facet edges and round the table.
    for (size_t j = 0; j < facets; ++j) {
        canvas.Fill(Shape::Line(cut.outline[size_t(cut.breaks[j])], inner[j], 0.012f * size),
                    Paint::Solid(Color{1, 1, 1, 0.22f}));
    }
    canvas.Fill(Shape::Polyline(Closed(inner), 0.016f * size), Paint::Solid(Color{1, 1, 1, 0.35f}));

    // A broad soft gloss over the lit upper half.
    Mask gloss = canvas.Coverage(
        Shape::Ellipse(cut.centre + Vec2{-0.15f, -0.5f} * size, Vec2{0.7f, 0.42f} * size),
        0.32f * size);
    canvas.FillMask(gloss, Paint::Linear(cut.centre + Vec2{0, -0.9f} * size, cut.centre,
                                         Color{1, 1, 1, 0.34f}, Color{1, 1, 1, 0.0f}));
    canvas.ClearClip();

    // Rim: light catches the upper-left edge, the lower-right edge falls into shade.
    // (InnerHighlight by hand, reusing the body's coverage.)
    Mask lit = cover;
    // Cutting away a blurred copy shifted away from the light leaves a soft crescent on the lit
    // side. The shade below uses the opposite shift for the opposite side.
    lit.Cut(canvas.Coverage(body.Moved(light * (-0.08f * size)), 0.16f * size));
    canvas.FillMask(lit, Paint::Solid(Color{1, 1, 1, 0.55f}));
    Mask shade = cover;
    shade.Cut(canvas.Coverage(body.Moved(light * (0.1f * size)), 0.2f * size));
    canvas.FillMask(shade, Paint::Solid(Color{0.05f, 0.0f, 0.12f, 0.35f}));
    canvas.Fill(body.Grown(-0.015f * size).Outlined(0.03f * size),
                Paint::Solid(Darker(base, 0.55f).WithAlpha(0.6f)));

    DrawTwinkle(canvas, cut.centre + Vec2{-0.36f, -0.4f} * size, 0.3f * size, Color::White());
}

void DrawTwinkle(Canvas& canvas, Vec2 p, float size, Color colour) {
    canvas.Fill(
        Shape::Circle(p, size * 0.45f),
        Paint::Radial(p, size * 0.45f, colour.WithAlpha(colour.a * 0.55f), colour.WithAlpha(0.0f)));
    // Starting at -PI / 2 points the first tip straight up, since y runs down.
    std::vector<Vec2> star = StarPoints(p, size * 0.5f, size * 0.09f, 4, -PI / 2);
    canvas.Fill(Shape::Polygon(star), Paint::Solid(colour));
}

void DrawGoldStar(Canvas& canvas, Vec2 centre, float radius, bool glow) {
    const Color gold = Color::Hex(0xFFC21F);
    const Color light = Color::Hex(0xFFF3A6);
    const Color deep = Color::Hex(0xE07B00);
    const float start = -PI / 2;
    std::vector<Vec2> pts = StarPoints(centre, radius * 0.92f, radius * 0.44f, 5, start);
    // The tips start at 0.92 of the radius and growing adds 0.07, so the rounded star stays just
    // within the radius.
    Shape star = Shape::Polygon(pts).Grown(radius * 0.07f);

    const Mask cover = canvas.Coverage(star);
    if (glow) canvas.Glow(star, radius * 0.35f, Color::Hex(0xFFD54A, 0.85f));
    canvas.DropShadow(star, Vec2{0.02f, 0.08f} * radius, 0.12f * radius,
                      Color{0.25f, 0.08f, 0.0f, 0.5f});
    canvas.FillMask(cover, Paint::Solid(deep));

    // Each point is two bevelled halves; the half facing the light is bright.
    canvas.ClipTo(cover);
    const Vec2 toLight = Normalised(LIGHT);
    const size_t m = pts.size();
    // The ten corners alternate between tip and notch, so each edge with the centre forms one half
    // of a point.
    for (size_t i = 0; i < m; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % m];
        Vec2 mid = (a + b) * 0.5f;
        Vec2 normal = Normalised(Vec2{b.y - a.y, a.x - b.x});
        if (Dot(normal, mid - centre) < 0) normal = normal * -1.0f;
        float lit = Dot(normal, toLight);
        // Edges turned to the light go from gold to the pale tone, those turned away go at most
        // 0.9 of the way to the deep one.
        Color shade = lit > 0 ? Mix(gold, light, lit) : Mix(gold, deep, -lit * 0.9f);
        // Push the outer corners out so the rounded tips are covered too.
        Vec2 fa = centre + (a - centre) * 1.2f, fb = centre + (b - centre) * 1.2f;
        // The pushed-out tips reach 1.104 of the radius, past the star itself; the clip trims them
        // to the silhouette.
        canvas.Fill(Shape::Polygon({centre, fa, fb}).Grown(0.004f * radius),
                    Paint::Linear(mid, centre, Darker(shade, 0.06f), Lighter(shade, 0.18f)));
    }
    canvas.Fill(Shape::Ellipse(centre + Vec2{-0.2f, -0.45f} * radius, Vec2{0.6f, 0.34f} * radius),
                Paint::Solid(Color{1, 1, 1, 0.18f}));
    canvas.ClearClip();
    canvas.InnerHighlight(star, toLight, 0.08f * radius, Color{1, 1, 0.9f, 0.6f});
    canvas.Fill(star.Grown(-0.0175f * radius).Outlined(0.035f * radius),
                Paint::Solid(Color::Hex(0xB35A00, 0.7f)));
    DrawTwinkle(canvas, centre + Vec2{-0.32f, -0.36f} * radius, 0.34f * radius, Color::White());
}

} // namespace art
