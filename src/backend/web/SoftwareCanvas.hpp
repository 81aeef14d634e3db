#pragma once
// The page's canvas drawn by SDL's software renderer, for a browser whose WebGL rasterises on
// the CPU (SwiftShader, llvmpipe): there a WebGL canvas costs a whole frame of CPU rasterising
// and compositing every time anything moves. The software renderer draws into a frame kept in
// the module's memory, the frame recorder redraws only what changed in it, and only the
// changed rectangles are put on a 2D canvas, which keeps the rest.
//
// It is a render device in front of the SdlRenderDevice that draws with that renderer: it
// notes the rectangles each frame begins (the whole frame, or the recorder's regions) and puts
// them on the canvas when the frame ends.

#include "backend/sdl/SdlRenderDevice.hpp"
#include "engine/Platform.hpp"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace backend::web {

class SoftwareCanvas final : public engine::RenderDevice {
public:
    // The most pixels the canvas holds: rasterising costs per pixel, and a phone's screen at
    // three times its CSS size is three million of them. A desktop window of 1280 x 800 at
    // density 1 draws as sharp as ever.
    static constexpr int PIXEL_BUDGET = 1280 * 800;

    // From now on the canvas (sized by SDL) is backed at the screen's density, lowered where
    // that would pass PIXEL_BUDGET, never below 1; the game lays out at that density too. Call
    // before the window is made.
    static void LimitDensity();
    // A frame of width x height pixels (at least 1 x 1) and its renderer and device; null
    // (logged) when SDL cannot make them.
    static std::unique_ptr<SoftwareCanvas> Create(int width, int height, std::string fontDir);
    ~SoftwareCanvas() override;
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // Follows the canvas's pixel size. The frame's pixels are lost: the next frame must be
    // drawn whole (the recorder is invalidated by whoever resizes).
    void Resize(int width, int height);
    SDL_Renderer* Renderer() const { return renderer_; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }

    void BeginFrame(engine::Color clear) override;
    void DrawGeometry(const engine::Sprite* sprite, std::span<const engine::Vertex> vertices,
                      std::span<const int> indices) override;
    void DrawText(std::string_view text, const engine::Rect& box,
                  const engine::TextStyle& style) override;
    engine::Vec2 MeasureText(std::string_view text, const engine::TextStyle& style) override;
    void SetClip(std::optional<engine::Rect> box) override;
    // Puts the rectangles drawn since BeginFrame on the canvas.
    void EndFrame() override;
    bool BeginLayer(engine::Color clear) override;
    void EndLayer() override;
    void DrawLayer() override;
    bool KeepsFrame() const override { return true; }
    void BeginRegion(engine::Color clear, const engine::Rect& region) override;
    std::optional<engine::Rect> PixelsTouched(const engine::Sprite* sprite,
                                              std::span<const engine::Vertex> vertices,
                                              std::span<const int> indices) override;

private:
    SoftwareCanvas() = default;
    // Points the surface at pixels_ of the given size.
    void SetSize(int width, int height);

    // r, g, b, a bytes, as the canvas's ImageData holds them.
    std::vector<uint32_t> pixels_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    // x, y, w, h of each rectangle drawn this frame.
    std::vector<int> drawn_;
};

} // namespace backend::web
