#include "game/art/HouseAds.hpp"

#include "game/art/Canvas.hpp"
#include "game/art/Characters.hpp"
#include "game/art/Drawing.hpp"
#include "game/art/Jewels.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

struct Theme {
    uint32_t top, bottom, accent;
};

constexpr Theme THEMES[HOUSE_AD_THEMES] = {
    {0x3B2A8F, 0x1A1248, 0xFFE27A}, // classic
    {0x8F2A4A, 0x2A0E1E, 0xFF9A5B}, // bosses
    {0x1E6B8F, 0x0E2A48, 0x9AF2FF}, // map
    {0x6B2A8F, 0x240E48, 0xF2A8FF}, // boosters
    {0x2A8F5B, 0x0E4828, 0xB8FF9A}, // friends
};

const Theme& ThemeOf(int theme) {
    return THEMES[std::clamp(theme, 0, HOUSE_AD_THEMES - 1)];
}

void Backdrop(Canvas& c, const Theme& t, float w, float h, float radius) {
    Shape card = Shape::RoundedRect({0.5f, 0.5f, w - 1, h - 1}, radius);
    c.Fill(card, Paint::Linear({0, 0}, {0, h}, Color::Hex(t.top), Color::Hex(t.bottom)));
    c.ClipTo(card);
    // Soft light rays from the top.
    for (int i = 0; i < 5; ++i) {
        float x = w * (0.1f + 0.2f * float(i));
        c.Fill(
            Shape::Polygon(
                {{x - w * 0.04f, 0}, {x + w * 0.04f, 0}, {x + w * 0.12f, h}, {x - w * 0.02f, h}}),
            Paint::Linear({0, 0}, {0, h}, Color{1, 1, 1, 0.09f}, Color{1, 1, 1, 0.0f}));
    }
    c.ClearClip();
    c.Fill(card.Outlined(std::max(1.5f, h * 0.012f)), Paint::Solid(Color::Hex(t.accent, 0.7f)));
}

} // namespace

