/*
 * Draws a level button from its record and decides at release whether a press was a tap. The two
 * mouse handlers share flags with CameraMovement: setstate is true while a button is held, and
 * movement, cleared at the press, blocks the tap if it is set by the time of release. A tap saves
 * the button's position, puts the star marker there and hands the record to the popup.
 */
#include "game/progress/Map.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Physics2D.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "game/audio/SoundController.hpp"
#include "game/progress/CameraMovement.hpp"
#include "game/progress/DataLoader.hpp"
#include "game/progress/PrefKeys.hpp"

#include <cstdio>

namespace game {

namespace {

// Gives null when the child or its sprite renderer is missing, so callers test the result before
// drawing.
engine::SpriteRenderer* RendererOf(engine::GameObject& button, int child) {
    engine::GameObject* c = button.Child(child);
    return c ? c->GetComponent<engine::SpriteRenderer>() : nullptr;
}

} // namespace

void Map::SetMapInfo() {
    DataLoader* data = DataLoader::Data;
    if (!map || !data) return;
    const auto& sprites = data->MapSprite;
    engine::GameObject& button = gameObject();
    engine::SpriteRenderer* face = RendererOf(button, 0);
    engine::GameObject* label = button.Child(1);
    auto* collider = GetComponent<engine::BoxCollider2D>();
    if (map->Locked) {
        if (face) face->sprite = sprites[0];
        for (int i = 2; i <= 4; ++i)
            if (auto* slot = RendererOf(button, i)) slot->sprite = {};
        if (collider) collider->SetEnabled(false);
        if (label) label->SetActive(false);
        return;
    }
    // Turns back on what the locked branch switched off, so calling this again after an unlock
    // gives a complete open button.
    if (collider) collider->SetEnabled(true);
    if (label) label->SetActive(true);
    if (face) face->sprite = sprites[map->Stars >= 1 ? 2 : 1];
    // With Stars at 2, the first two slots get the earned star and the third the empty one.
    for (int i = 0; i < 3; ++i)
        if (auto* slot = RendererOf(button, i + 2)) slot->sprite = sprites[i < map->Stars ? 3 : 4];
}

void Map::OnMouseDown() {
    CameraMovement::setstate = true;
    CameraMovement::movement = false;
    if (DataLoader::enableclick)
        if (engine::GameObject* face = gameObject().Child(0))
            face->transform().localScale = {0.8f, 0.75f, 1};
}

void Map::OnMouseUp() {
    CameraMovement::setstate = false;
    if (DataLoader::enableclick && !CameraMovement::movement) {
        if (SoundController::Sound) SoundController::Sound->Click();
        if (engine::GameObject* face = gameObject().Child(0))
            face->transform().localScale = {0.8f, 0.8f, 1};
        engine::Vec3 pos = transform().position();
        // Half a unit above the button: one at world height 3 saves 3.5, which is also
        // LASTPOS_DEFAULT.
        float y = pos.y + 0.5f;
        engine::PlayerPrefs::SetFloat(keys::LASTPOS, y);
        engine::PlayerPrefs::SetFloat(keys::LASTPOSX, transform().localPosition.x);
        char line[48];
        std::snprintf(line, sizeof line, "savedy %g", double(y));
        engine::Log(line);
        if (CameraMovement* cam = CameraMovement::mcamera) {
            if (cam->StarPoint)
                cam->StarPoint->transform().localPosition = pos + engine::Vec3{0, 0.5f, -0.2f};
            cam->PopUpShow(map);
        }
    }
    CameraMovement::movement = false;
}

} // namespace game
