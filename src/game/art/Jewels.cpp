/*
 * Paints the board's jewels and power marks from vector shapes, one square per bitmap. Each
 * picture gets its own canvas centred on the origin, so sizes are fractions of a square and
 * negative y is up. A colour number picks both a cut and a hue, so CutFor and HUES must keep the
 * same order. Cuts give an outline plus the outline indices where facets meet; the curved ones add
 * an exact silhouette, the straight-sided ones a corner rounding. Marks are separate pictures for
 * the caller to lay over a jewel. Layers go on back to front, so the order of fills matters.
 */
#include "game/art/Jewels.hpp"

#include "game/art/Drawing.hpp"
#include "game/board/Board.hpp"

#include <cassert>
#include <cmath>
#include <numbers>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Hues chosen to differ in lightness too, so red/green and blue/purple stay apart for the
// common kinds of colour blindness: dark red, mid green, light yellow, dark purple...
constexpr uint32_t HUES[JEWEL_COLOURS] = {
    0xE8203A, // red
    0x2F86FF, // blue
    0x1DB954, // green
    0xFFD12E, // yellow
    0x8E3FE0, // purple
    0xFF8A1C, // orange
    0x35DDE8, // cyan
};

// Outline indices 0, step, 2 * step... below count; (48, 6) gives 0, 6, ... 42, which is eight
// equal facets with the last one closing back to point 0. The step must be positive or the loop
// never ends.
std::vector<int> EveryNth(int count, int step) {
    std::vector<int> v;
    for (int i = 0; i < count; i += step)
        v.push_back(i);
    return v;
}

GemCut RoundCut() {
    GemCut cut;
    // Eight facets span 45 degrees each. Starting half a facet before the top, at -112.5 degrees,
    // centres the first facet on the top instead of putting an edge there.
    cut.outline = RegularPolygon({0, 0}, 0.43f, 48, -PI / 2 - PI / 8);
    cut.breaks = EveryNth(48, 6);
    cut.table = 0.56f;
    cut.silhouette = Shape::Circle({0, 0}, 0.43f);
    return cut;
}

GemCut SquareCut() {
    const float h = 0.39f, c = 0.065f;
    GemCut cut;
    // Each corner is cut back by c, so the top side runs from x = -0.325 to 0.325. All eight
    // points are breaks, giving four long facets and four narrow corner ones.
    cut.outline = {{-h + c, -h}, {h - c, -h}, {h, -h + c}, {h, h - c},
                   {h - c, h},   {-h + c, h}, {-h, h - c}, {-h, -h + c}};
    cut.breaks = EveryNth(8, 1);
    cut.table = 0.58f;
    cut.rounding = 0.025f;
    return cut;
}

GemCut DiamondCut() {
    // A rhombus with its side corners slightly clipped reads as a cut stone, not a sign.
    GemCut cut;
    cut.outline = {{0, -0.47f}, {0.41f, -0.03f}, {0.41f, 0.03f},
                   {0, 0.47f},  {-0.41f, 0.03f}, {-0.41f, -0.03f}};
    // Points 2 and 5 are left out, so each short clipped side shares a facet with the long side
    // after it: 1 to 3 covers the right clip and the lower right side. The stone keeps four
    // facets.
    cut.breaks = {0, 1, 3, 4};
    cut.table = 0.5f;
    cut.rounding = 0.02f;
    return cut;
}

GemCut TriangleCut() {
    GemCut cut;
    // The centre sits low because a triangle's tip is twice as far from it as its base: the tip
    // lands at 0.07 - 0.52 = -0.45 and the base at 0.07 + 0.26 = 0.33. Centred on 0, the tip would
    // pass the square's edge at -0.5.
    cut.centre = {0, 0.07f};
    cut.outline = RegularPolygon(cut.centre, 0.52f, 3, -PI / 2);
    cut.breaks = EveryNth(3, 1);
    cut.table = 0.46f;
    cut.rounding = 0.05f;
    return cut;
}

GemCut HexagonCut() {
    GemCut cut;
    // A little wider than tall, so it reads apart from the round and square cuts.
    cut.outline = RegularPolygon({0, 0}, 0.46f, 6, 0);
    for (Vec2& p : cut.outline)
        p.y *= 0.88f;
    cut.breaks = EveryNth(6, 1);
    cut.table = 0.56f;
    cut.rounding = 0.02f;
    return cut;
}

