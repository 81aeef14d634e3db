/*
 * Draws the interface's panels, buttons, bars, stars and icons as bitmaps. Each picture is built
 * from back to front, so the order of the fills decides what covers what. Stretchable parts work
 * in pixels from the top-left corner through PixelCanvas, while stars and icons use a centred
 * canvas with (0, 0) in the middle and y down. An icon's outline comes from IconShape and is
 * painted by Glyph, except for the two booster icons, which are made of jewel pictures.
 */
#include "game/art/UiPictures.hpp"

#include "game/art/Drawing.hpp"
#include "game/art/Jewels.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// The minimum also serves Panel: half of a 4 pixel side is 2, the lower bound of its radius clamp.
// The assert vanishes under NDEBUG, so callers must keep to the size themselves.
Canvas PixelCanvas(int w, int h) {
    assert(w >= 4 && h >= 4 && "UI sprites need at least 4 x 4 pixels; check the layout size");
    return Canvas(w, h);
}

// White glyph with a soft shadow under it, readable on any button colour.
void Glyph(Canvas& c, const Shape& s) {
    c.DropShadow(s, {0, 0.035f}, 0.06f, Color{0.05f, 0.0f, 0.15f, 0.45f});
    // A faint dark rim, 0.012 wide, that keeps the pale glyph apart from a light button.
    c.Fill(s.Grown(0.012f), Paint::Solid(Color{0.1f, 0.05f, 0.25f, 0.25f}));
    // The gradient is fixed to the canvas and not to the glyph, so icons of different heights are
    // shaded alike.
    c.Fill(s, Paint::Linear({0, -0.35f}, {0, 0.35f}, Color::White(), Color::Hex(0xE4E6F4)));
}

Shape MusicShape() {
    // Each head turns about its own centre, which tilts it without moving it; the negative angle
    // lifts its right end.
    Shape heads = Shape::Union(
        {Shape::Ellipse({-0.17f, 0.22f}, {0.1f, 0.075f}).Rotated(-0.35f, {-0.17f, 0.22f}),
         Shape::Ellipse({0.2f, 0.16f}, {0.1f, 0.075f}).Rotated(-0.35f, {0.2f, 0.16f})});
    Shape stems = Shape::Union({Shape::Line({-0.08f, 0.2f}, {-0.08f, -0.22f}, 0.05f),
                                Shape::Line({0.29f, 0.14f}, {0.29f, -0.28f}, 0.05f)});
    // The ends line up with the outer sides of the stems: -0.08 - 0.025 = -0.105 and 0.29 + 0.025
    // = 0.315.
    Shape beam =
        Shape::Polygon({{-0.105f, -0.23f}, {0.315f, -0.33f}, {0.315f, -0.2f}, {-0.105f, -0.1f}});
    return Shape::Union({heads, stems, beam});
}

Shape SpeakerShape() {
    return Shape::Polygon({{-0.32f, -0.1f},
                           {-0.17f, -0.1f},
                           {0.0f, -0.27f},
                           {0.0f, 0.27f},
                           {-0.17f, 0.1f},
                           {-0.32f, 0.1f}})
        .Grown(0.03f);
}

// A bar across the glyph with a clear gap cut round it, for the "off" icons.
Shape Struck(const Shape& glyph) {
    // The cut is the bar grown by 0.05 on both sides, 0.175 wide against 0.075, which leaves a
    // 0.05 gap along it. The cut has to come before the union, or it would take the bar away too.
    Shape slash = Shape::Line({-0.3f, -0.32f}, {0.3f, 0.32f}, 0.075f);
    return Shape::Union({glyph.Minus(slash.Grown(0.05f)), slash});
}

Shape RestartShape() {
    const float r = 0.25f;
    // Starts 0.55 radians clockwise past the top and sweeps a full turn less 1 radian, so the gap
    // runs from 0.45 before the top to 0.55 after it.
    const float a0 = -PI / 2 + 0.55f;
    const float a1 = a0 + 2 * PI - 1.0f;
    Shape arc = Shape::Arc({0, 0}, r, a0, a1, 0.09f);
    // Arrow head at the open end, pointing on round the circle.
    Vec2 p{std::cos(a1) * r, std::sin(a1) * r};
    Vec2 normal{std::cos(a1), std::sin(a1)};
    // The derivative of (cos, sin) by the angle: the way the arc is heading where it ends,
    // clockwise on screen because y points down.
    Vec2 along{-std::sin(a1), std::cos(a1)};
    // The base straddles the stroke, 0.28 across against 0.09, and the tip reaches 0.16 into the
    // gap.
    Shape head =
        Shape::Polygon({p + along * 0.16f, p + normal * 0.14f, p - normal * 0.14f}).Grown(0.015f);
    return Shape::Union({arc, head});
}

