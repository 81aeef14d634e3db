/*
 * Plain value types whose operators return new values and leave their operands alone. Nearly
 * everything is constexpr, so constants can be built at compile time. Equality compares the floats
 * member by member with no tolerance.
 */
#pragma once
// Small value types shared by the engine and the game: vectors, colours, rectangles.

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    // Not constexpr, unlike its neighbours, because it relies on std::sqrt.
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vec2 can stand where a Vec3 is expected, landing at z 0. The
    // way back drops z and has to be spelled out with xy().
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
};

// Colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    // A default Color is opaque white, not transparent black.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB with an optional alpha.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        // 0xFF8000 gives r 1, g 128/255 (about 0.502) and b 0. Bits above the low 24 are masked
        // off, so alpha comes only from the second argument.
        return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                float(rgb & 0xFF) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool Contains(Vec2 p) const {
        // All four edges count as inside, so a point on an edge shared by two rectangles is in
        // both.
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
};

constexpr float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
constexpr float Lerp(float a, float b, float t) {
    // t is not clamped: Lerp(10, 20, 1.5) gives 25. Pass t through Clamp01 to stay between a and
    // b.
    return a + (b - a) * t;
}

} // namespace engine
