/*
 * Switches one boss's object and its background on and off together, and likewise its cracked
 * glass. AnimatedBG decides which background is used: the TopBackground object, or a shared
 * renderer that receives this boss's sprite on showing.
 */
#include "game/flow/BossIdentity.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"

namespace game {

void BossIdentity::ShowPlayer() {
    gameObject().SetActive(true);
    if (AnimatedBG) {
        if (TopBackground) TopBackground->SetActive(true);
    } else if (staticBackgroundObject) {
        staticBackgroundObject->gameObject().SetActive(true);
        staticBackgroundObject->sprite = backgrondSprite;
    }
}

void BossIdentity::HidePlayer() {
    gameObject().SetActive(false);
    if (AnimatedBG) {
        if (TopBackground) TopBackground->SetActive(false);
    } else if (staticBackgroundObject) {
        staticBackgroundObject->gameObject().SetActive(false);
    }
}

void BossIdentity::ShowCrackScreen() {
    if (!CrackedGlass) return;
    // The glass is visible only if its parent is active too, so both are switched.
    if (engine::Transform* p = CrackedGlass->transform().parent()) p->gameObject().SetActive(true);
    CrackedGlass->SetActive(true);
}

void BossIdentity::HideCrackScreen() {
    if (!CrackedGlass) return;
    if (engine::Transform* p = CrackedGlass->transform().parent()) p->gameObject().SetActive(false);
    CrackedGlass->SetActive(false);
}

} // namespace game