GemCut DropCut() {
    // A round body with a point on top; the sides run as tangents from the tip to the body.
    const Vec2 body{0, 0.1f};
    const float r = 0.33f;
    const Vec2 tip{0, -0.46f};
    float dist = (tip - body).Length();
    // Angle at the body's centre between the tip and a tangent point, where radius and side meet
    // at a right angle: acos(0.33 / 0.56) is about 54 degrees. The tip must stay outside the body,
    // or acos has no answer.
    float half = std::acos(r / dist);
    GemCut cut;
    cut.centre = {0, 0.05f};
    cut.outline.push_back(tip);
    const int arc = 18;
    for (int i = 0; i <= arc; ++i) {
        // Runs from the right tangent point, round the bottom, to the left one, leaving out the
        // wedge under the tip: about 252 degrees in 18 steps.
        float a = -PI / 2 + half + (2 * PI - 2 * half) * float(i) / float(arc);
        cut.outline.push_back(body + Vec2{std::cos(a), std::sin(a)} * r);
    }
    // Tied to arc = 18: point 0 is the tip and points 1 to 19 are the arc. The two straight sides
    // are facets of their own (0 to 1 and 19 back to 0), and the arc splits into six of three
    // steps each. Changing arc means redoing these indices.
    cut.breaks = {0, 1, 4, 7, 10, 13, 16, 19};
    cut.table = 0.5f;
    cut.silhouette =
        Shape::Union({Shape::Circle(body, r),
                      Shape::Polygon({tip, cut.outline[1], body, cut.outline[size_t(arc + 1)]})});
    return cut;
}

GemCut CloverCut() {
    const float o = 0.215f, r = 0.215f;
    Shape clover =
        Shape::Union({Shape::Circle({o, 0}, r), Shape::Circle({-o, 0}, r), Shape::Circle({0, o}, r),
                      Shape::Circle({0, -o}, r), Shape::Circle({0, 0}, 0.2f)});
    GemCut cut;
    // The trace starts on the upper left diagonal, in the notch between two lobes. With a break
    // every 45 degrees, the facet edges then alternate between notches and lobe tips.
    cut.outline = TraceOutline(clover, {0, 0}, 64, -PI * 0.75f);
    cut.breaks = EveryNth(64, 8);
    cut.table = 0.5f;
    cut.silhouette = clover;
    return cut;
}

GemCut CutFor(int colour) {
    switch (colour) {
    case 0:
        return RoundCut();
    case 1:
        return SquareCut();
    case 2:
        return DiamondCut();
    case 3:
        return TriangleCut();
    case 4:
        return HexagonCut();
    case 5:
        return DropCut();
    default:
        return CloverCut();
    }
}

// A shape drawn white with a dark outline and a soft shadow reads over every jewel colour.
void Emblem(Canvas& c, const Shape& shape, float outline, Color fill) {
    // The shadow is cast from the grown shape, since one cast from the bare shape would be partly
    // hidden under the outline.
    c.DropShadow(shape.Grown(outline), {0.0f, 0.02f}, 0.05f, Color{0, 0, 0.08f, 0.6f});
    c.Fill(shape.Grown(outline), Paint::Solid(Color::Hex(0x1A1030)));
    c.Fill(shape, Paint::Solid(fill));
}

// A jagged bolt across the square, horizontal, from x = -reach to +reach.
std::vector<Vec2> BoltPoints(float reach) {
    // Only the x values scale with reach; the zigzag's height stays fixed. Both ends lie on y = 0,
    // where the arrow heads attach.
    return {{-reach, 0.0f},         {-reach * 0.45f, -0.07f}, {-reach * 0.1f, 0.05f},
            {reach * 0.2f, -0.06f}, {reach * 0.55f, 0.06f},   {reach, 0.0f}};
}

// Swapping x and y turns the row bolt into the column bolt, so (-0.34, 0) becomes (0, -0.34). It
// works on a copy and leaves pts as it was.
Shape Transposed(const std::vector<Vec2>& pts, float width, bool vertical) {
    std::vector<Vec2> out = pts;
    if (vertical)
        for (Vec2& p : out)
            p = {p.y, p.x};
    return Shape::Polyline(out, width);
}