Shape IconShape(IconKind kind) {
    switch (kind) {
    case IconKind::Pause:
        return Shape::Union({Shape::RoundedRect({-0.22f, -0.28f, 0.15f, 0.56f}, 0.05f),
                             Shape::RoundedRect({0.07f, -0.28f, 0.15f, 0.56f}, 0.05f)});
    case IconKind::Play:
        return Shape::Polygon({{-0.18f, -0.27f}, {0.28f, 0.0f}, {-0.18f, 0.27f}}).Grown(0.05f);
    case IconKind::Music:
        return MusicShape();
    case IconKind::MusicOff:
        return Struck(MusicShape());
    case IconKind::Sound:
        // Angle 0 points right, so sweeps of equal size either side of it open away from the
        // speaker.
        return Shape::Union({SpeakerShape(), Shape::Arc({0.02f, 0}, 0.13f, -0.8f, 0.8f, 0.055f),
                             Shape::Arc({0.02f, 0}, 0.25f, -0.85f, 0.85f, 0.055f)});
    case IconKind::SoundOff:
        // A small cross stands where the waves were, so the speaker moves 0.04 left to make room
        // for it.
        return Shape::Union({SpeakerShape().Moved({-0.04f, 0}),
                             Shape::Line({0.12f, -0.1f}, {0.32f, 0.1f}, 0.065f),
                             Shape::Line({0.12f, 0.1f}, {0.32f, -0.1f}, 0.065f)});
    case IconKind::Home: {
        Shape roof = Shape::Polyline({{-0.34f, 0.0f}, {0.0f, -0.31f}, {0.34f, 0.0f}}, 0.085f);
        Shape body = Shape::RoundedRect({-0.23f, -0.06f, 0.46f, 0.37f}, 0.035f);
        // Reaches y 0.35, below the body's bottom at 0.31, so the door is open at the foot and its
        // lower rounded corners fall outside the wall.
        Shape door = Shape::RoundedRect({-0.065f, 0.1f, 0.13f, 0.25f}, 0.03f);
        Shape chimney = Shape::RoundedRect({0.13f, -0.3f, 0.09f, 0.16f}, 0.02f);
        return Shape::Union({roof, body.Minus(door), chimney});
    }
    case IconKind::Restart:
        return RestartShape();
    case IconKind::Next:
        return Shape::Union(
            {Shape::Line({-0.28f, 0}, {0.1f, 0}, 0.13f),
             Shape::Polygon({{0.02f, -0.25f}, {0.3f, 0.0f}, {0.02f, 0.25f}}).Grown(0.035f)});
    case IconKind::Lock: {
        // With y down, PI to 2 PI is the upper half circle. The legs carry its ends down to y 0,
        // past the body's top at -0.03, so no gap shows.
        Shape hoop = Shape::Union({Shape::Arc({0, -0.1f}, 0.14f, PI, 2 * PI, 0.08f),
                                   Shape::Line({-0.14f, -0.1f}, {-0.14f, 0.0f}, 0.08f),
                                   Shape::Line({0.14f, -0.1f}, {0.14f, 0.0f}, 0.08f)});
        Shape body = Shape::RoundedRect({-0.25f, -0.03f, 0.5f, 0.36f}, 0.07f);
        Shape hole = Shape::Union({Shape::Circle({0, 0.1f}, 0.05f),
                                   Shape::RoundedRect({-0.025f, 0.1f, 0.05f, 0.12f}, 0.02f)});
        return Shape::Union({hoop, body.Minus(hole)});
    }
    case IconKind::Close:
        return Shape::Union({Shape::Line({-0.22f, -0.22f}, {0.22f, 0.22f}, 0.13f),
                             Shape::Line({-0.22f, 0.22f}, {0.22f, -0.22f}, 0.13f)});
    case IconKind::Share: {
        Vec2 a{0.2f, -0.22f}, b{-0.2f, 0.0f}, d{0.2f, 0.22f};
        return Shape::Union({Shape::Circle(a, 0.1f), Shape::Circle(b, 0.1f), Shape::Circle(d, 0.1f),
                             Shape::Line(a, b, 0.055f), Shape::Line(b, d, 0.055f)});
    }
    case IconKind::Clock:
        return Shape::Union({Shape::Ring({0, 0}, 0.28f, 0.08f),
                             Shape::Line({0, 0}, {0, -0.16f}, 0.07f),
                             Shape::Line({0, 0}, {0.13f, 0.0f}, 0.07f)});
    // A plain disc for a kind without a case above. Icon handles the booster kinds before it asks
    // for a shape.
    default:
        return Shape::Circle({0, 0}, 0.3f);
    }
}

} // namespace

