#include "game/art/Characters.hpp"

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

// Smallest character that still has room for a face.
constexpr int MIN_SIZE = 16;
// How far the hit flash pulls every colour of a hurt boss towards white.
constexpr float HURT_FLASH = 0.5f;

// ---- Small geometry helpers ----

Vec2 Rotate(Vec2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vec2 Normalised(Vec2 v) {
    float len = v.Length();
    return len > 0 ? v * (1.0f / len) : Vec2{};
}

Vec2 Mirrored(Vec2 p, float side) {
    return {p.x * side, p.y};
}

// Point t (0..1) along the quadratic curve from a to c bent towards b.
Vec2 Bezier(Vec2 a, Vec2 b, Vec2 c, float t) {
    float u = 1.0f - t;
    return a * (u * u) + b * (2.0f * u * t) + c * (t * t);
}

// Outline of a stroke along a quadratic curve whose width runs from w0 at a to w1 at c: horns,
// tails, moustaches and hats. A width of 0 at the end makes a point.
std::vector<Vec2> TaperedCurve(Vec2 a, Vec2 b, Vec2 c, float w0, float w1, int steps) {
    std::vector<Vec2> left, right;
    for (int i = 0; i <= steps; ++i) {
        float t = float(i) / float(steps);
        Vec2 p = Bezier(a, b, c, t);
        Vec2 tangent = Normalised((b - a) * (1.0f - t) + (c - b) * t);
        Vec2 normal{-tangent.y, tangent.x};
        float half = engine::Lerp(w0, w1, t) * 0.5f;
        left.push_back(p + normal * half);
        right.push_back(p - normal * half);
    }
    std::vector<Vec2> outline = left;
    outline.insert(outline.end(), right.rbegin(), right.rend());
    return outline;
}

// Points of the centre line of a quadratic curve, for strokes of even width.
std::vector<Vec2> CurvePoints(Vec2 a, Vec2 b, Vec2 c, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i)
        pts.push_back(Bezier(a, b, c, float(i) / float(steps)));
    return pts;
}

// A plump round body: an ellipse whose lower half is flattened and widened, so it sits on the
// ground like something soft and heavy.
std::vector<Vec2> Gumdrop(Vec2 centre, float rx, float top, float bottom, float flat, int n) {
    std::vector<Vec2> pts;
    pts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * PI * float(i) / float(n);
        float s = std::sin(a), c = std::cos(a);
        float y = s < 0 ? s * top : std::pow(s, flat) * bottom;
        float x = c * rx * (1.0f + 0.07f * s);
        pts.push_back(centre + Vec2{x, y});
    }
    return pts;
}

