/*
 * Losing the focus pauses through the timer, only in the PLAYING state; regaining it does not
 * resume play.
 */
#include "game/screen/FocusPause.hpp"

#include "game/flow/Timer.hpp"
#include "game/rules/GameController.hpp"

namespace game {

void FocusPause::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    GameController* gc = GameController::action;
    if (!gc || gc->GameState != Timer::PLAYING || !Timer::timer) return;
    Timer::timer->Pause();
}

} // namespace game
