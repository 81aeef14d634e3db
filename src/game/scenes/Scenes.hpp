#pragma once
// The game's scenes, registered with the engine by name.

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {

void RegisterAll(engine::Engine& engine);
// The sprite groups the scene of that name shows (SpriteBank::Groups; the kit alone for a
// name that is no scene), for drawing the first scene's pictures before it loads.
unsigned PicturesOf(std::string_view scene);

} // namespace scenes
