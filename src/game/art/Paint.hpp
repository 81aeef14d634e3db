#pragma once
// What a shape is filled with: a solid colour or a linear, radial or sweep gradient, evaluated
// per point in the canvas's view units. Also the colour helpers the pictures share.

#include "engine/Math.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace art {

// A gradient colour at position `at` along the gradient (0..1, ascending).
struct ColorStop {
    float at = 0;
    engine::Color colour;
};

class Paint {
public:
    static Paint Solid(engine::Color colour);
    // Colour runs along the line from `from` (0) to `to` (1), constant across it.
    static Paint Linear(engine::Vec2 from, engine::Vec2 to, std::vector<ColorStop> stops);
    static Paint Linear(engine::Vec2 from, engine::Vec2 to, engine::Color a, engine::Color b);
    // Colour runs outward from `centre` (0) to `radius` (1).
    static Paint Radial(engine::Vec2 centre, float radius, std::vector<ColorStop> stops);
    static Paint Radial(engine::Vec2 centre, float radius, engine::Color inner,
                        engine::Color outer);
    // Colour runs once around `centre`, clockwise on screen from angle `start` (radians).
    static Paint Sweep(engine::Vec2 centre, float start, std::vector<ColorStop> stops);

    // Straight-alpha colour at p; gradients clamp beyond their ends.
    engine::Color At(engine::Vec2 p) const;
    // One colour everywhere.
    bool IsSolid() const { return kind == Kind::Solid; }
    // The same colour with r, g, b multiplied by alpha, as compositing wants it.
    engine::Color PremultipliedAt(engine::Vec2 p) const;

private:
    enum class Kind { Solid, Linear, Radial, Sweep };
    // Entries of the premultiplied lookup table a gradient is read from.
    static constexpr int TABLE = 256;

    Paint() = default;
    // Position along the gradient at p, 0..1 between the first and the last stop.
    float Along(engine::Vec2 p) const;
    engine::Color StopsAt(float t) const;
    void BuildTable();

    Kind kind = Kind::Solid;
    engine::Vec2 origin;
    // Linear: (to - from) / |to - from|^2. Radial: x = 1 / radius. Sweep: x = start angle.
    engine::Vec2 axis;
    std::vector<ColorStop> stops;
    // TABLE + 1 premultiplied colours, evenly spaced from the first stop to the last; an
    // entry's index is (position - tableFrom) * tableScale.
    std::vector<engine::Color> table;
    float tableFrom = 0, tableScale = 0;
};

// ---- Colour helpers ----
// Blend from a to b by t (0..1), alpha included.
engine::Color Mix(engine::Color a, engine::Color b, float t);
// Towards white by amount (0..1), keeping alpha.
engine::Color Lighter(engine::Color c, float amount);
// Towards black by amount (0..1), keeping alpha.
engine::Color Darker(engine::Color c, float amount);
// Hue in turns (0..1, wraps), saturation and value 0..1.
engine::Color Hsv(float hue, float saturation, float value, float alpha = 1.0f);

// Inline: compositing asks for a colour at every pixel.
inline float Paint::Along(engine::Vec2 p) const {
    switch (kind) {
    case Kind::Linear: {
        engine::Vec2 w = p - origin;
        return w.x * axis.x + w.y * axis.y;
    }
    case Kind::Radial:
        return (p - origin).Length() * axis.x;
    case Kind::Sweep: {
        engine::Vec2 w = p - origin;
        constexpr float TURN = 2.0f * std::numbers::pi_v<float>;
        float t = std::fmod(std::atan2(w.y, w.x) - axis.x, TURN);
        if (t < 0) t += TURN;
        return t / TURN;
    }
    case Kind::Solid:
        break;
    }
    return 0;
}

inline engine::Color Paint::PremultipliedAt(engine::Vec2 p) const {
    if (kind == Kind::Solid) {
        const engine::Color& c = stops[0].colour;
        return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    }
    // Gradients are linear in premultiplied colour between stops, so reading the table with
    // linear interpolation gives the same colours as working them out.
    const float f = std::clamp((Along(p) - tableFrom) * tableScale, 0.0f, float(TABLE));
    int i = std::min(int(f), TABLE - 1);
    float t = f - float(i);
    const engine::Color& a = table[size_t(i)];
    const engine::Color& b = table[size_t(i) + 1];
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

} // namespace art
