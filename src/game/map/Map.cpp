/*
 * Paints one level button from its Player record and turns presses into actions. OnMouseDown
 * clears CameraMovement::movement, and if it is set by the time OnMouseUp runs, the press was a
 * scroll and opens nothing. A tap on an open level stores its place, moves the star marker there
 * and opens the popup; on a locked one it only clicks and shakes.
 */
#include "game/map/Map.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Physics2D.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Renderer.hpp"
#include "engine/Time.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/DataLoader.hpp"
#include "game/progress/PrefKeys.hpp"
#include "game/sound/SoundController.hpp"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

// Null when the child or its renderer is missing, so callers test the result.
engine::SpriteRenderer* RendererOf(engine::GameObject& button, int child) {
    engine::GameObject* c = button.Child(child);
    return c ? c->GetComponent<engine::SpriteRenderer>() : nullptr;
}

} // namespace

// Can run again on the same button: the locked and open paths each set the label's place and
// alpha, the face and the star slots, so nothing is left over from the other look. Does nothing
// until the record and DataLoader::Data are both set.
void Map::SetMapInfo() {
    DataLoader* data = DataLoader::Data;
    if (!map || !data) return;
    const auto& sprites = data->MapSprite;
    engine::GameObject& button = gameObject();
    engine::SpriteRenderer* face = RendererOf(button, 0);
    engine::GameObject* label = button.Child(1);
    auto* number = label ? label->GetComponent<engine::TextMesh>() : nullptr;
    // A locked button still takes a tap, to say it is locked.
    if (auto* collider = GetComponent<engine::BoxCollider2D>()) collider->SetEnabled(true);
    if (label) label->SetActive(true);
    if (map->Locked) {
        if (face) face->sprite = sprites[0];
        for (int i = 2; i <= 4; ++i)
            if (auto* slot = RendererOf(button, i)) {
                slot->sprite = {};
                slot->SetEnabled(false);
            }
        // The number, dimmed, sits under the padlock so the map still reads in order.
        if (label) label->transform().localPosition = LOCKED_LABEL;
        if (number) number->color.a = LOCKED_LABEL_ALPHA;
        return;
    }
    if (label) label->transform().localPosition = OPEN_LABEL;
    if (number) number->color.a = 1;
    if (face) face->sprite = sprites[map->Stars >= 1 ? 2 : 1];
    for (int i = 0; i < 3; ++i)
        if (auto* slot = RendererOf(button, i + 2)) {
            // With 2 stars, children 2 and 3 get the earned star and child 4 the empty slot.
            slot->sprite = sprites[i < map->Stars ? 3 : 4];
            slot->SetEnabled(true);
        }
}

void Map::OnMouseDown() {
    // Set even while taps are off; MapCulling reads it and keeps the held button active until
    // release.
    CameraMovement::setstate = true;
    CameraMovement::movement = false;
    if (DataLoader::enableclick && map && !map->Locked)
        if (engine::GameObject* face = gameObject().Child(0))
            face->transform().localScale = {0.8f, 0.75f, 1};
}

void Map::OnMouseUp() {
    CameraMovement::setstate = false;
    if (DataLoader::enableclick && !CameraMovement::movement && map && map->Locked) {
        // A locked level answers a tap with the click and a little shake, nothing more.
        if (SoundController::Sound) SoundController::Sound->Click();
        if (shake.Running()) StopRoutine(shake);
        shake = StartRoutine(Shake());
    } else if (DataLoader::enableclick && !CameraMovement::movement) {
        if (SoundController::Sound) SoundController::Sound->Click();
        if (engine::GameObject* face = gameObject().Child(0))
            face->transform().localScale = {0.8f, 0.8f, 1};
        engine::Vec3 pos = transform().position();
        // The same 0.5 that LastPos::CheckY adds to its limits: a button at y 3 stores 3.5, the
        // highest value accepted.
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
    // Cleared last, since both branches above read it to tell a tap from a scroll.
    CameraMovement::movement = false;
}

engine::Routine Map::Shake() {
    engine::GameObject* face = gameObject().Child(0);
    if (!face) co_return;
    const float x = face->transform().localPosition.x;
    for (float t = 0; t < SHAKE_TIME; t += engine::Time::deltaTime) {
        // Falls evenly from 1 to 0 while the sine makes three full swings. At t = 0.025 the sine
        // is at its peak and fade is 11/12, so the face stands about 0.073 to the right.
        float fade = 1 - t / SHAKE_TIME;
        face->transform().localPosition.x =
            x + SHAKE_REACH * fade * std::sin(t / SHAKE_TIME * 2 * 3.14159265f * SHAKE_SWINGS);
        co_await engine::NextFrame{};
    }
    // The loop's last step seldom lands on zero offset, so the starting x is put back exactly.
    face->transform().localPosition.x = x;
}

} // namespace game