void LightningMark(Canvas& c, bool vertical) {
    auto flip = [vertical](Vec2 p) { return vertical ? Vec2{p.y, p.x} : p; };
    const float reach = 0.34f;
    Shape bolt = Transposed(BoltPoints(reach), 0.07f, vertical);
    // Arrow heads at both ends say "the whole line".
    auto head = [&](float s) {
        return Shape::Polygon(
                   {flip({s * 0.47f, 0}), flip({s * 0.33f, -0.11f}), flip({s * 0.33f, 0.11f})})
            .Grown(0.015f);
    };
    // Joining bolt and heads first gives one glow and one outline round the whole mark, with no
    // dark line where they meet. The heads start at 0.33, just inside the bolt's end at 0.34, so
    // no gap opens.
    Shape mark = Shape::Union({bolt, head(1), head(-1)});
    c.Glow(mark, 0.12f, Color::Hex(0xFFF6A0, 0.9f));
    Emblem(c, mark, 0.03f, Color::Hex(0xFFFDF0));
    c.Fill(Transposed(BoltPoints(reach), 0.025f, vertical), Paint::Solid(Color::Hex(0xFFE14D)));
}

void BombMark(Canvas& c) {
    // Burst ring: short rays in the corners, outside the jewel.
    for (int i = 0; i < 8; ++i) {
        float a = PI / 8 + float(i) * PI / 4;
        Vec2 d{std::cos(a), std::sin(a)};
        Shape ray = Shape::Line(d * 0.4f, d * 0.47f, 0.035f);
        c.Fill(ray.Grown(0.012f), Paint::Solid(Color::Hex(0x3A1400, 0.8f)));
        c.Fill(ray, Paint::Solid(Color::Hex(0xFFB23A)));
    }
    const Vec2 centre{0.0f, 0.04f};
    const float r = 0.15f;
    Shape body = Shape::Circle(centre, r);
    Shape cap = Shape::RoundedRect({-0.05f, -0.16f, 0.1f, 0.07f}, 0.015f);
    Shape fuse = Shape::Polyline({{0.0f, -0.14f}, {0.05f, -0.21f}, {0.12f, -0.23f}}, 0.03f);
    Shape whole = Shape::Union({body, cap, fuse});
    c.DropShadow(whole, {0, 0.02f}, 0.06f, Color{0, 0, 0, 0.6f});
    c.Fill(whole.Grown(0.028f), Paint::Solid(Color::Hex(0xFFF4DE)));
    // Fuse, body, then cap: the cap goes last to cover the fuse's root at y = -0.14 and the top of
    // the body, which reaches -0.11.
    c.Fill(fuse, Paint::Solid(Color::Hex(0xC89050)));
    c.Fill(body, Paint::Radial(centre + Vec2{-0.05f, -0.06f}, r * 1.4f, Color::Hex(0x5A5A78),
                               Color::Hex(0x12101E)));
    c.Fill(cap,
           Paint::Linear({0, -0.16f}, {0, -0.09f}, Color::Hex(0x6A6A88), Color::Hex(0x2A2838)));
    c.Fill(Shape::Ellipse(centre + Vec2{-0.055f, -0.06f}, {0.04f, 0.025f}),
           Paint::Solid(Color{1, 1, 1, 0.7f}));
    // The lit fuse.
    Vec2 spark{0.13f, -0.235f};
    c.Fill(Shape::Circle(spark, 0.09f),
           Paint::Radial(spark, 0.09f, Color::Hex(0xFFD040, 0.9f), Color::Hex(0xFF6000, 0.0f)));
    std::vector<Vec2> star = StarPoints(spark, 0.07f, 0.025f, 6, 0);
    c.Fill(Shape::Polygon(star), Paint::Solid(Color::Hex(0xFFF8C0)));
}

