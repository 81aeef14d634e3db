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
    // width * height * 4 bytes: r, g, b, a. Mutable only so that ReleasePixels can drop them
    // from a picture that is otherwise shared read-only.
    mutable std::vector<uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}

    uint8_t* At(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
    bool Empty() const { return width <= 0 || height <= 0; }

    // Frees the pixels once a texture that can never be lost holds them; the size stays, so
    // sprites keep their measures. Only the texture's owner may call this.
    void ReleasePixels() const { std::vector<uint8_t>().swap(pixels); }
    bool PixelsReleased() const { return !Empty() && pixels.empty(); }
};

} // namespace engine
