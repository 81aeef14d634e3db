#pragma once
// The game's scenes, registered with the engine by name.

namespace engine {
class Engine;
}

namespace scenes {

void RegisterAll(engine::Engine& engine);

} // namespace scenes