void TimeMark(Canvas& c) {
    const Vec2 centre{0, 0};
    const float r = 0.19f;
    Shape face = Shape::Circle(centre, r);
    c.Glow(face, 0.1f, Color::Hex(0xB8F4FF, 0.8f));
    // Two bells on top make it a clock at a glance.
    Shape bells = Shape::Union(
        {Shape::Circle({-0.13f, -0.16f}, 0.06f), Shape::Circle({0.13f, -0.16f}, 0.06f)});
    // Bells go on before the face, which hides their inner parts and leaves them peeping out from
    // behind the rim.
    Emblem(c, bells, 0.025f, Color::Hex(0xFFC83A));
    Emblem(c, face, 0.035f, Color::Hex(0xFFFFFF));
    c.Fill(face, Paint::Radial(centre + Vec2{-0.06f, -0.07f}, r * 1.3f, Color::Hex(0xFFFFFF),
                               Color::Hex(0xD6ECF5)));
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * PI / 6;
        Vec2 d{std::cos(a), std::sin(a)};
        // Every third tick, at the quarter hours, starts further in and so is longer: 0.04 against
        // 0.015.
        float in = (i % 3 == 0) ? 0.12f : 0.145f;
        c.Fill(Shape::Line(d * in, d * 0.16f, 0.018f), Paint::Solid(Color::Hex(0x3A3550)));
    }
    c.Fill(Shape::Line(centre, {0, -0.12f}, 0.03f), Paint::Solid(Color::Hex(0x1A1030)));
    c.Fill(Shape::Line(centre, {0.09f, 0.03f}, 0.03f), Paint::Solid(Color::Hex(0xE8203A)));
    c.Fill(Shape::Circle(centre, 0.025f), Paint::Solid(Color::Hex(0x1A1030)));
}

} // namespace

// The colour must be 0..6 on entry: it indexes HUES directly, whereas CutFor would answer any
// other number with a clover.
engine::Bitmap Jewel(int colour, int ppu) {
    assert(colour >= 0 && colour < JEWEL_COLOURS && "Jewel colour must be 0..6");
    Canvas c = Canvas::Centred(ppu);
    DrawGem(c, CutFor(colour), Color::Hex(HUES[colour]));
    return c.ToBitmap();
}

engine::Bitmap MultiColourJewel(int ppu) {
    Canvas c = Canvas::Centred(ppu);
    GemCut cut;
    cut.outline = RegularPolygon({0, 0}, 0.43f, 48, -PI / 2);
    cut.breaks = EveryNth(48, 4);
    cut.table = 0.55f;
    cut.silhouette = Shape::Circle({0, 0}, 0.43f);
    std::vector<Color> facets;
    // One colour per break, twelve in all, so the facets step evenly round the colour wheel;
    // taking the count from breaks keeps the two lists the same length.
    for (size_t i = 0; i < cut.breaks.size(); ++i)
        facets.push_back(Hsv(float(i) / float(cut.breaks.size()), 0.85f, 1.0f));
    std::vector<ColorStop> rainbow;
    // Seven stops for six steps: the last hue, 1.5, is a full turn past the first, 0.5, so the
    // sweep closes without a visible seam. The low saturation keeps the table paler than the
    // facets.
    for (int i = 0; i <= 6; ++i)
        rainbow.push_back({float(i) / 6.0f, Hsv(float(i) / 6.0f + 0.5f, 0.45f, 1.0f)});
    Paint prism = Paint::Sweep({0, 0}, 0, rainbow);
    c.Glow(Shape::Circle({0, 0}, 0.4f), 0.1f, Color{1, 1, 1, 0.7f});
    DrawGem(c, cut, Color::Hex(0xFFFFFF), facets, &prism);
    c.Fill(Shape::Circle({0, 0}, 0.11f),
           Paint::Radial({0, 0}, 0.11f, Color{1, 1, 1, 0.95f}, Color{1, 1, 1, 0.0f}));
    DrawTwinkle(c, {0.2f, 0.19f}, 0.13f, Color::White());
    return c.ToBitmap();
}

engine::Bitmap StarJewel(int ppu) {
    Canvas c = Canvas::Centred(ppu);
    DrawGoldStar(c, {0, 0.02f}, 0.45f, true);
    return c.ToBitmap();
}

// Only the mark is painted, at the same scale as a jewel, so drawing both with the same ppu and
// centre lines them up. TIME has no case of its own and is handled by the default.
engine::Bitmap PowerMark(int power, int ppu) {
    assert(power >= game::BOOM && power <= game::TIME &&
           "PowerMark takes 1 bomb, 2 row, 3 column or 4 time");
    Canvas c = Canvas::Centred(ppu);
    switch (power) {
    case game::BOOM:
        BombMark(c);
        break;
    case game::ROW_LIGHTING:
        LightningMark(c, false);
        break;
    case game::COLLUMN_LIGHTING:
        LightningMark(c, true);
        break;
    default:
        TimeMark(c);
        break;
    }
    return c.ToBitmap();
}

} // namespace art
