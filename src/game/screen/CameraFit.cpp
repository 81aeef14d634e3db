#include "game/screen/CameraFit.hpp"

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"

#include <algorithm>

namespace game {

void CameraFit::Fit() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    float aspect = cam->aspect();
    cam->orthographicSize = std::max(region.y / 2, region.x / std::max(aspect, 0.01f) / 2);
    transform().localPosition = {offset.x, offset.y, transform().localPosition.z};
    if (engine::GameObject* c = cover.get()) {
        auto* r = c->GetComponent<engine::SpriteRenderer>();
        if (!r || !r->sprite) return;
        engine::Vec2 size = r->sprite.Size();
        float h = cam->orthographicSize * 2, w = h * aspect;
        float s = std::max(w / size.x, h / size.y);
        c->transform().localScale = {s, s, 1};
        engine::Vec3 p = transform().position();
        c->transform().localPosition = {p.x, p.y, 50};
    }
}

} // namespace game
