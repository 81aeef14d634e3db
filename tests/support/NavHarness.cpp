/*
 * Drives the screens around the board by turning names, level numbers and world heights into the
 * pointer input and frames of the base harness. The scenes are registered on construction, so a
 * map can be opened straight away. UI elements are found by name in screen space, while level
 * buttons come from the map's own list and are pressed through the camera. That list fills during
 * the map's loading steps, so OpenMapReady comes before tapping a level.
 */
#include "support/NavHarness.hpp"

#include "engine/GameObject.hpp"
#include "engine/Renderer.hpp"
#include "engine/SceneManager.hpp"
#include "engine/Time.hpp"
#include "engine/UI.hpp"
#include "game/map/CameraMovement.hpp"
#include "game/map/DataLoader.hpp"
#include "game/scenes/Scenes.hpp"

#include <cassert>
#include <cmath>

namespace test {

NavHarness::NavHarness(uint64_t seed) : Harness(seed) {
    scenes::RegisterAll(engine());
}

void NavHarness::OpenMap(int moveTo) {
    // Set before Load, which builds the scene at once; the default of -1 also overwrites an index
    // left by an earlier test.
    game::CameraMovement::StarPointMoveIndex = moveTo;
    Load("MapScene");
}

void NavHarness::OpenMapReady(int moveTo) {
    OpenMap(moveTo);
    // Two 0.3 s loading steps, then a popup may grow for 1.0 s (after the marker's 1.0 s move).
    Seconds(moveTo >= 0 && moveTo < 720 ? 2.8 : 1.8);
}

std::string NavHarness::Scene() {
    return engine::SceneManager::ActiveScene();
}

engine::Vec2 NavHarness::UiPoint(const std::string& name) const {
    engine::GameObject* obj = engine::GameObject::Find(name);
    assert(obj && "No active UI element of that name; is its panel shown?");
    auto* rt = obj->GetComponent<engine::RectTransform>();
    assert(rt && "The element has no RectTransform: it is not UI");
    engine::Rect r = rt->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

void NavHarness::ClickUi(const std::string& name) {
    engine::Vec2 p = UiPoint(name);
    Press(p);
    Frame();
    Release(p);
    Frame();
}

engine::GameObject* NavHarness::LevelButton(int level) {
    game::DataLoader* data = game::DataLoader::Data;
    // Levels count from 1 and the list from 0, so level 1 is entry 0.
    if (!data || level < 1 || size_t(level) > data->listmap.size()) return nullptr;
    return data->listmap[size_t(level - 1)].get();
}

void NavHarness::ScrollMapTo(float y) {
    game::CameraMovement* cam = game::CameraMovement::mcamera;
    assert(cam && cam->scroll && "ScrollMapTo needs the map on screen");
    cam->scroll->SetContentY(cam->ContentYFor(y));
}

void NavHarness::TapLevel(int level) {
    engine::GameObject* button = LevelButton(level);
    assert(button && "TapLevel needs the map's buttons built");
    engine::Vec2 p = button->transform().position().xy();
    if (engine::Camera* cam = engine::Camera::main) {
        float y = cam->transform().position().y;
        // A button less than one world unit inside the upper or lower edge counts as out of view:
        // with a half height of 8, one 7.5 away is scrolled to.
        if (std::abs(p.y - y) > cam->ViewHalfSize().y - 1) {
            ScrollMapTo(p.y);
            Frame(); // the culling brings the button back
        }
    }
    // p is a world point that PressWorld converts with the camera as it stands now, so it stays
    // right after the scroll.
    PressWorld(p);
    Frame();
    ReleaseWorld(p);
    Frame();
}

} // namespace test
