/*
 * Turns a character to the wanted side by mirroring its x scale, then shows it. The resting pose
 * is captured in two steps, position in Start and scale in GetOriginalScale, and ResetPlayer
 * writes both back. GetOriginalScale has to run before the first ShowPlayer, or the mirrored scale
 * would be stored as the original.
 */
#include "game/flow/NormalPlayerProperties.hpp"

#include "engine/Log.hpp"

namespace game {

void NormalPlayerProperties::Start() {
    originalPosition = transform().localPosition;
}

void NormalPlayerProperties::GetOriginalScale() {
    originalScale = transform().localScale;
}

void NormalPlayerProperties::ShowPlayer(int dir) {
    int facing = int(direction);
    engine::Log("dir " + std::to_string(dir) + " this direction " + std::to_string(facing));
    if (direction == FaceDirection::Forward) {
        engine::Log("direction is forward nothing to do");
    } else if (dir == 1 && direction == FaceDirection::Left) {
        // changeDirection multiplies, so passing dir itself (1) would leave a Left character
        // unturned; -1 takes an x scale of 2 to -2.
        changeDirection(-1);
    } else if (dir != facing) {
        changeDirection(dir);
    }
    gameObject().SetActive(true);
}

void NormalPlayerProperties::HidePlayer() {
    gameObject().SetActive(false);
}

void NormalPlayerProperties::changeDirection(int flip) {
    engine::Log("flip value " + std::to_string(flip));
    engine::Vec3 s = transform().localScale;
    // The depth scale is dropped, as the picture is flat.
    transform().localScale = {s.x * float(flip), s.y, 0};
}

// A flip does not update direction, so a second ShowPlayer without this reset in between would
// mirror the picture back.
void NormalPlayerProperties::ResetPlayer() {
    engine::Log("ResetPlayer");
    transform().localPosition = originalPosition;
    transform().localScale = originalScale;
    HidePlayer();
}

} // namespace game
