#pragma once
// What a shape is filled with: a solid colour or a linear, radial or sweep gradient, evaluated
// per point in the canvas's view units. Also the colour helpers the pictures share.

#include "engine/Math.hpp"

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

private:
    enum class Kind { Solid, Linear, Radial, Sweep };

    Paint() = default;
    engine::Color StopsAt(float t) const;

    Kind kind = Kind::Solid;
    engine::Vec2 origin;
    // Linear: (to - from) / |to - from|^2. Radial: x = 1 / radius. Sweep: x = start angle.
    engine::Vec2 axis;
    std::vector<ColorStop> stops;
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

} // namespace art