// An ellipse as a fine polygon. The library's ellipse measures distance only roughly away
// from its edge, which can fill stray blocks of long flat ovals; a polygon is exact.
Shape Oval(Vec2 centre, Vec2 radii) {
    // Enough sides that the flats stay well under a pixel deep at character sizes.
    const int sides = std::clamp(int(12.0f + std::max(radii.x, radii.y) * 120.0f), 16, 48);
    std::vector<Vec2> pts;
    pts.reserve(size_t(sides));
    for (int i = 0; i < sides; ++i) {
        float a = 2.0f * PI * float(i) / float(sides);
        pts.push_back(centre + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
    }
    return Shape::Polygon(std::move(pts));
}

// The part of a plane above the line through p running at `angle` (radians, y down): what
// an eyelid cuts off an eye.
Shape Above(Vec2 p, float angle, float reach) {
    Vec2 d{std::cos(angle), std::sin(angle)};
    Vec2 up{d.y, -d.x};
    return Shape::Polygon(
        {p - d * reach, p + d * reach, p + d * reach + up * reach, p - d * reach + up * reach});
}

// ---- Painting helpers ----

// Colour and weight of the dark outline every character part gets: the cartoon look that
// keeps the figures readable over any backdrop.
struct Ink {
    Color colour;
    float width;
};

// A part with its outline: the outline is the shape grown and drawn first.
void Part(Canvas& c, const Shape& shape, const Paint& fill, const Ink& ink) {
    c.Fill(shape.Grown(ink.width), Paint::Solid(ink.colour));
    c.Fill(shape, fill);
}

// A rounded, lit body part: radial light from the top left, a soft shade on the far side, a
// rim of light and a gloss spot. `radius` is roughly the part's half size.
void ShadedPart(Canvas& c, const Shape& shape, Color base, Vec2 centre, float radius,
                const Ink& ink, float gloss = 0.4f) {
    const Mask cover = c.Coverage(shape);
    c.Fill(shape.Grown(ink.width), Paint::Solid(ink.colour));
    c.FillMask(
        cover,
        Paint::Radial(centre + LIGHT * (radius * 0.45f), radius * 1.55f,
                      {{0.0f, Lighter(base, 0.3f)}, {0.45f, base}, {1.0f, Darker(base, 0.3f)}}));
    c.InnerHighlight(cover, LIGHT * -1.0f, radius * 0.16f, Darker(base, 0.55f).WithAlpha(0.45f));
    c.InnerHighlight(cover, LIGHT, radius * 0.07f, Color{1, 1, 1, 0.35f});
    if (gloss > 0) {
        Vec2 spot = centre + Vec2{-0.42f, -0.55f} * radius;
        Mask shine =
            c.Coverage(Oval(spot, Vec2{0.3f, 0.17f} * radius).Rotated(-0.5f, spot), radius * 0.12f);
        shine.Multiply(cover);
        c.FillMask(shine, Paint::Solid(Color{1, 1, 1, gloss}));
    }
}

// ---- Faces ----

// An open eye: white with an iris looking `look` (a unit-ish direction), cut by a lid that
// slants at `lid` radians through `lidAt` (fraction of the radius above the centre; 1 or more
// = no lid). A lid that drops towards the nose looks angry.
struct EyeStyle {
    Color iris;
    float lid = 0.0f;
    float lidAt = 1.2f;
    Vec2 look{0, 0};
    // Pupil as a slit (cat-like and menacing) rather than round.
    bool slit = false;
    // Brow stroke along the lid.
    bool brow = true;
    // A lid in two halves dipping to a point in the middle: the scowl of a single eye.
    bool vee = false;
};

// What the lid hides of an eye, its edge `drop` lower than the lid line.
Shape Lid(Vec2 p, Vec2 radii, const EyeStyle& style, float drop) {
    const float reach = std::max(radii.x, radii.y) * 3.0f;
    Vec2 at = p + Vec2{0, drop - style.lidAt * radii.y};
    if (!style.vee) return Above(at, style.lid, reach);
    return Above(at, style.lid, reach).Intersect(Above(at, -style.lid, reach));
}

void Eye(Canvas& c, Vec2 p, Vec2 radii, const EyeStyle& style, const Ink& ink) {
    const float r = std::max(radii.x, radii.y);
    const bool lidded = style.lidAt < 1.0f;
    Shape white = Oval(p, radii);
    if (lidded) white = white.Minus(Lid(p, radii, style, 0));
    c.Fill(white.Grown(ink.width), Paint::Solid(ink.colour));
    const Mask cover = c.Coverage(white);
    c.FillMask(cover, Paint::Radial(p + Vec2{-0.3f, -0.4f} * r, r * 1.6f, Color::White(),
                                    Color::Hex(0xD8D4EC)));
    c.ClipTo(cover);
    Vec2 irisAt = p + Vec2{style.look.x * radii.x, style.look.y * radii.y} * 0.35f;
    float ir = r * 0.58f;
    c.Fill(Shape::Circle(irisAt, ir),
           Paint::Radial(irisAt + Vec2{0, ir * 0.4f}, ir * 1.1f, Lighter(style.iris, 0.35f),
                         Darker(style.iris, 0.25f)));
    Shape pupil =
        style.slit ? Oval(irisAt, {ir * 0.24f, ir * 0.8f}) : Shape::Circle(irisAt, ir * 0.5f);
    c.Fill(pupil, Paint::Solid(Color::Hex(0x140820)));
    // The lid throws a soft shadow on the eye.
    if (lidded) {
        Mask shade = c.Coverage(Lid(p, radii, style, r * 0.12f), r * 0.3f);
        c.FillMask(shade, Paint::Solid(Color{0.1f, 0.0f, 0.2f, 0.3f}));
    }
    c.Fill(Shape::Circle(irisAt + Vec2{-0.3f, -0.3f} * ir, ir * 0.26f),
           Paint::Solid(Color{1, 1, 1, 0.95f}));
    c.Fill(Shape::Circle(irisAt + Vec2{0.3f, 0.32f} * ir, ir * 0.12f),
           Paint::Solid(Color{1, 1, 1, 0.8f}));
    c.ClearClip();
    if (style.brow && lidded) {
        Vec2 d{std::cos(style.lid), std::sin(style.lid)};
        Vec2 up{d.y, -d.x};
        Vec2 mid = p + Vec2{0, -style.lidAt * radii.y} + up * (r * 0.08f);
        float half = radii.x * 1.05f;
        const float weight = ink.width * 2.6f;
        if (style.vee) {
            Vec2 d2{-d.x, d.y};
            c.Fill(Shape::Polyline({mid - d * half, mid, mid - d2 * half}, weight),
                   Paint::Solid(ink.colour));
        } else {
            c.Fill(Shape::Line(mid - d * half, mid + d * half, weight), Paint::Solid(ink.colour));
        }
    }
}

// A squeezed-shut eye of a hurt boss: a chevron pointing at the nose ("> <").
void SquintEye(Canvas& c, Vec2 p, float r, float towardsNose, const Ink& ink) {
    Vec2 tip = p + Vec2{towardsNose * r * 0.55f, 0};
    Vec2 top = p + Vec2{-towardsNose * r * 0.6f, -r * 0.62f};
    Vec2 bottom = p + Vec2{-towardsNose * r * 0.6f, r * 0.62f};
    c.Fill(Shape::Polyline({top, tip, bottom}, r * 0.32f), Paint::Solid(ink.colour));
}

// An open yelp of a hurt boss: a round mouth with a tongue.
void OuchMouth(Canvas& c, Vec2 p, Vec2 radii, const Ink& ink) {
    Shape mouth = Oval(p, radii);
    c.Fill(mouth.Grown(ink.width), Paint::Solid(ink.colour));
    const Mask cover = c.Coverage(mouth);
    c.FillMask(cover, Paint::Solid(Color::Hex(0x3A0820)));
    c.ClipTo(cover);
    c.Fill(Oval(p + Vec2{0, radii.y * 0.85f}, {radii.x * 0.75f, radii.y * 0.5f}),
           Paint::Solid(Color::Hex(0xF0607A)));
    c.ClearClip();
}

// A wide grin: the lower part of an ellipse under a gently curved top lip, dark inside with a
// tongue; fangs go on after it.
void Grin(Canvas& c, Vec2 p, Vec2 radii, float smile, const Ink& ink) {
    // The top lip is a larger ellipse's lower edge, so the grin curves up at the corners.
    Shape lip = Oval(p + Vec2{0, -radii.y * (1.0f + smile)},
                     {radii.x * 1.25f, radii.y * (1.0f + smile * 0.55f)});
    Shape mouth = Oval(p, radii).Minus(lip);
    c.Fill(mouth.Grown(ink.width), Paint::Solid(ink.colour));
    const Mask cover = c.Coverage(mouth);
    c.FillMask(cover, Paint::Linear(p - Vec2{0, radii.y}, p + Vec2{0, radii.y},
                                    Color::Hex(0x1A0418), Color::Hex(0x4A0C28)));
    c.ClipTo(cover);
    c.Fill(Oval(p + Vec2{radii.x * 0.15f, radii.y * 0.95f}, {radii.x * 0.5f, radii.y * 0.45f}),
           Paint::Solid(Color::Hex(0xE8506E)));
    c.ClearClip();
}

// A fang hanging from root down by length (up when negative).
void Fang(Canvas& c, Vec2 root, float width, float length, const Ink& ink) {
    Shape fang = Shape::Polygon({root + Vec2{-width * 0.5f, -length * 0.3f},
                                 root + Vec2{width * 0.5f, -length * 0.3f}, root + Vec2{0, length}})
                     .Grown(width * 0.08f);
    c.Fill(fang.Grown(ink.width * 0.6f), Paint::Solid(ink.colour));
    c.Fill(fang, Paint::Linear(root, root + Vec2{0, length}, Color::White(), Color::Hex(0xDCD8E8)));
}

// Rosy cheeks: a soft blush that makes even a villain cute.
void Blush(Canvas& c, Vec2 p, float r, Color colour) {
    Mask m = c.Coverage(Oval(p, {r, r * 0.6f}), r * 0.8f);
    c.FillMask(m, Paint::Solid(colour));
}

// ---- The bosses ----
// Each is drawn in picture widths with the origin at the centre and the ground at y ~ 0.42.

constexpr float GROUND = 0.42f;

void GroundShadow(Canvas& c, float halfWidth) {
    Mask m = c.Coverage(Oval({0, GROUND}, {halfWidth, halfWidth * 0.16f}), 0.05f);
    c.FillMask(m, Paint::Solid(Color{0.04f, 0.0f, 0.12f, 0.42f}));
}

void HornedBlob(Canvas& c, bool hurt, const Ink& ink) {
    const Color base = Color::Hex(0x9A4CE6);
    const Vec2 centre{0, 0.07f};
    // Stubby feet peek out under the body.
    for (float s : {-1.0f, 1.0f})
        Part(c, Oval({s * 0.15f, 0.375f}, {0.085f, 0.05f}), Paint::Solid(Darker(base, 0.25f)), ink);
    // Curling horns behind the body.
    for (float s : {-1.0f, 1.0f}) {
        Shape horn =
            Shape::Polygon(TaperedCurve(Mirrored({0.15f, -0.17f}, s), Mirrored({0.36f, -0.2f}, s),
                                        Mirrored({0.33f, -0.44f}, s), 0.14f, 0.0f, 14))
                .Grown(0.008f);
        Part(c, horn,
             Paint::Linear({0, -0.44f}, {0, -0.15f}, Color::Hex(0xFFF6E0), Color::Hex(0xD2A868)),
             ink);
        // Ridges round the horn.
        c.ClipTo(horn);
        for (float t : {0.3f, 0.5f, 0.68f}) {
            Vec2 at = Bezier(Mirrored({0.15f, -0.17f}, s), Mirrored({0.36f, -0.2f}, s),
                             Mirrored({0.33f, -0.44f}, s), t);
            c.Fill(Shape::Arc(at + Vec2{0, 0.05f}, 0.08f, -PI * 0.85f, -PI * 0.15f, 0.008f),
                   Paint::Solid(Color::Hex(0x9A7040, 0.8f)));
        }
        c.ClearClip();
    }
    Shape body = Shape::Polygon(Gumdrop(centre, 0.36f, 0.33f, 0.31f, 0.6f, 56));
    ShadedPart(c, body, base, centre, 0.34f, ink);
    // Lighter spots on the back.
    c.ClipTo(body);
    for (Vec2 s : {Vec2{0.24f, -0.1f}, Vec2{0.29f, 0.02f}, Vec2{0.2f, -0.18f}, Vec2{-0.27f, 0.12f}})
        c.Fill(Shape::Circle(s, 0.025f + 0.012f * std::fabs(s.y * 4)),
               Paint::Solid(Lighter(base, 0.35f).WithAlpha(0.45f)));
    c.ClearClip();

    const Vec2 eyeL{-0.125f, -0.01f}, eyeR{0.125f, -0.01f};
    if (hurt) {
        SquintEye(c, eyeL, 0.075f, 1, ink);
        SquintEye(c, eyeR, 0.075f, -1, ink);
        OuchMouth(c, {0, 0.17f}, {0.07f, 0.065f}, ink);
    } else {
        EyeStyle style{Color::Hex(0xFFD23A)};
        style.lidAt = 0.35f;
        style.slit = true;
        style.lid = 0.38f;
        Eye(c, eyeL, {0.085f, 0.08f}, style, ink);
        style.lid = -0.38f;
        Eye(c, eyeR, {0.085f, 0.08f}, style, ink);
        Grin(c, {0, 0.14f}, {0.17f, 0.1f}, 0.35f, ink);
        Fang(c, {-0.075f, 0.125f}, 0.04f, 0.05f, ink);
        Fang(c, {0.075f, 0.125f}, 0.04f, 0.05f, ink);
    }
    Blush(c, {-0.22f, 0.1f}, 0.045f, Color::Hex(0xFF5AA0, 0.45f));
    Blush(c, {0.22f, 0.1f}, 0.045f, Color::Hex(0xFF5AA0, 0.45f));
}

void OneEyedSlime(Canvas& c, bool hurt, const Ink& ink) {
    const Color base = Color::Hex(0x48CC3C);
    const Vec2 centre{0, 0.12f};
    // A puddle of slime spreads round its foot.
    Shape puddle =
        Shape::Union({Oval({0, 0.385f}, {0.4f, 0.05f}), Shape::Circle({-0.36f, 0.39f}, 0.03f),
                      Shape::Circle({0.4f, 0.385f}, 0.022f)});
    Part(c, puddle, Paint::Solid(Darker(base, 0.12f)), ink);
    // A dome with a soft tip curling over to one side.
    std::vector<Vec2> outline = Gumdrop(centre, 0.37f, 0.27f, 0.26f, 0.45f, 72);
    for (Vec2& p : outline) {
        if (p.y > centre.y) continue;
        float up = (centre.y - p.y) / 0.27f;
        float bump = std::exp(-std::pow((p.x - 0.03f) / 0.13f, 2.0f));
        p.y -= 0.17f * bump * up;
        p.x -= 0.09f * bump * up * up;
    }
    Shape body = Shape::Polygon(outline);
    ShadedPart(c, body, base, centre + Vec2{0, -0.04f}, 0.36f, ink, 0.5f);
    // Bubbles drifting in the jelly.
    c.ClipTo(body);
    for (Vec2 b : {Vec2{0.24f, 0.2f}, Vec2{0.3f, 0.08f}, Vec2{-0.27f, 0.24f}, Vec2{0.18f, 0.29f}}) {
        float r = 0.014f + 0.01f * std::fabs(b.x * 3 - 0.6f);
        c.Fill(Shape::Circle(b, r), Paint::Solid(Lighter(base, 0.45f).WithAlpha(0.5f)));
        c.Fill(Shape::Circle(b + Vec2{-r * 0.35f, -r * 0.35f}, r * 0.35f),
               Paint::Solid(Color{1, 1, 1, 0.7f}));
    }
    c.ClearClip();

    const Vec2 eye{0.0f, 0.06f};
    if (hurt) {
        // One eye squeezed shut: a tight arch with a worried wrinkle either side.
        c.Fill(Shape::Arc(eye + Vec2{0, 0.04f}, 0.08f, -PI * 0.85f, -PI * 0.15f, 0.028f),
               Paint::Solid(ink.colour));
        for (float s : {-1.0f, 1.0f})
            c.Fill(Shape::Line(eye + Vec2{s * 0.1f, -0.05f}, eye + Vec2{s * 0.13f, -0.08f}, 0.014f),
                   Paint::Solid(ink.colour));
        OuchMouth(c, {0.0f, 0.22f}, {0.06f, 0.05f}, ink);
    } else {
        EyeStyle style{Color::Hex(0xFF5A2E)};
        style.lidAt = 0.3f;
        style.lid = 0.3f;
        style.vee = true;
        style.look = {-0.2f, 0.3f};
        Eye(c, eye, {0.12f, 0.11f}, style, ink);
        // A lopsided sneer with one tooth sticking up.
        Shape mouth =
            Shape::Polyline(CurvePoints({-0.1f, 0.22f}, {0.0f, 0.27f}, {0.12f, 0.2f}, 10), 0.022f);
        Fang(c, {0.045f, 0.225f}, 0.035f, -0.04f, ink);
        c.Fill(mouth, Paint::Solid(ink.colour));
    }
}

void WingedImp(Canvas& c, bool hurt, const Ink& ink) {
    const Color base = Color::Hex(0xE8363C);
    const Color membrane = Color::Hex(0x8C1838);
    const Vec2 centre{0, 0.08f};
    // Bat wings behind the body: a bony top edge and a scalloped trailing edge.
    for (float s : {-1.0f, 1.0f}) {
        const Vec2 shoulder = Mirrored({0.16f, -0.02f}, s);
        const Vec2 tip = Mirrored({0.48f, -0.3f}, s);
        const Vec2 fingers[] = {Mirrored({0.47f, 0.02f}, s), Mirrored({0.36f, 0.1f}, s),
                                Mirrored({0.24f, 0.14f}, s)};
        std::vector<Vec2> wing = CurvePoints(shoulder, Mirrored({0.3f, -0.3f}, s), tip, 8);
        Vec2 from = tip;
        for (Vec2 to : fingers) {
            // Each scallop bows in towards the shoulder.
            Vec2 mid = (from + to) * 0.5f;
            Vec2 bow = mid + Normalised(shoulder - mid) * 0.05f;
            std::vector<Vec2> arc = CurvePoints(from, bow, to, 6);
            wing.insert(wing.end(), arc.begin() + 1, arc.end());
            from = to;
        }
        Shape shape = Shape::Polygon(wing).Grown(0.006f);
        Part(c, shape,
             Paint::Linear(shoulder, tip,
                           {{0, Darker(membrane, 0.2f)}, {1, Lighter(membrane, 0.2f)}}),
             ink);
        c.ClipTo(shape);
        for (Vec2 f : fingers)
            c.Fill(Shape::Line(shoulder, f, 0.012f), Paint::Solid(Color::Hex(0x5A0A22, 0.8f)));
        c.ClearClip();
        c.Fill(Shape::Polyline(CurvePoints(shoulder, Mirrored({0.3f, -0.3f}, s), tip, 8), 0.02f),
               Paint::Solid(Color::Hex(0x5A0A22)));
    }
    // A tail with a spade tip, curling up behind.
    {
        std::vector<Vec2> tail = CurvePoints({0.14f, 0.3f}, {0.42f, 0.4f}, {0.4f, 0.14f}, 12);
        c.Fill(Shape::Polyline(tail, 0.032f + ink.width * 2), Paint::Solid(ink.colour));
        c.Fill(Shape::Polyline(tail, 0.032f), Paint::Solid(Darker(base, 0.1f)));
        Vec2 t{0.4f, 0.12f};
        Shape spade = Shape::Polygon({t + Vec2{0, -0.08f}, t + Vec2{0.055f, 0.02f},
                                      t + Vec2{0, 0.0f}, t + Vec2{-0.055f, 0.02f}})
                          .Grown(0.008f);
        Part(c, spade, Paint::Solid(Darker(base, 0.1f)), ink);
    }
    // Little horns on top.
    for (float s : {-1.0f, 1.0f}) {
        Shape horn =
            Shape::Polygon(TaperedCurve(Mirrored({0.12f, -0.15f}, s), Mirrored({0.15f, -0.26f}, s),
                                        Mirrored({0.22f, -0.32f}, s), 0.09f, 0.0f, 10))
                .Grown(0.006f);
        Part(c, horn,
             Paint::Linear({0, -0.32f}, {0, -0.15f}, Color::Hex(0x6A5060), Color::Hex(0x2A1020)),
             ink);
    }
    for (float s : {-1.0f, 1.0f})
        Part(c, Oval({s * 0.12f, 0.375f}, {0.07f, 0.045f}), Paint::Solid(Darker(base, 0.3f)), ink);
    Shape body = Shape::Polygon(Gumdrop(centre, 0.27f, 0.27f, 0.28f, 0.8f, 48));
    ShadedPart(c, body, base, centre, 0.28f, ink);
    // A paler belly.
    c.ClipTo(body);
    c.Fill(Oval({0, 0.27f}, {0.15f, 0.11f}), Paint::Solid(Lighter(base, 0.35f).WithAlpha(0.6f)));
    c.ClearClip();

    const Vec2 eyeL{-0.1f, 0.02f}, eyeR{0.1f, 0.02f};
    if (hurt) {
        SquintEye(c, eyeL, 0.065f, 1, ink);
        SquintEye(c, eyeR, 0.065f, -1, ink);
        OuchMouth(c, {0, 0.17f}, {0.065f, 0.06f}, ink);
    } else {
        EyeStyle style{Color::Hex(0xFFE040)};
        style.lidAt = 0.2f;
        style.look = {0.3f, 0.1f};
        style.lid = 0.5f;
        Eye(c, eyeL, {0.07f, 0.075f}, style, ink);
        style.lid = -0.5f;
        Eye(c, eyeR, {0.07f, 0.075f}, style, ink);
        // A mischievous lopsided grin full of little teeth.
        Grin(c, {0.01f, 0.15f}, {0.14f, 0.075f}, 0.45f, ink);
        for (float x : {-0.07f, -0.025f, 0.02f, 0.065f})
            Fang(c, {x, 0.135f - 0.12f * x * x * 10}, 0.03f, 0.032f, ink);
    }
}

// A faceted ice prism from root out along angle (0 = straight up), lit on its left face.
void Crystal(Canvas& c, Vec2 root, float angle, float length, float width, const Ink& ink) {
    const Color ice = Color::Hex(0xBFF4FF);
    Vec2 up = Rotate({0, -1}, angle);
    Vec2 side{-up.y, up.x};
    Vec2 top = root + up * length;
    Vec2 shoulder = root + up * (length * 0.72f);
    Vec2 half = side * (width * 0.5f);
    Shape prism = Shape::Polygon({root - half, shoulder - half, top, shoulder + half, root + half})
                      .Grown(0.004f);
    Part(c, prism, Paint::Linear(top, root, Color::Hex(0x8ED8F8), Color::Hex(0x4A9AD8)), ink);
    c.Fill(Shape::Polygon({root - half, shoulder - half, top, shoulder, root}),
           Paint::Linear(top, root, Color::White(), ice));
    c.Fill(Shape::Line(shoulder - half * 0.5f, root - half * 0.5f + up * (length * 0.1f),
                       width * 0.12f),
           Paint::Solid(Color{1, 1, 1, 0.7f}));
}

// A chunk of rock-hard ice: a rounded many-sided lump, lit like the body.
void IceLump(Canvas& c, Vec2 p, float r, float turn, Color base, const Ink& ink) {
    Shape lump = Shape::Polygon(RegularPolygon(p, r * 0.85f, 6, turn)).Grown(r * 0.15f);
    ShadedPart(c, lump, base, p, r, ink, 0.3f);
}

void IceGolem(Canvas& c, bool hurt, const Ink& ink) {
    const Color base = Color::Hex(0x5BB0F0);
    // Crystals crowning the head, behind the body.
    Crystal(c, {-0.02f, -0.18f}, -0.08f, 0.27f, 0.11f, ink);
    Crystal(c, {0.11f, -0.17f}, 0.32f, 0.2f, 0.09f, ink);
    Crystal(c, {-0.14f, -0.16f}, -0.42f, 0.17f, 0.08f, ink);
    // Shoulder boulders with smaller crystals on them.
    for (float s : {-1.0f, 1.0f}) {
        Crystal(c, {s * 0.3f, -0.08f}, s * 0.55f, 0.12f, 0.06f, ink);
        IceLump(c, {s * 0.29f, 0.01f}, 0.1f, 0.2f, Darker(base, 0.05f), ink);
    }
    // Stumpy legs.
    for (float s : {-1.0f, 1.0f})
        Part(c, Shape::RoundedRect({s * 0.12f - 0.075f, 0.3f, 0.15f, 0.1f}, 0.035f),
             Paint::Solid(Darker(base, 0.3f)), ink);
    // A chunky block of a body, a little wider at the shoulders.
    Shape body = Shape::Polygon({{-0.19f, -0.2f},
                                 {0.19f, -0.2f},
                                 {0.27f, -0.08f},
                                 {0.25f, 0.27f},
                                 {0.18f, 0.34f},
                                 {-0.18f, 0.34f},
                                 {-0.25f, 0.27f},
                                 {-0.27f, -0.08f}})
                     .Grown(0.04f);
    ShadedPart(c, body, base, {0, 0.05f}, 0.32f, ink, 0.35f);
    // Facets of the ice: a pale plane and thin cracks.
    c.ClipTo(body);
    c.Fill(Shape::Polygon({{-0.34f, -0.28f}, {0.08f, -0.28f}, {-0.1f, -0.12f}, {-0.34f, -0.05f}}),
           Paint::Solid(Color{1, 1, 1, 0.14f}));
    for (const auto& line : {std::vector<Vec2>{{-0.1f, -0.12f}, {-0.17f, 0.12f}, {-0.26f, 0.18f}},
                             std::vector<Vec2>{{0.28f, 0.1f}, {0.16f, 0.2f}, {0.17f, 0.36f}}})
        c.Fill(Shape::Polyline(line, 0.01f), Paint::Solid(Lighter(base, 0.6f).WithAlpha(0.7f)));
    c.ClearClip();

    const Color glow = Color::Hex(0x9FFCFF);
    if (hurt) {
        SquintEye(c, {-0.1f, 0.02f}, 0.06f, 1, ink);
        SquintEye(c, {0.1f, 0.02f}, 0.06f, -1, ink);
        OuchMouth(c, {0, 0.17f}, {0.075f, 0.055f}, ink);
    } else {
        for (float s : {-1.0f, 1.0f}) {
            // Glowing slits, narrowed to the nose, under a heavy slab of brow.
            Vec2 p{s * 0.1f, 0.02f};
            Shape slit =
                Shape::Polygon({p + Vec2{-0.055f, s * 0.014f}, p + Vec2{0.055f, -s * 0.014f},
                                p + Vec2{0.04f, 0.04f}, p + Vec2{-0.04f, 0.04f}})
                    .Grown(0.008f);
            c.Glow(slit, 0.06f, glow.WithAlpha(0.75f));
            c.Fill(slit.Grown(ink.width), Paint::Solid(ink.colour));
            c.Fill(slit, Paint::Linear(p, p + Vec2{0, 0.045f}, Color::White(), glow));
            Shape brow = Shape::Polygon({p + Vec2{-0.075f, -0.055f + s * 0.022f},
                                         p + Vec2{0.075f, -0.055f - s * 0.022f},
                                         p + Vec2{0.07f, -0.02f - s * 0.022f},
                                         p + Vec2{-0.07f, -0.02f + s * 0.022f}})
                             .Grown(0.008f);
            Part(c, brow,
                 Paint::Linear(p + Vec2{0, -0.06f}, p, Lighter(base, 0.25f), Darker(base, 0.2f)),
                 ink);
        }
        // A grim mouth with icicle teeth.
        Shape mouth = Shape::RoundedRect({-0.11f, 0.14f, 0.22f, 0.075f}, 0.025f);
        Part(c, mouth, Paint::Solid(Color::Hex(0x0E1E44)), ink);
        c.ClipTo(mouth);
        for (float x : {-0.075f, -0.025f, 0.025f, 0.075f})
            c.Fill(Shape::Polygon({{x - 0.022f, 0.13f}, {x + 0.022f, 0.13f}, {x, 0.185f}}),
                   Paint::Linear({0, 0.13f}, {0, 0.185f}, Color::White(), Color::Hex(0xBFF4FF)));
        c.ClearClip();
    }
    // Fists hanging at the sides, in front of the body.
    for (float s : {-1.0f, 1.0f}) {
        Vec2 p{s * 0.31f, 0.22f};
        IceLump(c, p, 0.1f, 0.5f, base, ink);
        for (float k : {-1.0f, 1.0f})
            c.Fill(Shape::Line(p + Vec2{s * -0.035f, k * 0.03f}, p + Vec2{s * 0.02f, k * 0.035f},
                               0.008f),
                   Paint::Solid(Darker(base, 0.45f).WithAlpha(0.8f)));
    }
}

void CrownedKing(Canvas& c, bool hurt, const Ink& ink) {
    const Color base = Color::Hex(0xFFC02E);
    const Color cape = Color::Hex(0xC4183E);
    const Vec2 centre{0, 0.09f};
    // A royal cape falling behind the body to the ground, trimmed with ermine.
    Shape capeShape = Shape::Polygon({{-0.2f, -0.1f},
                                      {0.2f, -0.1f},
                                      {0.41f, 0.33f},
                                      {0.36f, 0.39f},
                                      {-0.36f, 0.39f},
                                      {-0.41f, 0.33f}})
                          .Grown(0.02f);
    Part(c, capeShape,
         Paint::Linear({-0.4f, 0}, {0.4f, 0},
                       {{0, Lighter(cape, 0.15f)}, {0.5f, cape}, {1, Darker(cape, 0.35f)}}),
         ink);
    // Fluffy ermine: a soft band with a bumpy edge and the black tail tips of the fur.
    std::vector<Shape> fur{Shape::RoundedRect({-0.4f, 0.345f, 0.8f, 0.065f}, 0.03f)};
    for (int i = 0; i <= 12; ++i)
        fur.push_back(Shape::Circle({-0.39f + 0.065f * float(i), i % 2 ? 0.35f : 0.395f}, 0.03f));
    Shape trim = Shape::Union(fur);
    Part(c, trim, Paint::Linear({0, 0.32f}, {0, 0.43f}, Color::White(), Color::Hex(0xD8D0EA)), ink);
    for (int i = 0; i < 6; ++i) {
        Vec2 p{-0.32f + 0.13f * float(i), 0.37f + (i % 2 ? 0.012f : 0.0f)};
        c.Fill(Oval(p, {0.008f, 0.014f}), Paint::Solid(Color::Hex(0x1A1024)));
    }

    Shape body = Shape::Polygon(Gumdrop(centre, 0.3f, 0.29f, 0.27f, 0.7f, 56));
    ShadedPart(c, body, base, centre, 0.3f, ink);

    // The crown, tipped a little to one side.
    const Vec2 crownAt{0.02f, -0.24f};
    const float tilt = 0.14f;
    std::vector<Vec2> crownPts = {{-0.17f, 0.06f}, {-0.19f, -0.1f}, {-0.1f, -0.03f}, {0.0f, -0.13f},
                                  {0.1f, -0.03f},  {0.19f, -0.1f},  {0.17f, 0.06f}};
    for (Vec2& p : crownPts)
        p = crownAt + Rotate(p, tilt);
    Shape crown = Shape::Polygon(crownPts).Grown(0.012f);
    std::vector<Shape> balls;
    for (size_t i : {size_t(1), size_t(3), size_t(5)})
        balls.push_back(Shape::Circle(crownPts[i] + Rotate({0, -0.015f}, tilt), 0.026f));
    for (const Shape& b : balls)
        Part(c, b,
             Paint::Radial(crownAt + Vec2{-0.05f, -0.2f}, 0.3f, Color::Hex(0xFFF6C0),
                           Color::Hex(0xF0A010)),
             ink);
    const Mask crownCover = c.Coverage(crown);
    c.Fill(crown.Grown(ink.width), Paint::Solid(ink.colour));
    c.FillMask(crownCover, Paint::Linear(crownAt + Vec2{0, -0.13f}, crownAt + Vec2{0, 0.07f},
                                         {{0, Color::Hex(0xFFF2A0)},
                                          {0.55f, Color::Hex(0xFFC21F)},
                                          {1, Color::Hex(0xD07800)}}));
    c.InnerHighlight(crownCover, LIGHT, 0.012f, Color{1, 1, 0.9f, 0.7f});
    // Jewels on the band.
    Vec2 band = crownAt + Rotate({0, 0.025f}, tilt);
    Vec2 along = Rotate({1, 0}, tilt);
    const std::pair<float, uint32_t> gems[] = {
        {-0.1f, 0x2F86FF}, {0.0f, 0xE8203A}, {0.1f, 0x1DB954}};
    for (auto [x, rgb] : gems) {
        Vec2 p = band + along * x;
        float r = x == 0.0f ? 0.03f : 0.022f;
        Color g = Color::Hex(rgb);
        c.Fill(Shape::Circle(p, r + ink.width * 0.7f), Paint::Solid(Darker(g, 0.6f)));
        c.Fill(Shape::Circle(p, r),
               Paint::Radial(p + Vec2{-r * 0.35f, -r * 0.35f}, r * 1.3f, Lighter(g, 0.5f), g));
        c.Fill(Shape::Circle(p + Vec2{-r * 0.35f, -r * 0.35f}, r * 0.3f),
               Paint::Solid(Color{1, 1, 1, 0.85f}));
    }

    const Vec2 eyeL{-0.11f, 0.0f}, eyeR{0.11f, 0.0f};
    if (hurt) {
        SquintEye(c, eyeL, 0.065f, 1, ink);
        SquintEye(c, eyeR, 0.065f, -1, ink);
        OuchMouth(c, {0, 0.205f}, {0.06f, 0.055f}, ink);
    } else {
        // Smug, heavy-lidded eyes.
        EyeStyle style{Color::Hex(0x7A3CE0)};
        style.lidAt = 0.1f;
        style.look = {0.0f, 0.4f};
        style.lid = -0.12f;
        style.brow = false;
        Eye(c, eyeL, {0.07f, 0.07f}, style, ink);
        style.lid = 0.12f;
        Eye(c, eyeR, {0.07f, 0.07f}, style, ink);
        for (float s : {-1.0f, 1.0f})
            c.Fill(Shape::Line(Mirrored({0.05f, -0.085f}, s), Mirrored({0.17f, -0.11f}, s),
                               ink.width * 2.6f),
                   Paint::Solid(Color::Hex(0x5A3418)));
        // A little smirk under the moustache.
        c.Fill(Shape::Polyline(CurvePoints({-0.04f, 0.205f}, {0.02f, 0.225f}, {0.07f, 0.19f}, 8),
                               0.018f),
               Paint::Solid(ink.colour));
    }
    // A grand curled moustache.
    for (float s : {-1.0f, 1.0f}) {
        Shape half =
            Shape::Polygon(TaperedCurve(Mirrored({0.0f, 0.13f}, s), Mirrored({0.17f, 0.2f}, s),
                                        Mirrored({0.2f, 0.09f}, s), 0.075f, 0.012f, 14))
                .Grown(0.01f);
        Part(c, half,
             Paint::Linear({0, 0.1f}, {0, 0.2f}, Color::Hex(0x8A5A30), Color::Hex(0x4A2810)), ink);
    }
    c.Fill(Shape::Circle({0, 0.13f}, 0.035f), Paint::Solid(Color::Hex(0x6A4020)));
    Blush(c, {-0.2f, 0.09f}, 0.04f, Color::Hex(0xFF6A4A, 0.45f));
    Blush(c, {0.2f, 0.09f}, 0.04f, Color::Hex(0xFF6A4A, 0.45f));
}

engine::Bitmap DrawBoss(int number, int size, bool hurt) {
    assert(size >= MIN_SIZE && "a character needs at least 16 pixels; check the layout size");
    const int boss = ((number - 1) % BOSS_COUNT + BOSS_COUNT) % BOSS_COUNT + 1;
    const float px = float(size);

    // The figure is drawn on its own so the hit flash can whiten all of it, not the shadow.
    Canvas figure(size, size);
    figure.SetView({px * 0.5f, px * 0.5f}, px);
    const Ink ink{Color::Hex(0x1E0A34), std::max(0.012f, 1.1f / px)};
    switch (boss) {
    case 1:
        HornedBlob(figure, hurt, ink);
        break;
    case 2:
        OneEyedSlime(figure, hurt, Ink{Color::Hex(0x0E3A12), ink.width});
        break;
    case 3:
        WingedImp(figure, hurt, Ink{Color::Hex(0x3A0614), ink.width});
        break;
    case 4:
        IceGolem(figure, hurt, Ink{Color::Hex(0x0C2250), ink.width});
        break;
    default:
        CrownedKing(figure, hurt, Ink{Color::Hex(0x4A1A08), ink.width});
        break;
    }
    engine::Bitmap body = figure.ToBitmap();
    if (hurt) {
        for (size_t i = 0; i < body.pixels.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                body.pixels[i + k] =
                    uint8_t(float(body.pixels[i + k]) +
                            (255.0f - float(body.pixels[i + k])) * HURT_FLASH + 0.5f);
    }

    Canvas c(size, size);
    c.SetView({px * 0.5f, px * 0.5f}, px);
    GroundShadow(c, boss == 2 ? 0.42f : 0.34f);
    c.Draw(body, 0, 0);
    return c.ToBitmap();
}

// ---- The player's wizard ----

void Wizard(Canvas& c, const Ink& ink) {
    const Color robe = Color::Hex(0x3F5CE6);
    const Color hat = Color::Hex(0x5B3FD8);
    const Color skin = Color::Hex(0xFFD7B5);
    const Color gold = Color::Hex(0xFFC83A);

    // Shoes peeking out under the robe, toes to the left.
    for (float x : {-0.1f, 0.06f})
        Part(c, Oval({x, 0.385f}, {0.075f, 0.04f}), Paint::Solid(Color::Hex(0x7A3E1E)), ink);
    // A bell-shaped robe with a gold hem.
    std::vector<Vec2> robePts = CurvePoints({-0.11f, 0.02f}, {-0.2f, 0.2f}, {-0.27f, 0.37f}, 8);
    std::vector<Vec2> hem = CurvePoints({-0.27f, 0.37f}, {0.0f, 0.43f}, {0.27f, 0.37f}, 10);
    std::vector<Vec2> back = CurvePoints({0.27f, 0.37f}, {0.2f, 0.2f}, {0.11f, 0.02f}, 8);
    robePts.insert(robePts.end(), hem.begin() + 1, hem.end());
    robePts.insert(robePts.end(), back.begin() + 1, back.end());
    Shape robeShape = Shape::Polygon(robePts).Grown(0.01f);
    ShadedPart(c, robeShape, robe, {0.0f, 0.2f}, 0.25f, ink, 0.0f);
    c.ClipTo(robeShape);
    c.Fill(Oval({0, 0.46f}, {0.36f, 0.1f}),
           Paint::Linear({0, 0.36f}, {0, 0.44f}, Lighter(gold, 0.3f), Darker(gold, 0.2f)));
    for (Vec2 s : {Vec2{0.1f, 0.22f}, Vec2{-0.07f, 0.28f}, Vec2{0.17f, 0.31f}})
        c.Fill(Shape::Polygon(StarPoints(s, 0.03f, 0.013f, 5, -PI / 2)),
               Paint::Solid(Lighter(gold, 0.2f)));
    c.ClearClip();

    // Hair tufts at the back of the head, under the hat.
    const Color hair = Color::Hex(0xF28A2E);
    Part(c,
         Shape::Union({Shape::Circle({0.15f, -0.12f}, 0.07f), Shape::Circle({0.19f, -0.05f}, 0.05f),
                       Shape::Circle({0.12f, -0.02f}, 0.05f)}),
         Paint::Solid(hair), ink);
    // A big round head.
    const Vec2 head{-0.02f, -0.08f};
    ShadedPart(c, Shape::Circle(head, 0.17f), skin, head, 0.17f, ink, 0.25f);
    // Face looking left: eyes towards the wand.
    for (float x : {-0.12f, -0.03f}) {
        Vec2 e{x, -0.07f};
        c.Fill(Oval(e, {0.027f, 0.038f}),
               Paint::Linear(e + Vec2{0, -0.04f}, e + Vec2{0, 0.04f}, Color::Hex(0x3A2A5A),
                             Color::Hex(0x140C28)));
        c.Fill(Shape::Circle(e + Vec2{-0.008f, -0.014f}, 0.012f), Paint::Solid(Color::White()));
        c.Fill(Shape::Circle(e + Vec2{0.01f, 0.016f}, 0.006f), Paint::Solid(Color{1, 1, 1, 0.8f}));
    }
    Blush(c, {-0.15f, 0.0f}, 0.03f, Color::Hex(0xFF6A8A, 0.55f));
    Blush(c, {0.04f, 0.0f}, 0.03f, Color::Hex(0xFF6A8A, 0.55f));
    c.Fill(Shape::Arc({-0.085f, -0.015f}, 0.04f, PI * 0.2f, PI * 0.8f, 0.014f),
           Paint::Solid(Color::Hex(0x6A2A2A)));

    // The hat: a wide brim and a tall cone whose tip flops back.
    Shape brim = Oval({0.0f, -0.175f}, {0.25f, 0.05f}).Rotated(0.08f, {0, -0.175f});
    Shape cone = Shape::Polygon(
                     TaperedCurve({0.0f, -0.19f}, {0.0f, -0.38f}, {0.23f, -0.45f}, 0.3f, 0.02f, 16))
                     .Grown(0.012f);
    ShadedPart(c, cone, hat, {0.0f, -0.32f}, 0.17f, ink, 0.3f);
    c.ClipTo(cone);
    c.Fill(
        Shape::Polyline(CurvePoints({-0.17f, -0.23f}, {0.0f, -0.27f}, {0.17f, -0.21f}, 10), 0.04f),
        Paint::Linear({0, -0.26f}, {0, -0.21f}, Lighter(gold, 0.3f), Darker(gold, 0.2f)));
    c.ClearClip();
    ShadedPart(c, brim, hat, {0.0f, -0.175f}, 0.2f, ink, 0.0f);
    DrawGoldStar(c, {0.05f, -0.33f}, 0.045f, false);
    DrawTwinkle(c, {0.25f, -0.46f}, 0.07f, Color::Hex(0xFFF4C0));

    // The wand, held out to the left, with a jewel on its tip.
    const Vec2 grip{-0.2f, 0.12f};
    const Vec2 tip{-0.33f, -0.12f};
    const Vec2 butt{-0.16f, 0.19f};
    c.Fill(Shape::Line(butt, tip, 0.03f + ink.width * 2), Paint::Solid(ink.colour));
    c.Fill(Shape::Line(butt, tip, 0.03f),
           Paint::Linear({-0.27f, 0}, {-0.23f, 0.02f}, Color::Hex(0xB07040), Color::Hex(0x6A3A18)));
    Vec2 collar = tip + (butt - tip) * 0.1f;
    c.Fill(Shape::Circle(collar, 0.024f), Paint::Solid(Darker(gold, 0.1f)));
    // Sleeve and hand in front of the wand.
    // A wide sleeve bending at the elbow, with a gold cuff at the wrist.
    Shape sleeve = Shape::Polygon(TaperedCurve({0.02f, 0.05f}, {-0.06f, 0.2f}, {-0.165f, 0.135f},
                                               0.11f, 0.1f, 12))
                       .Grown(0.012f);
    ShadedPart(c, sleeve, robe, {-0.07f, 0.12f}, 0.1f, ink, 0.0f);
    c.ClipTo(sleeve);
    c.Fill(Shape::Line({-0.17f, 0.08f}, {-0.15f, 0.2f}, 0.035f), Paint::Solid(Lighter(gold, 0.1f)));
    c.ClearClip();
    Part(c, Shape::Circle(grip, 0.042f),
         Paint::Radial(grip + Vec2{-0.015f, -0.015f}, 0.06f, Lighter(skin, 0.3f), skin), ink);

    const Vec2 jewelAt = tip + Vec2{-0.025f, -0.04f};
    c.Glow(Shape::Circle(jewelAt, 0.06f), 0.12f, Color::Hex(0xFF8AD8, 0.85f));
    GemCut cut;
    cut.centre = jewelAt;
    cut.outline = RegularPolygon(jewelAt, 0.072f, 6, -PI / 2);
    cut.breaks = {0, 1, 2, 3, 4, 5};
    cut.table = 0.5f;
    cut.rounding = 0.008f;
    DrawGem(c, cut, Color::Hex(0xFF3FA8));
    DrawTwinkle(c, jewelAt + Vec2{-0.09f, 0.05f}, 0.06f, Color::White());
    DrawTwinkle(c, jewelAt + Vec2{0.05f, -0.08f}, 0.045f, Color::White());
}

// ---- Cracked glass ----

// Small deterministic generator so the cracks fall the same way every time.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
    float Between(float a, float b) { return a + (b - a) * Next(); }
};

} // namespace

