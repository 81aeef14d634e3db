/*
 * A second instance destroys its own object and leaves the handle alone, so only the holder's
 * OnDestroy clears it.
 */
#include "game/audio/MusicController.hpp"

#include "engine/GameObject.hpp"

namespace game {

void MusicController::Awake() {
    if (Music && Music != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Music = this;
    engine::DontDestroyOnLoad(&gameObject());
}

void MusicController::OnDestroy() {
    if (Music == this) Music = nullptr;
}

} // namespace game
