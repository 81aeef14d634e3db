/*
 * Awake claims the handle for the first instance; a duplicate removes itself, and its OnDestroy
 * then leaves the handle standing.
 */
#include "game/audio/SoundController.hpp"

#include "engine/GameObject.hpp"

namespace game {

void SoundController::Awake() {
    if (Sound && Sound != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Sound = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void SoundController::OnDestroy() {
    if (Sound == this) Sound = nullptr;
}

} // namespace game