engine::Bitmap Boss(int number, int size) {
    return DrawBoss(number, size, false);
}

engine::Bitmap BossHurt(int number, int size) {
    return DrawBoss(number, size, true);
}

engine::Bitmap Player(int size) {
    assert(size >= MIN_SIZE && "a character needs at least 16 pixels; check the layout size");
    const float px = float(size);
    Canvas c(size, size);
    c.SetView({px * 0.5f, px * 0.5f}, px);
    GroundShadow(c, 0.3f);
    Wizard(c, Ink{Color::Hex(0x1A1040), std::max(0.012f, 1.1f / px)});
    return c.ToBitmap();
}

engine::Bitmap CrackedGlass(int width, int height) {
    assert(width >= 16 && height >= 16 && "CrackedGlass needs a screen-sized picture");
    Canvas c(width, height);
    // Units: the shorter side is 1.
    const float unit = float(std::min(width, height));
    c.SetView({0, 0}, unit);
    const float w = float(width) / unit, h = float(height) / unit;
    const Vec2 impact{w * 0.53f, h * 0.3f};
    const float reach = std::sqrt(w * w + h * h);
    const float thin = std::max(0.0018f, 0.8f / unit);
    Lcg rng{0x5EED1234u};

    std::vector<Shape> lines, halos;
    auto crack = [&](Vec2 from, Vec2 to, float lineWidth) {
        lines.push_back(Shape::Line(from, to, lineWidth));
        halos.push_back(Shape::Line(from, to, lineWidth * 4.0f));
    };
    // Cracks are heavier near the impact and fade to hairlines further out.
    auto weight = [&](Vec2 p) {
        return thin * (1.0f + 1.6f * std::exp(-(p - impact).Length() * 5.0f));
    };

    // Radial cracks: nearly straight runs from the impact with small kinks, some forking.
    constexpr int RAYS = 13;
    std::vector<std::vector<Vec2>> rays;
    for (int i = 0; i < RAYS; ++i) {
        float heading = 2.0f * PI * (float(i) + rng.Between(-0.25f, 0.25f)) / float(RAYS);
        std::vector<Vec2> ray{impact};
        Vec2 p = impact;
        float run = rng.Between(0.35f, 1.0f) * reach;
        for (float gone = 0; gone < run;) {
            float step = rng.Between(0.04f, 0.1f) * (1.0f + gone * 2.0f);
            float a = heading + rng.Between(-0.14f, 0.14f);
            Vec2 q = p + Vec2{std::cos(a), std::sin(a)} * step;
            crack(p, q, weight(p));
            if (gone > 0.08f && rng.Next() < 0.16f) {
                // A fork splits off and soon dies out.
                float fa = a + (rng.Next() < 0.5f ? -1.0f : 1.0f) * rng.Between(0.35f, 0.7f);
                Vec2 f1 = q + Vec2{std::cos(fa), std::sin(fa)} * rng.Between(0.05f, 0.1f);
                float fb = fa + rng.Between(-0.2f, 0.2f);
                Vec2 f2 = f1 + Vec2{std::cos(fb), std::sin(fb)} * rng.Between(0.04f, 0.09f);
                crack(q, f1, weight(q) * 0.8f);
                crack(f1, f2, weight(q) * 0.6f);
            }
            ray.push_back(q);
            p = q;
            gone += step;
        }
        rays.push_back(std::move(ray));
    }
    // Rings: straight chords between neighbouring rays, close round the impact and sparser
    // further out, as in a real pane hit by a stone.
    auto pointAt = [&](const std::vector<Vec2>& ray, float radius) {
        for (Vec2 p : ray)
            if ((p - impact).Length() >= radius) return p;
        return ray.back();
    };
    constexpr float RINGS[] = {0.035f, 0.08f, 0.15f, 0.25f};
    for (size_t ring = 0; ring < std::size(RINGS); ++ring) {
        for (int i = 0; i < RAYS; ++i) {
            if (rng.Next() < 0.12f + 0.17f * float(ring)) continue;
            float radius = RINGS[ring] * rng.Between(0.85f, 1.15f);
            Vec2 p = pointAt(rays[size_t(i)], radius);
            Vec2 q = pointAt(rays[size_t((i + 1) % RAYS)], radius);
            // One kink part way along keeps the chord from looking ruled.
            Vec2 side = Normalised(Vec2{q.y - p.y, p.x - q.x});
            Vec2 kink = p + (q - p) * rng.Between(0.35f, 0.65f) +
                        side * ((q - p).Length() * rng.Between(-0.08f, 0.08f));
            crack(p, kink, weight(p) * 0.8f);
            crack(kink, q, weight(q) * 0.8f);
            // The splinters inside the first rings catch the light unevenly.
            if (ring < 2 && rng.Next() < 0.6f) {
                Vec2 pi = pointAt(rays[size_t(i)], ring == 0 ? 0.0f : RINGS[ring - 1]);
                Vec2 qi = pointAt(rays[size_t((i + 1) % RAYS)], ring == 0 ? 0.0f : RINGS[ring - 1]);
                c.Fill(Shape::Polygon({pi, p, kink, q, qi}),
                       Paint::Solid(Color{1, 1, 1, rng.Between(0.04f, 0.14f)}));
            }
        }
    }
    // A faint dark edge beside each crack lets it read over pale backdrops too; a soft halo
    // and a bright core make the glass catch the light.
    Mask edge = c.Coverage(lines, thin * 0.5f).Shifted({1.0f, 1.0f});
    c.FillMask(edge, Paint::Solid(Color{0.05f, 0.0f, 0.15f, 0.16f}));
    c.FillMask(c.Coverage(halos, thin * 3.0f), Paint::Solid(Color{1, 1, 1, 0.08f}));
    c.FillMask(c.Coverage(lines), Paint::Solid(Color{1, 1, 1, 0.5f}));

    // The point of impact: a soft white burst with a glint.
    c.Fill(Shape::Circle(impact, 0.1f),
           Paint::Radial(impact, 0.1f, Color{1, 1, 1, 0.3f}, Color{1, 1, 1, 0.0f}));
    DrawTwinkle(c, impact, 0.05f, Color{1, 1, 1, 0.75f});
    return c.ToBitmap();
}

