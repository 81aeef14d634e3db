#include "game/screen/AutoStretchSprite.hpp"

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"

#include <algorithm>

namespace game {

void AutoStretchSprite::Resize(bool keepAspect) {
    engine::Transform& t = transform();
    t.localScale = {1, 1, 1};
    auto* r = GetComponent<engine::SpriteRenderer>();
    engine::Camera* cam = engine::Camera::main;
    if (!r || !r->sprite || !cam || engine::Screen::height <= 0) return;
    engine::Vec2 size = r->sprite.Size();
    float w = size.x, h = size.y;
    if (w <= 0 || h <= 0) return;
    // What the screen shows: with a fixed camera aspect that is more than the aspect's box.
    engine::Vec2 half = cam->ViewHalfSize();
    float worldHeight = 2 * half.y, worldWidth = 2 * half.x;
    float fx = worldWidth / w, fy = worldHeight / h;
    // Keeping the aspect means one factor for both axes: the larger, so the view is covered.
    float k = std::max(fx, fy);
    t.localScale = keepAspect ? engine::Vec3{k, k, 1} : engine::Vec3{fx, fy, 1};
}

} // namespace game
