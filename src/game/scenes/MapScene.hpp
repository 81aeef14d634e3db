#pragma once
// The level map: 720 level buttons on a winding path, scrolled by a drag, the wheel or the
// keys, with the level popup, the star marker and the rate-us prompt.

#include "engine/GameObject.hpp"

namespace scenes {

void BuildMapScene();

// The level button template (also used by tests and benches).
engine::GameObject* MakeLevelButton();

} // namespace scenes
