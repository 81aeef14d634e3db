#include "game/screen/CameraFit.hpp"

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "game/progress/PLayerInfo.hpp"

#include <algorithm>

namespace game {

void CameraFit::Fit() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    const int screenW = engine::Screen::width, screenH = engine::Screen::height;
    if (screenW <= 0 || screenH <= 0) return;
    // A resized window may cross the tall-screen line either way.
    if (fittedWidth_ && (screenW != fittedWidth_ || screenH != fittedHeight_))
        cam->SetAspect(PLayerInfo::IsTallScreen(screenW, screenH) ? PLayerInfo::TALL_ASPECT : 0);
    fittedWidth_ = screenW;
    fittedHeight_ = screenH;

    float H = float(screenH);
    float top = 0, bottom = H;
    if (engine::Canvas* c = bars.get()) {
        float k = c->ScaleFactor();
        top = std::clamp(topInset * k, 0.0f, H);
        bottom = std::clamp(H - bottomInset * k, top, H);
    }
    float band = bottom - top - 2 * marginPx;
    // Bars that leave no room (a window squeezed flat) give way: the region uses the screen.
    if (band < H * 0.25f) {
        top = 0;
        bottom = H;
        band = H;
    }
    // The region's height must fit the band, its width the screen's width; one scale for both.
    float pixelsPerUnit = std::min(band / region.y, float(screenW) / region.x);
    cam->orthographicSize = cam->OrthographicSizeFor(pixelsPerUnit);
    float bandCentre = (top + bottom) / 2;
    float camY = offset.y + (bandCentre - H / 2) / pixelsPerUnit;
    transform().localPosition = {offset.x, camY, transform().localPosition.z};
    if (engine::GameObject* c = cover.get()) {
        auto* sr = c->GetComponent<engine::SpriteRenderer>();
        if (!sr || !sr->sprite) return;
        engine::Vec2 size = sr->sprite.Size();
        engine::Vec2 half = cam->ViewHalfSize();
        float s = std::max(2 * half.x / size.x, 2 * half.y / size.y);
        c->transform().localScale = {s, s, 1};
        engine::Vec3 p = transform().position();
        c->transform().localPosition = {p.x, p.y, 50};
    }
}

} // namespace game