engine::Bitmap HouseAdPicture(int theme, int w, int h, int bandRows) {
    const Theme& t = ThemeOf(theme);
    const float fw = float(w), fh = float(h);
    const int jewelPx = int(fh * 0.34f);
    // The pictures pasted on the card, drawn once before the bands, in the order they go on.
    struct Pasted {
        engine::Bitmap picture;
        Vec2 centre;
    };
    std::vector<Pasted> pasted;
    std::vector<Vec2> path;
    const int kind = std::clamp(theme, 0, HOUSE_AD_THEMES - 1);
    switch (kind) {
    case 0: // a row of every colour, without end
        for (int i = 0; i < 5; ++i)
            pasted.push_back({Jewel(i, jewelPx),
                              {fw * (0.14f + 0.18f * float(i)),
                               fh * (0.55f + 0.06f * std::sin(float(i) * 1.7f))}});
        break;
    case 1: // a boss looming over a jewel
        pasted.push_back({Boss(2, int(fh * 0.7f)), {fw * 0.62f, fh * 0.48f}});
        pasted.push_back({Jewel(4, jewelPx), {fw * 0.22f, fh * 0.66f}});
        break;
    case 2: // a winding path of level stops up to the star
        for (int i = 0; i <= 6; ++i)
            path.push_back({fw * (0.1f + 0.13f * float(i)),
                            fh * (0.75f - 0.08f * float(i)) + fh * 0.08f * std::sin(float(i))});
        pasted.push_back({StarJewel(jewelPx), path.back()});
        break;
    case 3: // the two boosters
        pasted.push_back({MultiColourJewel(int(fh * 0.48f)), {fw * 0.34f, fh * 0.52f}});
        pasted.push_back({Jewel(1, jewelPx), {fw * 0.68f, fh * 0.55f}});
        pasted.push_back({PowerMark(2, jewelPx), {fw * 0.68f, fh * 0.55f}});
        break;
    default: // two jewels side by side, sharing the sparkle
        pasted.push_back({Jewel(2, int(fh * 0.42f)), {fw * 0.38f, fh * 0.55f}});
        pasted.push_back({Jewel(5, int(fh * 0.42f)), {fw * 0.62f, fh * 0.55f}});
        break;
    }

    // Drawn a band of rows at a time: the card is the largest picture drawn while a level is
    // played, and a whole-card canvas (float colours, plus its clip) would hold several times
    // the finished bitmap. Every step here touches only the pixels under it, so the bands
    // join without a seam.
    engine::Bitmap out(w, h);
    bandRows = std::max(1, bandRows);
    for (int top = 0; top < h; top += bandRows) {
        const int rows = std::min(bandRows, h - top);
        Canvas c(w, rows);
        c.SetView({0, -float(top)}, 1);
        Backdrop(c, t, fw, fh, fh * 0.08f);
        if (!path.empty()) {
            c.Fill(Shape::Polyline(path, fh * 0.035f), Paint::Solid(Color::Hex(t.accent, 0.55f)));
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                c.Fill(Shape::Circle(path[i], fh * 0.05f), Paint::Solid(Color::Hex(0xFFFFFF)));
                c.Fill(Shape::Circle(path[i], fh * 0.03f), Paint::Solid(Color::Hex(t.bottom)));
            }
        }
        for (const Pasted& p : pasted)
            c.Draw(p.picture, int(p.centre.x - float(p.picture.width) / 2),
                   int(p.centre.y - float(p.picture.height) / 2) - top);
        c.SetView({0, -float(top)}, std::min(fw, fh));
        DrawTwinkle(c, {fw / std::min(fw, fh) * 0.9f, 0.14f}, 0.08f, Color::White());
        DrawTwinkle(c, {0.12f, 0.18f}, 0.05f, Color::White());
        const engine::Bitmap band = c.ToBitmap();
        std::copy(band.pixels.begin(), band.pixels.end(),
                  out.pixels.begin() + std::ptrdiff_t(size_t(top) * size_t(w) * 4));
    }
    return out;
}

engine::Bitmap HouseAdIcon(int theme, int px) {
    Canvas c(px, px);
    const Theme& t = ThemeOf(theme);
    const float f = float(px);
    Backdrop(c, t, f, f, f * 0.22f);
    const int inner = int(f * 0.7f);
    const int at = (px - inner) / 2;
    int colour = std::clamp(theme, 0, HOUSE_AD_THEMES - 1);
    c.Draw(colour == 3 ? MultiColourJewel(inner) : Jewel(colour, inner), at, at);
    return c.ToBitmap();
}

engine::Bitmap AdChoicesMark(int px) {
    Canvas c = Canvas::Centred(px);
    Shape disc = Shape::Circle({0, 0}, 0.46f);
    c.Fill(disc, Paint::Solid(Color::Hex(0x2F8FD9)));
    Shape glyph = Shape::Union({Shape::Circle({0, -0.22f}, 0.08f),
                                Shape::RoundedRect({-0.07f, -0.08f, 0.14f, 0.36f}, 0.05f)});
    c.Fill(glyph, Paint::Solid(Color::White()));
    return c.ToBitmap();
}

engine::Bitmap HouseAdStrip(int w, int h) {
    Canvas c(w, h);
    const float fw = float(w), fh = float(h);
    Shape strip = Shape::RoundedRect({0, 0, fw, fh}, 0);
    c.Fill(strip, Paint::Linear({0, 0}, {fw, 0},
                                {{0, Color::Hex(0x2A1E6E)},
                                 {0.5f, Color::Hex(0x4A3A9E)},
                                 {1, Color::Hex(0x2A1E6E)}}));
    c.Fill(Shape::RoundedRect({0, 0, fw, fh * 0.06f}, 0), Paint::Solid(Color::Hex(0xFFE27A, 0.8f)));
    return c.ToBitmap();
}

} // namespace art