engine::Bitmap Panel(int w, int h, int radius) {
    Canvas c = PixelCanvas(w, h);
    const float fw = float(w), fh = float(h);
    // Half the shorter side is the largest radius that fits; a larger request gives fully round
    // ends.
    const float r = std::clamp(float(radius), 2.0f, std::min(fw, fh) * 0.5f);
    // A radius of 40 gives a 5.6 pixel border; below about 14 the minimum of 2 takes over.
    const float border = std::max(2.0f, r * 0.14f);
    // The half pixel inset leaves room for the smooth edge inside the bitmap.
    Shape outer = Shape::RoundedRect({0.5f, 0.5f, fw - 1, fh - 1}, r);
    c.Fill(outer, Paint::Linear({0, 0}, {0, fh},
                                {{0, Color::Hex(0x4A3A9E)},
                                 {0.35f, Color::Hex(0x342779)},
                                 {1, Color::Hex(0x261B5E)}}));
    // Light along the top edge, fading within the corner radius.
    c.Fill(outer.Grown(-border),
           Paint::Linear({0, 0}, {0, r * 1.2f}, Color{1, 1, 1, 0.14f}, Color{1, 1, 1, 0.0f}));
    // Outlined centres its band on the outline, so shrinking by half the border first makes the
    // band run from the outer edge exactly one border inwards.
    c.Fill(outer.Grown(-border * 0.5f).Outlined(border),
           Paint::Linear({0, 0}, {0, fh}, Color::Hex(0xD4CAFF, 0.95f), Color::Hex(0x8470E0, 0.9f)));
    // A hairline inside the rim: with a border of 5.6 it is centred 10.1 pixels in, clear of the
    // rim.
    c.Fill(outer.Grown(-border * 1.8f).Outlined(1.2f), Paint::Solid(Color{1, 1, 1, 0.12f}));
    return c.ToBitmap();
}

engine::Bitmap ButtonFace(int w, int h, uint32_t rgb) {
    Canvas c = PixelCanvas(w, h);
    const float fw = float(w), fh = float(h);
    const Color colour = Color::Hex(rgb);
    const float r = fh * 0.3f;
    // The strip of dark base left showing under the face gives the button its thickness. At h =
    // 100 the lip is 9, so the base is 99 high and the face 90.
    const float lip = std::max(2.0f, fh * 0.09f);
    Shape base = Shape::RoundedRect({0.5f, 0.5f, fw - 1, fh - 1}, r);
    Shape face = Shape::RoundedRect({0.5f, 0.5f, fw - 1, fh - 1 - lip}, r);
    c.Fill(base, Paint::Solid(Darker(colour, 0.45f)));
    c.Fill(face, Paint::Linear(
                     {0, 0}, {0, fh - lip},
                     {{0, Lighter(colour, 0.32f)}, {0.55f, colour}, {1, Darker(colour, 0.12f)}}));
    c.InnerHighlight(face, {0, -1}, fh * 0.08f, Color{1, 1, 1, 0.35f});
    const float gx = r * 0.45f;
    // The gloss ends before its gradient does, at 44.4 against 50 for h = 100, so its lower edge
    // stays faintly visible.
    c.Fill(Shape::RoundedRect({gx, fh * 0.08f, fw - 2 * gx, (fh - lip) * 0.4f}, r * 0.7f),
           Paint::Linear({0, fh * 0.08f}, {0, fh * 0.5f}, Color{1, 1, 1, 0.42f},
                         Color{1, 1, 1, 0.06f}));
    // Follows the base and not the face, so the dark line takes in the lip as well.
    c.Fill(base.Outlined(std::max(1.5f, fh * 0.03f)),
           Paint::Solid(Darker(colour, 0.62f).WithAlpha(0.85f)));
    return c.ToBitmap();
}

