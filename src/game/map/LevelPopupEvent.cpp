/*
 * Writes a log line when the level popup starts.
 */
#include "game/map/LevelPopupEvent.hpp"

#include "engine/Log.hpp"

namespace game {

void LevelPopupEvent::Start() {
    engine::Log("on start Level Popup");
}

} // namespace game
