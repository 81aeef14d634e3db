/*
 * Flies the star effect to the star jewel, reveals the jewel and may then open an instruction
 * panel. Fly sets the targets and timing, while Update moves the effect towards them, one axis at
 * a time. FinishAnim can hold the effect back for the panel; otherwise Fly destroys it after the
 * reveal. The panel pauses the game, and closeInstruction resumes it.
 */
#include "game/rules/StarMove.hpp"

#include "engine/GameObject.hpp"
#include "engine/Log.hpp"
#include "engine/Time.hpp"
#include "game/board/JewelSpawner.hpp"
#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"

#include <cmath>

namespace game {

void StarMove::Start() {
    StartRoutine(Fly());
}

engine::Routine StarMove::Fly() {
    // Until actived is set, the effect heads for local (0, 0).
    X = 0;
    Y = 0;
    hasX_ = hasY_ = true;
    co_await engine::WaitForSeconds{1.0f};
    actived = true;
    co_await engine::WaitForSeconds{0.75f};
    if (engine::GameObject* star = engine::GameObject::Find("JewelStar"))
        if (engine::GameObject* visual = star->Child(0)) visual->SetActive(true);
    starShown = true;
    // An instruction waiting for the star keeps the effect: its close button needs it.
    if (!instructionPending) engine::Destroy(&gameObject());
}

void StarMove::Update() {
    GameController* gc = GameController::action;
    JewelSpawner* sp = JewelSpawner::spawn;
    if (actived && gc && sp && gc->JewelStar) {
        engine::Vec2 square = gc->JewelStar->jewel.JewelPosition;
        if (engine::GameObject* obj =
                sp->JewelGrib[size_t(Idx(square.x))][size_t(Idx(square.y))].get()) {
            // Read afresh on every update, so the effect keeps following a star that falls or is
            // swapped.
            engine::Vec3 p = obj->transform().position();
            X = p.x;
            Y = p.y;
            hasX_ = hasY_ = true;
        }
    }
    engine::Vec3 local = transform().localPosition;
    // The exact comparison can end because the last step assigns the target itself.
    if (hasX_ && X != local.x) MoveToX(X);
    if (hasY_ && Y != local.y) MoveToY(Y);
}

double StarMove::UpdateDueIn() const {
    const engine::Vec3 local = transform().localPosition;
    return (hasX_ && X != local.x) || (hasY_ && Y != local.y) ? 0 : Component::UpdateDueIn();
}

void StarMove::MoveToX(float x) {
    float& lx = transform().localPosition.x;
    // At 60 frames a second a step is 0.1 across and about 0.13 up or down, both under the 0.15
    // snap range, so the effect does not jump past its target.
    if (std::fabs(x - lx) > 0.15f) {
        lx += (x > lx ? 1.0f : -1.0f) * 6.0f * engine::Time::smoothDeltaTime;
    } else {
        lx = x;
        X = -1;
        hasX_ = false;
    }
}

void StarMove::MoveToY(float y) {
    float& ly = transform().localPosition.y;
    if (std::fabs(y - ly) > 0.15f) {
        ly += (y > ly ? 1.0f : -1.0f) * 8.0f * engine::Time::smoothDeltaTime;
    } else {
        ly = y;
        Y = -1;
        hasY_ = false;
    }
}

void StarMove::FinishAnim() {
    // Set before the routine starts, so that if Fly ends meanwhile it leaves the effect, and with
    // it this routine, alive.
    instructionPending = true;
    StartRoutine(ShowInstruction());
}

engine::Routine StarMove::ShowInstruction() {
    engine::Log("showingInstruction");
    co_await engine::WaitForEndOfFrame{};
    // The panel speaks of the star on the board, so it waits until the star can be seen.
    while (!starShown)
        co_await engine::NextFrame{};
    GameController* gc = GameController::action;
    // The level may have ended or been paused during the wait. The panel is then dropped, and the
    // effect goes here because Fly has left it.
    if (!gc || gc->GameState != Timer::PLAYING) {
        engine::Destroy(&gameObject());
        co_return;
    }
    gc->GameState = Timer::PAUSE;
    engine::Log("showingInstruction after after");
    if (Instruction) Instruction->SetActive(true);
    if (NoSelect) NoSelect->SetActive(true);
    engine::Time::timeScale = 0;
}

void StarMove::closeInstruction() {
    GameController* gc = GameController::action;
    // Only a paused game is resumed, so a repeated press on the button does nothing.
    if (!gc || gc->GameState != Timer::PAUSE) return;
    gc->GameState = Timer::PLAYING;
    engine::Time::timeScale = 1;
    if (Instruction) Instruction->SetActive(false);
    if (NoSelect) NoSelect->SetActive(false);
    if (starShown) engine::Destroy(&gameObject());
}

} // namespace game
