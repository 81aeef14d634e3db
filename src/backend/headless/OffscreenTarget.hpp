#pragma once
// A picture in memory that the SDL software renderer draws into: screenshots without a window,
// and pixel checks in tests.

#include "backend/sdl/SdlRenderDevice.hpp"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace backend {

class OffscreenTarget {
public:
    // A width x height target of the given pixel format (RGBA unless told: a window's format
    // shows what drawing into a window does). If SDL cannot make it (logged), Device() draws
    // nothing, SavePng and ReadPixel fail.
    OffscreenTarget(int width, int height, std::string fontDir,
                    Uint32 format = SDL_PIXELFORMAT_RGBA32);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Draws into the target; EndFrame leaves the frame there instead of presenting it.
    SdlRenderDevice& Device();
    // Logs and returns false on failure.
    bool SavePng(const std::string& path);
    // The pixel's bytes r, g, b, a (a is 255 in a format without alpha); false outside the
    // target or without one.
    bool ReadPixel(int x, int y, uint8_t rgba[4]) const;

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Declared last: its textures must go before the renderer they belong to.
    std::unique_ptr<SdlRenderDevice> device_;
};

} // namespace backend
