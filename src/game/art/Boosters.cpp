/*
 * Draws the booster pictures as layered vector shapes on a centred canvas, where the picture is
 * one unit wide, (0, 0) is its middle and y grows downwards. Each function paints back to front:
 * shadow or glow, a slightly grown dark copy where an outline is wanted, the coloured body, then
 * highlights and details. Reordering the fills would bury the later layers. Sizes are fractions of
 * the picture, so the same numbers serve every px.
 */
#include "game/art/Boosters.hpp"

#include "game/art/Canvas.hpp"
#include "game/art/Drawing.hpp"
#include "game/art/Jewels.hpp"

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

Shape HandShape() {
    // Drawn pointing straight up, then tilted: palm, curled fingers, thumb, cuff.
    Shape palm = Shape::RoundedRect({-0.17f, -0.02f, 0.34f, 0.3f}, 0.1f);
    // Reaches down to y = 0.04, past the palm's top at -0.02, so the union shows no seam between
    // them.
    Shape finger = Shape::RoundedRect({-0.14f, -0.42f, 0.1f, 0.46f}, 0.05f);
    Shape curled =
        Shape::Union({Shape::Circle({0.01f, 0.0f}, 0.065f), Shape::Circle({0.09f, 0.02f}, 0.062f),
                      Shape::Circle({0.16f, 0.05f}, 0.055f)});
    Shape thumb = Shape::Line({-0.16f, 0.12f}, {-0.27f, 0.0f}, 0.09f);
    return Shape::Union({palm, finger, curled, thumb});
}

} // namespace

engine::Bitmap Hand(int px) {
    Canvas c = Canvas::Centred(px);
    const Vec2 pivot{0, 0.05f};
    // The angle is in radians, about 26 degrees. The cuff below turns by the same angle about the
    // same pivot, which keeps it at the wrist.
    Shape hand = HandShape().Rotated(-0.45f, pivot);
    Shape cuff = Shape::RoundedRect({-0.15f, 0.26f, 0.3f, 0.12f}, 0.03f).Rotated(-0.45f, pivot);
    // One shadow for the union: two separate ones would darken where hand and cuff meet.
    c.DropShadow(Shape::Union({hand, cuff}), {0.03f, 0.04f}, 0.05f, Color{0.05f, 0, 0.15f, 0.5f});
    c.Fill(hand.Grown(0.02f), Paint::Solid(Color::Hex(0x2A1E5C)));
    c.Fill(hand, Paint::Linear({-0.3f, -0.4f}, {0.3f, 0.4f}, Color::White(), Color::Hex(0xD9DCEF)));
    c.InnerHighlight(hand, LIGHT, 0.03f, Color{1, 1, 1, 0.7f});
    c.Fill(cuff.Grown(0.02f), Paint::Solid(Color::Hex(0x2A1E5C)));
    c.Fill(cuff, Paint::Linear({0, 0.25f}, {0, 0.4f}, Color::Hex(0xFFD66B), Color::Hex(0xE09A2A)));
    return c.ToBitmap();
}

engine::Bitmap Arrow(int px) {
    Canvas c = Canvas::Centred(px);
    // The shaft ends at y = -0.02 and the head, grown by 0.04, starts at about -0.10, so they
    // overlap. The growth also rounds the head's corners and brings the tip to about 0.40, where
    // the gradient ends.
    Shape arrow = Shape::Union(
        {Shape::RoundedRect({-0.11f, -0.42f, 0.22f, 0.4f}, 0.05f),
         Shape::Polygon({{-0.3f, -0.06f}, {0.3f, -0.06f}, {0.0f, 0.36f}}).Grown(0.04f)});
    c.Glow(arrow, 0.08f, Color::Hex(0xFFE27A, 0.6f));
    c.Fill(arrow.Grown(0.025f), Paint::Solid(Color::Hex(0x6B3A00)));
    c.Fill(arrow,
           Paint::Linear({0, -0.42f}, {0, 0.4f}, Color::Hex(0xFFF1A8), Color::Hex(0xF2A81D)));
    c.InnerHighlight(arrow, LIGHT, 0.04f, Color{1, 1, 1, 0.6f});
    return c.ToBitmap();
}