engine::Bitmap Bubble(int width, int height) {
    assert(width >= 16 && height >= 16 && "Bubble needs at least 16 x 16 pixels");
    Canvas c(width, height);
    const float w = float(width), h = float(height);
    // Room round the bubble for its shadow, and under it for the tail.
    const float margin = std::max(2.0f, std::min(w, h) * 0.05f);
    const float tail = std::clamp(h * 0.16f, 4.0f, std::min(w, h) * 0.3f);
    const engine::Rect box{margin, margin * 0.6f, w - margin * 2.0f,
                           h - margin - tail - margin * 0.6f};
    const float radius = std::min(box.w, box.h) * 0.32f;
    const float bottom = box.y + box.h;
    const float tx = box.x + std::max(radius * 0.9f, box.w * 0.2f);
    const float tw = std::min(box.w * 0.18f, radius * 1.4f);
    // The tail curves out of the bubble's underside and points down and to the left.
    std::vector<Vec2> tailPts =
        CurvePoints({tx, bottom - radius * 0.3f}, {tx + tw * 0.1f, bottom + tail * 0.5f},
                    {tx - tw * 0.55f, bottom + tail * 0.92f}, 6);
    std::vector<Vec2> back =
        CurvePoints({tx - tw * 0.55f, bottom + tail * 0.92f},
                    {tx + tw * 0.7f, bottom + tail * 0.45f}, {tx + tw, bottom - radius * 0.3f}, 6);
    tailPts.insert(tailPts.end(), back.begin() + 1, back.end());
    const float corner = std::max(1.0f, std::min(w, h) * 0.012f);
    Shape bubble =
        Shape::Union({Shape::RoundedRect(box, radius), Shape::Polygon(tailPts).Grown(corner)});

    const float border = std::max(1.5f, std::min(w, h) * 0.02f);
    c.DropShadow(bubble, {0, margin * 0.35f}, margin * 0.6f, Color{0.05f, 0.0f, 0.18f, 0.35f});
    c.Fill(bubble.Grown(border * 0.5f), Paint::Solid(Color::Hex(0xB7A8E8)));
    const Mask cover = c.Coverage(bubble.Grown(-border * 0.5f));
    c.FillMask(cover, Paint::Linear({0, box.y}, {0, bottom + tail}, Color::Hex(0xFFFFFF),
                                    Color::Hex(0xE6E2F6)));
    // A soft sheen along the top and a faint shade along the bottom give it some body.
    c.InnerHighlight(cover, {0, -1}, radius * 0.35f, Color{1, 1, 1, 0.9f});
    c.InnerHighlight(cover, {0, 1}, radius * 0.25f, Color::Hex(0x8C7CC8, 0.25f));
    return c.ToBitmap();
}

} // namespace art
