/*
 * Switches map pieces on and off by whether their vertical span meets the camera's view plus a
 * margin. Add records them, and Refresh, run on each Update, calls SetActive only where the state
 * changes.
 */
#include "game/map/MapCulling.hpp"

#include "engine/Renderer.hpp"
#include "game/map/CameraMovement.hpp"

namespace game {

void MapCulling::Add(engine::GameObject* obj, float bottom, float top) {
    if (obj) pieces_.push_back({obj, bottom, top, obj->activeSelf()});
}

void MapCulling::Update() {
    Refresh();
}

void MapCulling::Refresh() {
    engine::Camera* cam = engine::Camera::main;
    if (!cam) return;
    float y = cam->transform().position().y;
    float half = cam->ViewHalfSize().y;
    float lo = y - half - margin, hi = y + half + margin;
    // A held button stays pressable wherever the drag takes it, so nothing goes while held.
    bool hold = CameraMovement::setstate;
    for (Piece& p : pieces_) {
        bool want = p.top >= lo && p.bottom <= hi;
        // Holding only delays switching off: active stays true, so the first refresh after release
        // drops the piece.
        if (want == p.active || (hold && !want)) continue;
        engine::GameObject* obj = p.obj.get();
        if (!obj) continue;
        obj->SetActive(want);
        p.active = want;
    }
}

size_t MapCulling::ActiveCount() const {
    size_t n = 0;
    for (const Piece& p : pieces_)
        n += p.active && p.obj ? 1 : 0;
    return n;
}

} // namespace game
