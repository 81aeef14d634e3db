#include "game/scenes/Scenes.hpp"

#include "engine/Engine.hpp"

namespace scenes {

void RegisterAll(engine::Engine& /*engine*/) {}

} // namespace scenes
