/*
 * Builds one level button of the map as a world object: the root has the collider and the Map
 * component, with face, label and three star slots as its children. The face and star pictures and
 * the label's text are left unset here.
 */
#include "engine/Physics2D.hpp"
#include "engine/Renderer.hpp"
#include "game/map/Map.hpp"
#include "game/scenes/MapScene.hpp"
#include "game/scenes/map/MapParts.hpp"

namespace scenes {

using engine::GameObject;
using namespace map;

GameObject* MakeLevelButton() {
    auto* button = GameObject::Create("Level");
    button->AddComponent<engine::BoxCollider2D>()->size = {0.84f, 0.84f};
    button->AddComponent<game::Map>();

    auto* face = GameObject::Create("Face", button);
    // Only the face is scaled, so label, stars and the 0.84 collider keep their own sizes.
    face->transform().localScale = {0.8f, 0.8f, 1};
    face->AddComponent<engine::SpriteRenderer>()->sortingOrder = ORDER_FACE;

    auto* label = GameObject::Create("Label", button);
    label->transform().localPosition = {0, 0.02f, 0};
    auto* text = label->AddComponent<engine::TextMesh>();
    text->characterSize = 0.3f;
    text->outline = 0.035f;
    text->outlineColor = engine::Color::Hex(0x1A0E3A, 0.8f);
    text->sortingOrder = ORDER_LABEL;

    // Left, middle, right; the middle star hangs 0.06 lower, which makes a shallow arc.
    const engine::Vec2 slots[3] = {{-0.26f, -0.36f}, {0, -0.42f}, {0.26f, -0.36f}};
    for (const engine::Vec2& p : slots) {
        auto* slot = GameObject::Create("Star", button);
        slot->transform().localPosition = {p.x, p.y, 0};
        slot->AddComponent<engine::SpriteRenderer>()->sortingOrder = ORDER_STARS;
    }
    return button;
}

} // namespace scenes