engine::Bitmap OfferLogo(OfferKind kind, int px) {
    Canvas c = Canvas::Centred(px);
    Shape badge = Shape::Circle({0, 0}, 0.4f);
    c.Glow(badge, 0.08f, Color::Hex(0xFFE9A8, 0.55f));
    c.Fill(badge,
           Paint::Radial({-0.12f, -0.15f}, 0.55f, Color::Hex(0x7A66E8), Color::Hex(0x2A1E6E)));
    c.Fill(badge.Outlined(0.025f), Paint::Solid(Color::Hex(0xFFE9A8, 0.9f)));
    const int inner = int(float(px) * 0.62f);
    // Centres the inner picture: for px = 200, inner is 124 and at is 38, leaving 38 pixels on
    // each side.
    const int at = (px - inner) / 2;
    if (kind == OfferKind::MultiColour) {
        c.Draw(MultiColourJewel(inner), at, at);
    } else if (kind == OfferKind::Row) {
        c.Draw(Jewel(1, inner), at, at);
        // Same size and offset as the jewel, so the mark lies exactly over it.
        c.Draw(PowerMark(2, inner), at, at);
    } else {
        // A stopwatch with a "+" beside it: more time.
        Shape face = Shape::Circle({-0.03f, 0.04f}, 0.21f);
        Shape crown = Shape::RoundedRect({-0.07f, -0.26f, 0.08f, 0.07f}, 0.02f);
        Shape hands = Shape::Union({Shape::Line({-0.03f, 0.04f}, {-0.03f, -0.09f}, 0.045f),
                                    Shape::Line({-0.03f, 0.04f}, {0.07f, 0.09f}, 0.045f)});
        // The crown ends at y = -0.19 and the face begins at -0.17. Growing both by 0.025 closes
        // that gap, so the dark outline joins them into one watch.
        c.Fill(Shape::Union({face, crown}).Grown(0.025f), Paint::Solid(Color::Hex(0x1A1040)));
        c.Fill(Shape::Union({face, crown}),
               Paint::Linear({0, -0.25f}, {0, 0.25f}, Color::White(), Color::Hex(0xCFD4F0)));
        c.Fill(hands, Paint::Solid(Color::Hex(0x2A1E5C)));
        // The bars cross at their midpoints, (0.2, -0.12), which makes the plus symmetrical.
        Shape plus = Shape::Union({Shape::Line({0.2f, -0.2f}, {0.2f, -0.04f}, 0.06f),
                                   Shape::Line({0.12f, -0.12f}, {0.28f, -0.12f}, 0.06f)});
        c.Fill(plus.Grown(0.02f), Paint::Solid(Color::Hex(0x0E4A1E)));
        c.Fill(plus, Paint::Solid(Color::Hex(0x7CF28F)));
    }
    // Drawn last and for every kind, so it sits on top of the badge and its contents.
    DrawTwinkle(c, {0.26f, -0.27f}, 0.09f, Color::White());
    return c.ToBitmap();
}

engine::Bitmap VideoBadge(int px) {
    Canvas c = Canvas::Centred(px);
    Shape disc = Shape::Circle({0, 0}, 0.44f);
    c.DropShadow(disc, {0, 0.03f}, 0.04f, Color{0, 0, 0, 0.4f});
    c.Fill(disc,
           Paint::Linear({0, -0.44f}, {0, 0.44f}, Color::Hex(0xFF8A5B), Color::Hex(0xD9363E)));
    c.Fill(disc.Outlined(0.05f), Paint::Solid(Color::White()));
    // The corners' average x is (-0.12 + 0.22 - 0.12) / 3, about -0.01, so the triangle looks
    // centred although its tip reaches further right than its base does left.
    Shape play = Shape::Polygon({{-0.12f, -0.2f}, {0.22f, 0.0f}, {-0.12f, 0.2f}}).Grown(0.02f);
    c.Fill(play, Paint::Solid(Color::White()));
    return c.ToBitmap();
}

} // namespace art