engine::Bitmap BarFrame(int w, int h) {
    Canvas c = PixelCanvas(w, h);
    const float fw = float(w), fh = float(h);
    // A radius of half the height makes the ends round; BarFill uses the same outline, so the two
    // match at equal sizes.
    Shape base = Shape::RoundedRect({0.5f, 0.5f, fw - 1, fh - 1}, fh * 0.5f);
    c.Fill(base, Paint::Solid(Color::Hex(0x100828, 0.62f)));
    // The highlight colour is black here, so the call shades the inner edge and the trough looks
    // sunken.
    c.InnerHighlight(base, {0, -1}, fh * 0.25f, Color{0, 0, 0, 0.4f});
    c.Fill(
        base.Grown(-0.75f).Outlined(std::max(1.5f, fh * 0.08f)),
        Paint::Linear({0, 0}, {0, fh}, Color::Hex(0xFFFFFF, 0.25f), Color::Hex(0xFFFFFF, 0.55f)));
    return c.ToBitmap();
}

engine::Bitmap BarFill(int w, int h, uint32_t rgb) {
    Canvas c = PixelCanvas(w, h);
    const float fw = float(w), fh = float(h);
    const Color colour = Color::Hex(rgb);
    Shape base = Shape::RoundedRect({0.5f, 0.5f, fw - 1, fh - 1}, fh * 0.5f);
    c.Fill(base, Paint::Linear(
                     {0, 0}, {0, fh},
                     {{0, Lighter(colour, 0.35f)}, {0.5f, colour}, {1, Darker(colour, 0.25f)}}));
    // At h = 20 the streak lies from y 2.8 to 8.8, inset 6 at both ends, and its radius of 3
    // rounds them fully.
    c.Fill(Shape::RoundedRect({fh * 0.3f, fh * 0.14f, fw - fh * 0.6f, fh * 0.3f}, fh * 0.15f),
           Paint::Solid(Color{1, 1, 1, 0.38f}));
    c.Fill(base.Outlined(1.2f), Paint::Solid(Darker(colour, 0.5f).WithAlpha(0.6f)));
    return c.ToBitmap();
}

engine::Bitmap StarIcon(int px, bool filled) {
    Canvas c = Canvas::Centred(px);
    if (filled) {
        DrawGoldStar(c, {0, 0.02f}, 0.46f, false);
        return c.ToBitmap();
    }
    // Growing rounds the points and takes them from 0.42 to 0.45, near the gold star's 0.46. Both
    // share a centre, so swapping one for the other does not make the star jump.
    Shape star = Shape::Polygon(StarPoints({0, 0.02f}, 0.42f, 0.2f, 5, -PI / 2)).Grown(0.03f);
    c.Fill(star, Paint::Solid(Color::Hex(0x1A1040, 0.55f)));
    c.InnerHighlight(star, {0, -1}, 0.06f, Color{0, 0, 0, 0.35f});
    c.Fill(star.Outlined(0.03f), Paint::Solid(Color{1, 1, 1, 0.35f}));
    return c.ToBitmap();
}

engine::Bitmap Icon(IconKind kind, int px) {
    if (kind == IconKind::BoosterMultiColour) return MultiColourJewel(px);
    // The mark goes on after the jewel, or the jewel would cover it. Both are made at px, the
    // canvas's own size.
    if (kind == IconKind::BoosterRow) {
        Canvas c = Canvas::Centred(px);
        c.Draw(Jewel(1, px), 0, 0);
        c.Draw(PowerMark(2, px), 0, 0);
        return c.ToBitmap();
    }
    Canvas c = Canvas::Centred(px);
    Glyph(c, IconShape(kind));
    return c.ToBitmap();
}

} // namespace art
