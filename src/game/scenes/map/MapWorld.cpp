#include "engine/Animation.hpp"
#include "engine/Renderer.hpp"
#include "game/art/SpriteBank.hpp"
#include "game/map/DataLoader.hpp"
#include "game/map/MapCulling.hpp"
#include "game/scenes/map/MapParts.hpp"

#include <cmath>

namespace scenes::map {

using engine::GameObject;

namespace {

engine::SpriteRenderer* AddSprite(GameObject* obj, const engine::Sprite& s, int order) {
    auto* r = obj->AddComponent<engine::SpriteRenderer>();
    r->sprite = s;
    r->sortingOrder = order;
    return r;
}

} // namespace

void BuildMapWorld(game::MapCulling* culling) {
    const art::SpriteBank& bank = art::SpriteBank::Get();
    auto* backdrops = GameObject::Create("Backdrops");
    const float h = art::SpriteBank::MAP_BACKDROP_HEIGHT;
    for (size_t i = 0; i < bank.mapBackdrops.size(); ++i) {
        auto* piece = GameObject::Create("Backdrop", backdrops);
        float top = art::SpriteBank::MAP_TOP - h * float(i);
        piece->transform().localPosition = {0, top - h / 2, 0};
        // A sliver taller than its place, so neighbours overlap and no seam shows between.
        piece->transform().localScale = {1, 1.01f, 1};
        AddSprite(piece, bank.mapBackdrops[i], ORDER_BACKDROP);
        culling->Add(piece, top - h, top);
    }
    // One tile per two rows of buttons: the road along both and the bends between them.
    auto* path = GameObject::Create("Path");
    const int rows = (game::DataLoader::LEVELS + 4) / 5;
    for (int r = 0; r < rows; r += 2) {
        float rowY = game::DataLoader::MapPos(r * 5).y;
        float top = rowY + 0.75f;
        auto* tile = GameObject::Create("PathTile", path);
        // The tile's picture runs a sliver past its period on both sides, the same road in
        // both tiles there, so no seam shows and none needs stretching over.
        tile->transform().localPosition = {0, top - 1.5f, 0};
        size_t kind = r == 0 ? 0 : r + 2 >= rows ? 2 : 1;
        AddSprite(tile, bank.mapPath[kind], ORDER_PATH);
        culling->Add(tile, top - 3.75f, top + 0.75f);
    }
}

GameObject* BuildStarMarker() {
    auto* marker = GameObject::Create("StarPoint");
    marker->transform().localPosition = {-2, 3.5f, -0.2f};
    auto* star = GameObject::Create("Star", marker);
    star->transform().localPosition = {0, 0.619f, 0};
    AddSprite(star, art::SpriteBank::Get().starMarker, ORDER_MARKER);
    auto* anim = star->AddComponent<engine::Animation>();
    // A gentle bob and breath above the chosen level, for as long as it stands there and the
    // player is looking for it: left alone, the map goes still.
    auto breath = engine::AnimationClip::FromSampler(
        1.2f,
        [](GameObject& g, float t) {
            float u = t / 1.2f * 2 * 3.14159265f;
            g.transform().localPosition = {0, 0.619f + 0.08f * std::sin(u), 0};
            float s = 1 + 0.05f * std::cos(u);
            g.transform().localScale = {s, s, 1};
        },
        engine::WrapMode::Loop);
    breath->rest = engine::Rest::WhenIdle;
    anim->AddClip(breath, "StarPoint");
    return marker;
}

} // namespace scenes::map
