#include "backend/web/SoftwareCanvas.hpp"

#include "engine/Log.hpp"

#include <algorithm>
#include <cmath>

extern "C" {
// Defined in SoftwareCanvas.js: puts count rectangles (x, y, w, h each) of the frame on the
// canvas; the whole frame when the canvas lost what it showed.
void gf_canvas_present(const void* pixels, int width, int height, const int* rects, int count);
void gf_canvas_limit_density(int pixels);
}

namespace backend::web {

namespace {

// Bytes r, g, b, a in memory on a little-endian machine such as WebAssembly: the ImageData
// layout, so the canvas takes the frame's rows as they are.
constexpr Uint32 FRAME_FORMAT = SDL_PIXELFORMAT_ABGR8888;
constexpr uint32_t OPAQUE_BLACK = 0xff000000u;

} // namespace

void SoftwareCanvas::LimitDensity() {
    gf_canvas_limit_density(PIXEL_BUDGET);
}

std::unique_ptr<SoftwareCanvas> SoftwareCanvas::Create(int width, int height, std::string fontDir) {
    width = std::max(1, width);
    height = std::max(1, height);
    std::unique_ptr<SoftwareCanvas> canvas(new SoftwareCanvas());
    canvas->pixels_.assign(size_t(width) * size_t(height), OPAQUE_BLACK);
    canvas->surface_ = SDL_CreateRGBSurfaceWithFormatFrom(canvas->pixels_.data(), width, height, 32,
                                                          width * 4, FRAME_FORMAT);
    canvas->renderer_ = canvas->surface_ ? SDL_CreateSoftwareRenderer(canvas->surface_) : nullptr;
    if (canvas->renderer_ == nullptr) {
        engine::Log(std::string("Renderer: no software frame (") + SDL_GetError() + ")");
        return nullptr;
    }
    canvas->device_ = std::make_unique<SdlRenderDevice>(canvas->renderer_, std::move(fontDir), true,
                                                        FRAME_FORMAT);
    return canvas;
}

SoftwareCanvas::~SoftwareCanvas() {
    // The device's textures die with the renderer, which draws into the surface.
    device_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void SoftwareCanvas::SetSize(int width, int height) {
    pixels_.assign(size_t(width) * size_t(height), OPAQUE_BLACK);
    // The renderer holds this surface: it is given new pixels rather than replaced. Its pixels
    // are the caller's (SDL_PREALLOC), so SDL never frees them.
    surface_->pixels = pixels_.data();
    surface_->w = width;
    surface_->h = height;
    surface_->pitch = width * 4;
    SDL_SetClipRect(surface_, nullptr);
}

void SoftwareCanvas::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == surface_->w && height == surface_->h) return;
    SetSize(width, height);
    // The viewport was the old size's.
    SDL_RenderSetViewport(renderer_, nullptr);
}

void SoftwareCanvas::BeginFrame(engine::Color clear) {
    drawn_.assign({0, 0, surface_->w, surface_->h});
    device_->BeginFrame(clear);
}

void SoftwareCanvas::BeginRegion(engine::Color clear, const engine::Rect& region) {
    // The whole pixels SdlRenderDevice::BeginRegion clears and draws, inside the frame.
    const int left = std::max(0, int(std::floor(region.x)));
    const int top = std::max(0, int(std::floor(region.y)));
    const int right = std::min(surface_->w, int(std::ceil(region.x + region.w)));
    const int bottom = std::min(surface_->h, int(std::ceil(region.y + region.h)));
    if (right > left && bottom > top)
        drawn_.insert(drawn_.end(), {left, top, right - left, bottom - top});
    device_->BeginRegion(clear, region);
}

void SoftwareCanvas::EndFrame() {
    device_->EndFrame();
    if (drawn_.empty()) return;
    gf_canvas_present(pixels_.data(), surface_->w, surface_->h, drawn_.data(),
                      int(drawn_.size() / 4));
    drawn_.clear();
}

void SoftwareCanvas::DrawGeometry(const engine::Sprite* sprite,
                                  std::span<const engine::Vertex> vertices,
                                  std::span<const int> indices) {
    device_->DrawGeometry(sprite, vertices, indices);
}

void SoftwareCanvas::DrawText(std::string_view text, const engine::Rect& box,
                              const engine::TextStyle& style) {
    device_->DrawText(text, box, style);
}

engine::Vec2 SoftwareCanvas::MeasureText(std::string_view text, const engine::TextStyle& style) {
    return device_->MeasureText(text, style);
}

void SoftwareCanvas::SetClip(std::optional<engine::Rect> box) {
    device_->SetClip(box);
}

bool SoftwareCanvas::BeginLayer(engine::Color clear) {
    return device_->BeginLayer(clear);
}

void SoftwareCanvas::EndLayer() {
    device_->EndLayer();
}

void SoftwareCanvas::DrawLayer() {
    device_->DrawLayer();
}

std::optional<engine::Rect> SoftwareCanvas::PixelsTouched(const engine::Sprite* sprite,
                                                          std::span<const engine::Vertex> vertices,
                                                          std::span<const int> indices) {
    return device_->PixelsTouched(sprite, vertices, indices);
}

} // namespace backend::web
