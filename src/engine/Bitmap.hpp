#pragma once
// A picture in memory: what the game's art code draws and the backend bakes into a texture.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// RGBA, 8 bits per channel, straight alpha, rows from top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes: r, g, b, a

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}

    uint8_t* At(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
    bool Empty() const { return width <= 0 || height <= 0; }
};

} // namespace engine
