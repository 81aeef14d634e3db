/*
 * Stacks a picture in memory, a software renderer drawing into it and a render device on top. If
 * SDL fails at either of the first two, the renderer stays null but the device is still made, so
 * Device() has an object to return.
 */
#include "backend/headless/OffscreenTarget.hpp"

#include "engine/Log.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace backend {

OffscreenTarget::OffscreenTarget(int width, int height, std::string fontDir, Uint32 format)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, format);
    if (surface_ == nullptr) {
        engine::Log(std::string("Offscreen: cannot make a ") + std::to_string(width_) + "x" +
                    std::to_string(height_) + " picture (" + SDL_GetError() + ")");
    } else {
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_ == nullptr) {
            engine::Log(std::string("Offscreen: cannot start the software renderer (") +
                        SDL_GetError() + ")");
        }
    }
    device_ = std::make_unique<SdlRenderDevice>(renderer_, std::move(fontDir), false, format);
}

OffscreenTarget::~OffscreenTarget() {
    // Members are destroyed after this body, which would be too late: the device must go while its
    // renderer still exists.
    device_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

SdlRenderDevice& OffscreenTarget::Device() {
    return *device_;
}

bool OffscreenTarget::SavePng(const std::string& path) {
    return device_->SavePng(path);
}

bool OffscreenTarget::ReadPixel(int x, int y, uint8_t rgba[4]) const {
    // A renderer is made only from a surface, so this check covers both.
    if (renderer_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    // Drawing is queued inside SDL; what has been drawn so far must reach the pixels first.
    SDL_RenderFlush(renderer_);
    // Rows are pitch bytes apart, which may be more than width times 4.
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + size_t(x) * 4, 4);
    SDL_GetRGBA(pixel, surface_->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
    return true;
}

} // namespace backend
