#include "game/art/Backgrounds.hpp"

#include "game/art/Canvas.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace art {

using engine::Color;
using engine::Vec2;

namespace {

struct Mood {
    uint32_t top, middle, bottom;
    // Soft light behind the board and the tint of the bokeh dots.
    uint32_t light, bokeh;
};

constexpr Mood MOODS[BACKGROUNDS] = {
    {0x140E3A, 0x36226E, 0x6A3A8C, 0x8E6CFF, 0xD8C8FF}, // twilight violet
    {0x061A36, 0x0C4460, 0x17807E, 0x4FD6D0, 0xC8FFF6}, // deep lagoon
    {0x2A1036, 0x7A3260, 0xD77A62, 0xFFB27A, 0xFFE2C8}, // dusk rose
    {0x081C24, 0x144A46, 0x3C8A62, 0x9CF0B4, 0xE0FFE8}, // northern mint
};

// Small deterministic generator so every run draws the same dots.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

} // namespace

engine::Bitmap Background(int index, int width, int height) {
    assert(index >= 0 && index < BACKGROUNDS && "Background index must be 0..3");
    assert(width > 0 && height > 0 && "Background needs a positive size");
    const Mood& mood = MOODS[index];

    // Everything here is smooth, so draw it small and stretch it with a dither: quick, and no
    // banding in the long gradients.
    const int shrink = std::max(1, (std::max(width, height) + 359) / 360);
    const int w = std::max(1, width / shrink);
    const int h = std::max(1, height / shrink);
    Canvas c(w, h);
    // Units: the width is 1, the height is aspect.
    c.SetView({0, 0}, float(w));
    const float aspect = float(h) / float(w);
    const Shape all = Shape::RoundedRect({-0.1f, -0.1f, 1.2f, aspect + 0.2f}, 0);

    c.Fill(all, Paint::Linear({0, 0}, {0, aspect},
                              {{0, Color::Hex(mood.top)},
                               {0.55f, Color::Hex(mood.middle)},
                               {1, Color::Hex(mood.bottom)}}));
    // A wide soft light a little above the middle, where the board sits.
    c.Fill(all, Paint::Radial({0.5f, aspect * 0.42f}, 0.95f,
                              {{0, Color::Hex(mood.light, 0.3f)},
                               {0.5f, Color::Hex(mood.light, 0.1f)},
                               {1, Color::Hex(mood.light, 0.0f)}}));

    // Bokeh: soft round dots, larger ones fainter.
    Lcg rng{0x9E3779B9u * uint32_t(index + 1)};
    for (int i = 0; i < 22; ++i) {
        float x = rng.Next();
        float y = rng.Next() * aspect;
        float r = 0.015f + 0.06f * rng.Next() * rng.Next();
        float a = 0.05f + 0.1f * rng.Next() * (0.06f / (r + 0.03f));
        Vec2 p{x, y};
        c.Fill(Shape::Circle(p, r), Paint::Radial(p, r,
                                                  {{0, Color::Hex(mood.bokeh, a)},
                                                   {0.75f, Color::Hex(mood.bokeh, a * 0.8f)},
                                                   {1, Color::Hex(mood.bokeh, 0.0f)}}));
    }
    // Gentle vignette keeps the eye on the middle.
    c.Fill(all, Paint::Radial({0.5f, aspect * 0.45f}, std::max(1.0f, aspect) * 0.85f,
                              {{0, Color{0, 0, 0, 0}},
                               {0.6f, Color{0, 0, 0, 0}},
                               {1, Color::Hex(0x000008, 0.35f)}}));
    return c.ToBitmapStretched(width, height);
}

} // namespace art
